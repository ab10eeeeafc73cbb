#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace kavro::routing {

// What the registry check records about one order, by the query's result.
struct DesfechoConsultaSefaz {
    QString historico;      // HISTORICO of the customer's occurrence
    bool bloqueia = false;  // a blocking row for the customer, and the order leaves the export
    QString sintegra;       // the order's SITUACAO_SINTEGRA
    QString situacao;       // the result line's "Situação Sefaz"
    QString cor;            // "Green", "Red" or "clBlack"
    QString bloqueado;      // "SIM" or "NÃO"
    bool naoConsultado = false;  // counted in qtdeNaoConsultado
};

inline constexpr const char* kHistoricoConsultaAutomatica = "Consulta Automática Sefaz";
inline constexpr const char* kHistoricoNaoConsultado =
    "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.";
inline constexpr const char* kMotivoBloqueioSefaz = "NEGATIVADO - INATIVO NA SEFAZ";
inline constexpr const char* kErroConsultaSefaz = "***ERRO NA CONSULTA A SEFAZ***";

// The outcome of a registry query result (`motivo`: the query's reason as the line shows it, its
// credentials masked). A query without a usable answer is never taken for an enabled customer: it
// is "NAO CONSULTADO" with its reason.
DesfechoConsultaSefaz desfechoConsultaSefaz(int resultado, const QString& motivo);

// The registry reply as the occurrence stores it: its lines, each ended by CR LF.
QString textoArquivoOcorrencia(const QString& xml);

// One occurrence of a customer's registry query (TIPO_OCORRENCIA 0, server time, the database
// user). With a reply, NOME_ARQUIVO is `cnpj` + `dataLocal` ("DDMMYYYY") + ".xml" and ARQUIVO the
// reply; with an empty reply both are null.
void gravaOcorrenciaCliente(const QString& cnpj, const QString& historico, const QString& tipoConsulta,
                            const QString& xml, double codigoCliente, const QString& dataLocal);
// The customer's blocking row: not enabled in the registry.
void gravaBloqueioCliente(double codigoCliente);
void atualizaSituacaoSintegra(const QString& situacao, double pedido);

// Runs one order's writes as one unit: committed together, or after any error none of them
// stays (the error is thrown on). Inside a transaction already open only that order's writes
// are undone on error.
void gravaPedidoConsultado(const std::function<void()>& gravacoes);

}  // namespace kavro::routing
