/*
 * Registers a step that sets the company on a reopened connection, reading the parameter at that
 * moment and not at registration.
 */
#include "frame/RestauracaoSessao.h"

#include "frame/TDataModule_Library.h"
#include "platform/Query.h"
#include "platform/Session.h"

namespace kavro::frame {

namespace {
double empresaPadrao() {
    bool ok = false;
    // Without a data module ok stays false, which also selects company 1.
    const double empresa = DataModule_Library ? DataModule_Library->param("DEFAULT COMPANY").trimmed().toDouble(&ok) : 0;
    return ok ? empresa : 1.0;
}
}  // namespace

void instalaRestauracaoSessao() {
    platform::Session::setReconnectSetup([](QSqlDatabase& db) {
        platform::Query::execute(db, "SELECT pkg_kavro.set_empresa(:empresa)", {{"empresa", empresaPadrao()}});
    });
}

}  // namespace kavro::frame
