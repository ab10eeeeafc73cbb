#include "routing/screen/DesfazerRoteirizacao.h"
#include "routing/CodigosLayout.h"

#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Query.h"

namespace kavro::routing {

namespace {
using platform::dialogs;
using platform::MessageKind;


bool planoListado(const platform::DataSet& retornos, qint64 id) {
    for (int linha = 0; linha < retornos.rowCount(); ++linha)
        if (retornos.value(linha, "ID_RETORNO_ROTEIRIZADOR").toLongLong() == id) return true;
    return false;
}

// The routine's errors are the undo's outcome too: the plan is then still listed with its
// reason. A failed statement has been rolled back on its own, so the session stays usable.
void executaDesfazer(qint64 id) {
    try {
        platform::Query::execute(
            "SELECT pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador => :p_id_retorno_roteirizador)",
            {{"p_id_retorno_roteirizador", id}});
    } catch (const DbError&) {
    }
}
}  // namespace

void desfazRotaImportada(platform::DataSet& retornos, int layoutExportacao, const QString& titulo,
                         const std::function<void()>& reabreLista) {
    if (!retornos.isOpen() || retornos.isEmpty() || retornos.eof()) return;
    const int resposta = dialogs().message(MessageKind::Confirmation, "Deseja desfazer a rota importada pelo sistema?",
                                           platform::ButtonYes | platform::ButtonNo, titulo);
    if (resposta != platform::ButtonYes) return;
    const qint64 id = retornos.field("ID_RETORNO_ROTEIRIZADOR").toLongLong();

    // Ravex plans are undone at Ravex: nothing is touched here and nothing more is said.
    if (layoutExportacao == kLayoutRavex) {
        dialogs().message(MessageKind::Information, "Processo desfazer rota Ravex não permitido.", platform::ButtonOk,
                          titulo);
        return;
    }

    executaDesfazer(id);
    reabreLista();
    if (planoListado(retornos, id))
        dialogs().message(MessageKind::Information,
                          "A rota não pode ser desfeita, verifique o motivo no campo inconsistências.",
                          platform::ButtonOk, titulo);
    else
        dialogs().message(MessageKind::Information, "Processo desfazer rota concluído.", platform::ButtonOk, titulo);
}

}  // namespace kavro::routing
