#pragma once
#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace kavro::frame {

// The application's exception dialog. Translate is the exception handler of the library's
// screens: it shows the user the database's wording of the raw message (pkg_erro.mensagem_erro)
// and keeps the raw message to be copied as technical information. An error of the suite's
// online accounting ("CTB_ONLINE" in its message) opens the list of accounting inconsistencies
// instead, which are discarded afterwards.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    // Never lets an error of its own escape: when the database cannot translate the message,
    // the raw message is shown.
    void Translate(const std::exception& e) noexcept;

    // The raw message of the last error shown.
    const QString& mensagemTecnica() const { return sMensagemTecnica; }

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

private:
    void mostraMensagem(const QString& raw);
    void processaInconsistenciasContabeis(const QString& raw);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;

// The raw message an exception carries (for a database error, the server's text with its
// SQLSTATE, which the database's translation recognises).
QString rawMessageOf(const std::exception& e);

}  // namespace kavro::frame
