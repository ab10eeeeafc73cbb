// The readers of Visilog's route reply, without a database: what each value reads as, and
// where the nesting limit lies.
#include "platform/Errors.h"
#include "support/QStringPrinter.h"
#include "routing/import/RotasVisilog.h"

#include <gtest/gtest.h>
#include <functional>

using namespace kavro::routing;
using Json = nlohmann::ordered_json;

namespace {

// Returns the message of the AppError that the reading throws, or a null string when it throws
// nothing, so comparing with an expected message also fails if the reading wrongly succeeds. An
// exception of another type is not caught and fails the test by itself.
QString mensagemDe(const std::function<void()>& leitura) {
    try {
        leitura();
    } catch (const kavro::AppError& e) {
        return e.message();
    }
    return QString();
}

TEST(RotasVisilog, PlacaECodigoDaRota) {
    const struct {
        const char* rota;
        QString placa;
        QString codigo;
        bool semPlaca;
    } casos[] = {
        {R"({"ROT_PLACA": "ABC-1234", "ROT_CODROTA": "R1"})", "ABC-1234", "R1", false},
        {R"({"ROT_PLACA": 1234, "ROT_CODROTA": 12})", "1234", "12", false},
        {R"({"ROT_PLACA": null, "ROT_CODROTA": null})", "", "", true},
        {R"({"ROT_PLACA": "   "})", "   ", "", true},
        {R"({"ROT_PLACA": "", "ROT_CODROTA": [1, "a"]})", "", "[1,\"a\"]", true},
        {R"({"ROT_PLACA": "A\"B\\C", "ROT_CODROTA": "ç"})", "A\"B\\C", QString::fromUtf8("ç"), false},
    };
    // semPlaca() is true for a null, an empty and an all-blank plate, yet placa keeps the three
    // blanks as they came. Numbers read as their text, and a list in ROT_CODROTA reads as its
    // compact JSON.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.rota);
        const RotaVisilog rota = leRotaVisilog(Json::parse(caso.rota), 1);
        EXPECT_EQ(rota.placa, caso.placa);
        EXPECT_EQ(rota.codigoRota, caso.codigo);
        EXPECT_EQ(rota.semPlaca(), caso.semPlaca);
    }
}

// The loading order counts every element of the list, the last delivery loaded first.
TEST(RotasVisilog, PedidosEOrdemDeCarregamento) {
    // The three elements also cover the accepted spellings of a number: a plain integer, a text
    // with blanks around it and a decimal without a fraction. With three elements, sequences 1, 2
    // and 3 give loading orders 3, 2 and 1.
    const Json rota = Json::parse(R"({"ROT_PLACA": "X", "ROT_LISTPED": [
        {"PED_DOC": 9001, "PED_ROTA_SEQ": 1, "PED_ROTA": 3},
        {"PED_DOC": " 9002 ", "PED_ROTA_SEQ": "2", "PED_ROTA": "3.25"},
        {"PED_DOC": 9003.0, "PED_ROTA_SEQ": 3.0}]})");
    const QVector<PedidoVisilog> pedidos = lePedidosVisilog(rota, 1);
    ASSERT_EQ(pedidos.size(), 3);
    EXPECT_EQ(pedidos[0].pedido, 9001);
    EXPECT_EQ(pedidos[0].ordemCarregamento, 3);
    EXPECT_EQ(pedidos[1].pedido, 9002);
    EXPECT_EQ(pedidos[1].ordemCarregamento, 2);
    EXPECT_EQ(pedidos[2].pedido, 9003);
    EXPECT_EQ(pedidos[2].ordemCarregamento, 1);
    EXPECT_EQ(codigoRotaVisilog(pedidos[0]), 3);
    EXPECT_EQ(codigoRotaVisilog(pedidos[1]), 3.25);
    // A missing PED_ROTA does not stop the list from being read; it is refused only when the
    // order's route code is asked for.
    EXPECT_EQ(mensagemDe([&] { codigoRotaVisilog(pedidos[2]); }), "O pedido 9003 do retorno do Visilog não tem PED_ROTA.");

    EXPECT_TRUE(lePedidosVisilog(Json::parse(R"({"ROT_PLACA": "X"})"), 1).isEmpty());
    EXPECT_TRUE(lePedidosVisilog(Json::parse(R"({"ROT_PLACA": "X", "ROT_LISTPED": null})"), 1).isEmpty());
}

