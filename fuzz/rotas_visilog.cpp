// Visilog's route service replies, as the service (or anything answering in its place) sends
// them: the SOAP envelope of getRotasPer and its result string, and the route text itself read
// as routes and orders. Each is read or refused with a clear message, never anything else; the
// same text reads the same way twice; every loading order counts the route's orders.
#include "FuzzText.h"
#include "platform/Errors.h"
#include "routing/import/RotasVisilog.h"
#include "services/VisiLog_Rotas_PRO_WSSoap.h"

using namespace kavro;
using fuzz::require;

namespace {

// What reading the routes gave, to compare two readings.
QString leRotas(const QString& texto, const QString& amostra) {
    QString resumo;
    nlohmann::ordered_json rotas;
    try {
        rotas = routing::leRotasVisilog(texto);
    } catch (const AppError& recusa) {
        require(!recusa.message().isEmpty(), "a refused reply says why", amostra);
        return QStringLiteral("recusada:") + recusa.message();
    }
    require(rotas.is_array(), "the routes are a list", amostra);
    int posicao = 0;
    for (const auto& elemento : rotas) {
        ++posicao;
        try {
            const routing::RotaVisilog rota = routing::leRotaVisilog(elemento, posicao);
            resumo += '|' + rota.placa + '/' + rota.codigoRota;
            if (rota.semPlaca()) continue;
            const QVector<routing::PedidoVisilog> pedidos = routing::lePedidosVisilog(elemento, posicao);
            const auto lista = elemento.find("ROT_LISTPED");
            require(pedidos.isEmpty() || qsizetype(lista->size()) == pedidos.size(), "every order of the list is read",
                    amostra);
            for (const routing::PedidoVisilog& pedido : pedidos) {
                resumo += ';' + QString::number(pedido.pedido) + ':' + QString::number(pedido.ordemCarregamento);
                try {
                    resumo += ':' + QString::number(routing::codigoRotaVisilog(pedido), 'g', 17);
                } catch (const AppError& recusa) {
                    require(!recusa.message().isEmpty(), "a refused route code says why", amostra);
                }
            }
        } catch (const AppError& recusa) {
            require(!recusa.message().isEmpty(), "a refused route says why", amostra);
            resumo += QStringLiteral("|recusada");
        }
    }
    return resumo;
}

void leEnvelope(const QByteArray& xml, const QString& amostra) {
    QString resultado;
    try {
        const platform::SoapElement resposta = platform::readSoapReply(xml);
        resultado = services::readVisilogResult(resposta, QStringLiteral("getRotasPer"));
    } catch (const platform::SoapError& e) {
        require(!e.message().isEmpty(), "a refused envelope says why", amostra);
        return;
    }
    if (resultado.startsWith(u'T')) resultado.remove(0, 2);
    (void)leRotas(resultado, amostra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::textOf(data, size);
    const QString amostra = texto.left(200);
    const QString primeira = leRotas(texto, amostra);
    require(primeira == leRotas(texto, amostra), "the same reply reads the same way twice", amostra);
    leEnvelope(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), amostra);
    return 0;
}
