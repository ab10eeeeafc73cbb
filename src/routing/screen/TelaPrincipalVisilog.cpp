// Visilog's routes of the period, asked of its route service.
#include "frame/InstallationSetting.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/MascaraSegredos.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "services/VisiLog_Rotas_PRO_WSSoap.h"

#include <QDateEdit>
#include <nlohmann/json.hpp>

namespace kavro::routing {

namespace {

constexpr const char* kFalhaConsulta = "Não foi possível consultar as rotas do Visilog: ";

// The installation's Visilog account: exactly three digits.
int contaVisilog() {
    const QString conta = frame::installationSetting("KAVRO_VISILOG_CONTA", "visilog_conta").trimmed();
    bool digitos = conta.size() == 3;
    for (QChar c : conta) digitos = digitos && c >= u'0' && c <= u'9';
    if (!digitos)
        throw AppError(QStringLiteral("a conta do Visilog não está configurada com três dígitos "
                                      "(KAVRO_VISILOG_CONTA ou o arquivo visilog_conta)."));
    return conta.toInt();
}

// The authentication text: one object in an array, its members in this order, without blanks.
QString seacAut(int conta, const QString& senha, const QString& usuario) {
    nlohmann::ordered_json autenticacao = nlohmann::ordered_json::object();
    autenticacao["AUT_CONTA"] = conta;
    autenticacao["AUT_LOCAL"] = "001";
    autenticacao["AUT_SENHA"] = senha.toStdString();
    autenticacao["AUT_USUARIO"] = usuario.toStdString();
    return QString::fromStdString(nlohmann::ordered_json::array({autenticacao}).dump());
}

}  // namespace

QString TF_IntegracaoPedidosRoteirizacao::consultaRotasVisilog() {
    QString resposta;
    QString senha;
    try {
        const int conta = contaVisilog();
        const auto servico = services::GetVisiLog_Rotas_PRO_WSSoap(false, QString(), nullptr);
        senha = Q_Parametros->field("SENHA_WS_VISILOG").toString();
        const QString autenticacao = seacAut(conta, senha, Q_Parametros->field("USUARIO_WS_VISILOG").toString());
        resposta = servico->getRotasPer(autenticacao, QString(), QString(), QString(), edtDataInicial->text(),
                                        edtDataFinal->text());
    } catch (const DbError&) {
        throw;
    } catch (const AppError& e) {
        // A fault may echo the request, its authentication text (the password inside) included.
        throw AppError(QString::fromUtf8(kFalhaConsulta) + platform::mascaraSegredos(e.message(), {senha}));
    }
    if (resposta.startsWith(u'T')) resposta.remove(0, 2);
    return resposta;
}

}  // namespace kavro::routing
