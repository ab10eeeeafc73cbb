#pragma once
#include <QString>

namespace kavro::routing {

// The state tax registry's answer about one taxpayer, as read from its XML reply.
struct TXMLCadastro {
    QString XML;               // the whole reply
    QString SituacaoRetorno;   // cStat
    QString MotivoRetorno;     // xMotivo, or the reason the query got no usable answer
    QString SituacaoCadastro;  // cSit of the taxpayer
    QString Nome;
    QString Fantasia;
    QString CNPJ;
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

// Results of a registry query.
enum ResultadoConsultaCadastro : int {
    kContribuinteHabilitado = 0,
    kContribuinteNaoHabilitado = 1,
    kUfSemWebservice = 2,
    kOutraSituacao = -1,       // any other registry status ("ISENTO" for the check)
    kConsultaSemResposta = 9,  // no usable answer: never recorded as enabled
};

// Who answers the registry check's queries: the registry query screen in the product, a scripted
// stand-in where a test needs one.
class ConsultaCadastroContribuinte {
public:
    virtual ~ConsultaCadastroContribuinte() = default;
    // One query for the company's customer `cnpj` in state `uf`; fills `cadastro()`.
    virtual int ConsultaCNPJ(double codigoEmpresa, const QString& cnpj, const QString& uf) = 0;
    // The answer of the last query, as it came: what the check decides from and keeps.
    virtual const TXMLCadastro& cadastro() const = 0;
    // The last answer's reason as a screen may show it: the credentials the query sent masked.
    virtual QString motivoMostrado() const = 0;
};

}  // namespace kavro::routing