TEST(RotasVisilog, NumerosQueNaoServem) {
    const struct {
        const char* pedido;
        QString mensagem;
    } casos[] = {
        {R"({"PED_DOC": 9001.5, "PED_ROTA_SEQ": 1})", "tem um PED_DOC que não é número."},
        {R"({"PED_DOC": "", "PED_ROTA_SEQ": 1})", "tem um PED_DOC que não é número."},
        {R"({"PED_DOC": true, "PED_ROTA_SEQ": 1})", "tem um PED_DOC que não é número."},
        {R"({"PED_DOC": 18446744073709551615, "PED_ROTA_SEQ": 1})", "tem um PED_DOC que não é número."},
        {R"({"PED_DOC": 1, "PED_ROTA_SEQ": "1,5"})", "tem um PED_ROTA_SEQ que não é número."},
        {R"({"PED_DOC": 1, "PED_ROTA_SEQ": 1e300})", "tem um PED_ROTA_SEQ que não é número."},
        {R"({"PED_DOC": 1, "PED_ROTA_SEQ": -9223372036854775807})", "tem um PED_ROTA_SEQ fora do intervalo."},
        {R"({"PED_DOC": 1, "PED_ROTA_SEQ": -2147483647})", "tem um PED_ROTA_SEQ fora do intervalo."},
        {R"([1])", "não é um objeto."},
    };
    // The two messages separate values that are no usable integer from integers that do not fit
    // the calculation. 18446744073709551615 exceeds a signed 64-bit number, so it counts as the
    // former. -2147483647 fits an int, but taking it from a list length of one already gives
    // 2147483648, past the largest int.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pedido);
        // Each order is the only element of its list and the call passes 4 as the route's number,
        // hence "pedido 1 da rota 4" in every expected message.
        const Json rota = {{"ROT_PLACA", "X"}, {"ROT_LISTPED", Json::array({Json::parse(caso.pedido)})}};
        EXPECT_EQ(mensagemDe([&] { lePedidosVisilog(rota, 4); }),
                  "O pedido 1 da rota 4 do retorno do Visilog " + caso.mensagem);
    }
}

// Nesting up to the limit reads; one level more is refused before any value is built.
TEST(RotasVisilog, LimiteDeProfundidade) {
    // Builds lists inside lists: aninhado(3) gives "[[[]]]".
    const auto aninhado = [](int niveis) { return QString(niveis, u'[') + QString(niveis, u']'); };
    // The outermost list holds a single element, however deep that element goes, so the result has
    // size 1.
    EXPECT_EQ(leRotasVisilog(aninhado(kProfundidadeMaximaVisilog)).size(), 1u);
    EXPECT_EQ(mensagemDe([&] { leRotasVisilog(aninhado(kProfundidadeMaximaVisilog + 1)); }),
              "O retorno do Visilog tem mais de 64 níveis de listas e objetos.");
    // Brackets inside texts are no nesting.
    const QString textoComColchetes = "[{\"ROT_PLACA\": \"" + QString(500, u'[') + "\"}]";
    // The 500 brackets exceed the limit of 64, so this would be refused if the depth were counted
    // without skipping quoted texts.
    EXPECT_EQ(leRotasVisilog(textoComColchetes).size(), 1u);
    EXPECT_EQ(leRotasVisilog("[]").size(), 0u);
}

// Numbers the parser cannot hold are refused like any text that does not read.
TEST(RotasVisilog, NumeroForaDoIntervalo) {
    // Both values exceed what a double holds, about 1.8e308. The second sits deep inside an order,
    // and the reply is still refused while its text is read, before lePedidosVisilog sees the
    // order.
    for (const char* texto : {"1e999", R"([{"ROT_PLACA": "X", "ROT_LISTPED": [{"PED_DOC": -1e400, "PED_ROTA_SEQ": 1}]}])"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(mensagemDe([&] { leRotasVisilog(texto); }),
                  QString::fromUtf8("O retorno do Visilog tem um número fora do intervalo aceito."));
    }
}

}  // namespace
