/*
 * Inserts one row into kavro.kavro_session with bound values, on the caller's session and so
 * within any transaction open there.
 */
#include "support/HandOver.h"

#include "platform/Query.h"

namespace kavro::test {

void insertHandOver(const QSqlDatabase& session, const QString& name, int order, const QString& value) {
    platform::Query::execute(session, "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES (:n, :o, :v)",
                             {{"n", name}, {"o", order}, {"v", value}});
}

}  // namespace kavro::test
