#pragma once
#include "monitoring/core/OperacaoRest.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

// The configuration select of one API and resource, run on a data set of the caller's (the
// context's Q_ParametrosIntegracao, or a private one that leaves it as it is).
ConfiguracaoRecurso leConfiguracaoEm(platform::DataSet& dados, double AIdAPI, const QString& ARecurso);

// A last-run pointer "dd/mm/yyyy hh:mm:ss" read as a date and time (nullopt when empty or not a
// valid moment).
std::optional<QDateTime> lePonteiro(const QString& ponteiro);

// The checks before a call, each with its failure fields and red line.
bool credenciaisFaltam(const ConfiguracaoRecurso& configuracao);
bool recursoDifere(const ConfiguracaoRecurso& configuracao, const QString& ARecurso);
void reportaFaltaCredenciais(ContextoMonitoramento& contexto, const QString& recursoProprio);
void reportaRecursoDiferente(ContextoMonitoramento& contexto, const QString& recursoProprio, double AIdAPI,
                             const QString& ARecurso);

// The secrets of the context's calls: the API's password (of the resource looked up last) and
// the credentials on the client. Every text bound for a row, a line or a failure field is
// masked with them.
QStringList segredosDoContexto(const ContextoMonitoramento& contexto);
QString mascarado(const ContextoMonitoramento& contexto, const QString& texto);

}  // namespace kavro::monitoring
