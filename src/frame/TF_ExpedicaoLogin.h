#pragma once
#include "frame/TFilter.h"

#include <QSqlDatabase>

class QLabel;
class QLineEdit;

namespace kavro::frame {

// Makes a user prove who they are: shows the session's database user, asks for the password
// and checks the pair by opening a second database connection of its own with them (same
// server and database as Data_Base). The caller shows it modally and then reads Conectou,
// Current_User and Codigo_User. The typed password only opens that connection (libpq's SCRAM
// exchange: it is in no SQL statement). After kTentativas wrong pairs the dialog closes as
// cancelled; the user name stays editable meanwhile, so a supervisor can confirm with their own.
class TF_ExpedicaoLogin : public TFilter {
    Q_OBJECT
public:
    explicit TF_ExpedicaoLogin(QWidget* parent = nullptr);
    ~TF_ExpedicaoLogin() override;

    bool Conectou = false;
    QString Current_User;
    int Codigo_User = 0;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Usuario;
    QLabel* Label3;
    QLineEdit* Senha;

    static constexpr const char* kMensagemFalha = "Senha e usuário não combinam !";
    // Wrong pairs allowed before the dialog gives up and closes as cancelled.
    static constexpr int kTentativas = 3;

    // The check's own connection (open after a successful check).
    QSqlDatabase Database_Login() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void B_OKClick() override;
    void B_CancelaClick() override;

private:
    bool connectAs(const QString& user, const QString& password);
    void FormShow();
    void UsuarioExit();
    void SenhaExit();

    QString m_connectionName;
    int m_falhas = 0;  // wrong pairs since the dialog was shown
};

}  // namespace kavro::frame
