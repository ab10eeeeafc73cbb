#pragma once
#include "platform/HttpClient.h"
#include "routing/registry/CadastroContribuinte.h"
#include "routing/registry/KitNFe.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kavro::routing {

class TF_CEP;
struct ParametrosNFe;

enum TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

// "Consulta Cadastro": asks the state tax registry whether a company (CNPJ and state) is an
// enabled taxpayer. As a service object (`ConsultaCNPJ`) it answers the registry check, one
// query per customer, from the one-day cache, the document manager's registry API or the NF-e
// kit, as the current company's NF-e parameters say. As a dialog (`ConsultaNovoCNPJ`) it lets
// the user pick the state, run the query and choose between the registry's address and the
// postal-code service's.
//
// A query without a usable answer (no parameters, no connection, time-out, an error reply, a
// reply without the registry's status) is result 9, never "enabled"; such a CNPJ and state is
// not asked again by the same instance.
class TF_SEFAZ : public QDialog, public ConsultaCadastroContribuinte {
    Q_OBJECT
public:
    explicit TF_SEFAZ(QWidget* parent = nullptr);
    ~TF_SEFAZ() override;

    int ConsultaCNPJ(double CodigoEmpresa, const QString& CNPJ, const QString& UF) override;
    const TXMLCadastro& cadastro() const override { return XMLCadastro; }
    QString motivoMostrado() const override;
    int ConsultaNovoCNPJ(double CodigoEmpresa, const QString& CNPJ);
    void Inicializa(double CodigoEmpresa);
    QString NomeDocumento() const;

    TXMLCadastro XMLCadastro;

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = tdCNPJ;
    QString _Documento;
    int _Resultado = -1;
    TF_CEP* _F_CEP = nullptr;
    int v_Height = 0;

    QComboBox* cmbUF;
    QLabel* LTipoDocumento;
    QLineEdit* edDocumento;
    QPushButton* cxButton1;
    QLabel* LProgresso;
    QFrame* Panel1;
    QLabel* L_nome;
    QRadioButton* R_endereco1;
    QLabel* L_cep;
    QRadioButton* R_endereco2;
    QPushButton* b_confirmar;

    // The registry's read time-out (tests shorten it).
    void setTempoLimiteMs(int ms) { m_tempoLimiteMs = ms; }
    int tempoLimiteMs() const { return m_tempoLimiteMs; }
    // Who makes the NF-e kit (the product's client unless replaced) and where its configuration
    // file is looked for ("nfeConfig.ini" beside the host's executable unless replaced).
    void setFabricaKit(FabricaKitNFe fabrica) { m_fabricaKit = std::move(fabrica); }
    void setArquivoConfiguracaoKit(const QString& arquivo) { m_arquivoConfiguracaoKit = arquivo; }

    static constexpr int kTempoLimitePadraoMs = 12000;
    static constexpr const char* kTextoInicial =
        "Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\".";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The reply's text from the cache, the API or the kit; throws AppError with the reason when
    // there is none.
    struct Texto {
        QString xml;
        bool doCache = false;
    };
    Texto consultaCadastroSefaz(const QString& CNPJ, const QString& UF);
    QString consultaKit(const ParametrosNFe& parametros, const QString& CNPJ, const QString& UF);
    void progresso(const QString& texto);
    void progressoRetorno();
    void mostraCadastro();
    // What the screen shows of a text built from an answer: every credential this instance has
    // sent masked. The answer itself (`XMLCadastro`, the cache) stays as it came.
    QString mostrado(const QString& texto) const;
    void guardaSegredos(const QStringList& segredos);

    // The postal-code screen's part of the dialog.
    void criaTelaCep();
    void liberaTelaCep();
    void FormShow();
    void cxButton1Click();
    void b_confirmarClick();

    platform::HttpClient IdHTTP1;
    int m_tempoLimiteMs = kTempoLimitePadraoMs;
    FabricaKitNFe m_fabricaKit;
    QString m_arquivoConfiguracaoKit;
    // Failed queries of this instance by "CNPJ|UF", with the answer they gave.
    QHash<QString, TXMLCadastro> m_falhas;
    // The credentials of every query this instance made (an earlier answer may be shown again).
    QStringList m_segredos;
};

}  // namespace kavro::routing
