/*
 * Turns a registry query's result into the values to record and writes them to the database.
 * desfechoConsultaSefaz decides without touching the database; the three writing functions each
 * run one statement and open no transaction. An order's writes therefore stand or fall together
 * only when they run inside the callable given to gravaPedidoConsultado.
 */
#include "routing/registry/GravacoesConsultaSefaz.h"

#include "platform/Query.h"
#include "platform/Savepoint.h"
#include "platform/Session.h"
#include "routing/registry/CadastroContribuinte.h"

#include <QRegularExpression>
#include <QVariant>

namespace kavro::routing {

using platform::Query;
using platform::Session;

DesfechoConsultaSefaz desfechoConsultaSefaz(int resultado, const QString& motivo) {
    switch (resultado) {
    case kContribuinteHabilitado:
        return {kHistoricoConsultaAutomatica, false, "H", "HABILITADO", "Green", "NÃO", false};
    case kContribuinteNaoHabilitado:
        // The only outcome that blocks; the others leave `bloqueia` false.
        return {kHistoricoConsultaAutomatica, true, "B", "BLOQUEADO", "Red", "SIM", false};
    case kOutraSituacao:
        return {kHistoricoConsultaAutomatica, false, "H", "ISENTO", "Green", "NÃO", false};
    case kUfSemWebservice:
        return {kHistoricoConsultaAutomatica, false, "H", "UF sem Webservice", "Green", "NÃO", false};
    // Takes kConsultaSemResposta and also any number without a case of its own, so an unknown
    // result is never recorded as enabled.
    default:
        return {kHistoricoNaoConsultado, false, "N", "NAO CONSULTADO - " + motivo, "clBlack", "NÃO", true};
    }
}

QString textoArquivoOcorrencia(const QString& xml) {
    if (xml.isEmpty()) return {};
    // The pair CR LF is tried first, otherwise it would count as two line ends and add an empty
    // line.
    static const QRegularExpression fimDeLinha("\r\n|\r|\n");
    QStringList linhas = xml.split(fimDeLinha);
    // A text that ends with a line end has no further line after it.
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    // For example "a\nb\n" splits into "a", "b" and an empty last part, which is dropped, and
    // gives "a\r\nb\r\n". The same text without its final line end gives the same result.
    return linhas.join("\r\n") + "\r\n";
}

void gravaOcorrenciaCliente(const QString& cnpj, const QString& historico, const QString& tipoConsulta,
                            const QString& xml, double codigoCliente, const QString& dataLocal) {
    const bool comArquivo = !xml.isEmpty();
    Query q(R"SQL(INSERT /*PRG #9001*/ INTO KAVRO_FIN.OCORRENCIA_CLIENTE
  (SEQUENCIAL_OCORRENCIA_CLIENTE, CODIGO_CLIENTE, DATA, TIPO_CONSULTA, TIPO_OCORRENCIA, HISTORICO, DATA_CRIACAO,
   USUARIO, NOME_ARQUIVO, ARQUIVO)
VALUES (nextval('KAVRO_FIN.SQ_OCORRENCIA_CLIENTE'), :CODIGO_CLIENTE, KAVRO.SYSDATE(), :TIPO_CONSULTA, 0, :HISTORICO,
        KAVRO.SYSDATE(), SESSION_USER, :NOME_ARQUIVO, :ARQUIVO))SQL");
    q.bind({{"CODIGO_CLIENTE", static_cast<qint64>(codigoCliente)},
            {"TIPO_CONSULTA", tipoConsulta},
            {"HISTORICO", historico},
            // An empty text is stored as null.
            {"NOME_ARQUIVO", comArquivo ? cnpj + dataLocal + ".xml" : QString()},
            {"ARQUIVO", textoArquivoOcorrencia(xml)}});
    q.exec();
}

void gravaBloqueioCliente(double codigoCliente) {
    Query::execute(R"SQL(INSERT /*PRG #9001*/ INTO KAVRO_FIN.HISTORICO_BLOQUEIO_CLIENTE
  (ID_HISTORICO_BLOQUEIO, DATA, MOTIVO, TIPO, CODIGO_CLIENTE, USUARIO, TIPO_MOTIVO)
VALUES (nextval('KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE'), KAVRO.SYSDATE(), :MOTIVO, 'B', :CODIGO_CLIENTE, SESSION_USER,
        7))SQL",
                   {{"MOTIVO", kMotivoBloqueioSefaz},
                    {"CODIGO_CLIENTE", static_cast<qint64>(codigoCliente)}});
}

void atualizaSituacaoSintegra(const QString& situacao, double pedido) {
    Query::execute("UPDATE KAVRO_VEN.PEDIDO SET SITUACAO_SINTEGRA = :SITUACAO_SINTEGRA "
                   "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
                   {{"SITUACAO_SINTEGRA", situacao}, {"SEQUENCIAL_PEDIDO", static_cast<qint64>(pedido)}});
}

void gravaPedidoConsultado(const std::function<void()>& gravacoes) {
    // With a transaction already open, success only releases the savepoint: the writes become
    // permanent when the outer transaction commits.
    if (Session::inTransaction()) {
        platform::Savepoint pedido("consulta_sefaz_pedido");
        gravacoes();  // an exception unwinds the savepoint, undoing this order only
        pedido.libera();
        return;
    }
    Session::begin();
    try {
        gravacoes();
        // The commit is inside the try, so a failed commit is also rolled back and reported.
        Session::commit();
    } catch (...) {
        try {
            Session::rollback();
        } catch (...) {
            // The write's own error is the one to report.
        }
        // The inner handler has ended by now, so this rethrows the error from the writes or the
        // commit, not one from the rollback.
        throw;
    }
}

}  // namespace kavro::routing
