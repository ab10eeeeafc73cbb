#pragma once
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolButton;

namespace kavro::services {
class IJQZCep;
}

namespace kavro::routing {

// The answer of the last successful postal-code query.
struct TDadosCEP {
    double IDCidade = 0;      // key of the city row in KAVRO_FIN.CIDADE
    QString CodigoMunicipio;  // the municipality's IBGE code
    QString CEP;              // "nnnnn-nnn"
    QString Endereco;
    QString UF;
    QString Municipio;
    QString Bairro;
};

// "Pesquisa CEP": the address of a postal code, and the postal codes of an address, through the
// suite maker's postal-code service; a postal code found is recorded in the city and
// postal-code tables when missing there. The tax-registry dialog keeps one and calls Consulta;
// Pesquisa shows the search screen.
class TF_CEP : public QDialog {
    Q_OBJECT
public:
    explicit TF_CEP(QWidget* parent = nullptr);
    ~TF_CEP() override;

    // Results of Consulta.
    static constexpr int kEncontrado = 0;
    static constexpr int kNaoEncontrado = -1;  // not found, or not a well-formed postal code
    static constexpr int kFalha = 9;           // service unreachable, error reply, database error
    static constexpr int kCancelado = -2;      // Pesquisa closed without OK

    // `pCEP` is five digits, "-" and three digits; anything else is -1 without a call. 0 fills
    // Dados and records the city and postal code when missing (a municipality code that is no
    // number fills Dados and records nothing); an answer whose postal code is not eight digits,
    // a failure of the service or of the database is 9. Never raises.
    int Consulta(const QString& pCEP);
    // Shows the screen modally: OK gives Consulta of the current row's postal code, else -2.
    int Pesquisa();
    void Inicializa();
    // Records Dados in the city and postal-code tables (each statement on its own).
    void SincronizaTabelas();

    TDadosCEP Dados;

    // Where the service comes from (tests hand a client of their own); by default GetIJQZCep
    // with the default endpoint, a new client per call.
    using FabricaServico = std::function<std::unique_ptr<services::IJQZCep>()>;
    void setFabricaServico(FabricaServico fabrica);

    // Screen parts.
    QLineEdit* edtMunic;
    QLineEdit* edtUf;
    QLineEdit* edtEnd;
    QLineEdit* edtBairro;
    QSpinBox* spnLimite;
    QTableView* cxGrid1;
    QStandardItemModel* CDS;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QMenu* PopupMenu1;

    static constexpr const char* kMensagemFalhaComunicacao =
        "Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e tente consultar novamente.";
    static constexpr const char* kMensagemNaoEncontrado = "CEP não encontrado!";

    // Handlers.
    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void cxGrid1DBTableView1DblClick();
    void Pesquisar1Click();
    void OK1Click();
    void Cancela1Click();

private:
    std::unique_ptr<services::IJQZCep> servico();

    FabricaServico m_fabrica;
};

// "nnnnn-nnn" from eight digits: the hyphen before the sixth character.
QString formataCep(const QString& digitos);

}  // namespace kavro::routing
