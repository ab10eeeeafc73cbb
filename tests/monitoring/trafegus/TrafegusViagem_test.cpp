// The Trafegus trip of a load list: the trip document as the service receives it, the trip's
// creation, start and cancellation with their outcomes (accepted, refused, 4xx, 5xx, malformed,
// accepted without the trip's code), and a load list without invoices, against the loopback fake.
#include "monitoring/trafegus/DadosViagemTrafegus.h"

#include "monitoring/trafegus/DocumentoViagemTrafegus.h"
#include "monitoring/core/LeituraPainel.h"
#include "monitoring/trafegus/OperacoesTrafegusViagem.h"
#include "platform/Errors.h"

#include <QLocale>
#include <QTimeZone>
#include <clocale>
#include <nlohmann/json.hpp>

using namespace kavro;
using namespace kavro::monitoring;
using namespace kavro::test::monitoramento;

namespace {

// Written by hand from the fixture (DadosViagemTrafegus.h): the places in loading order, the one
// abroad left out; the street and number of the first place cut to 50 characters; the bill and
// invoice values with the workstation's decimal comma, the cargo value with a point.
const char* const kDocumentoEsperado = R"({
  "viagem": [
    {
      "viag_codigo_externo": "5101",
      "viag_ttra_codigo": "2",
      "viag_pgpg_codigo": "55",
      "documento_transportador": "12.345.678/0001-90",
      "viag_valor_carga": "1850.74",
      "veiculos": [
        {
          "placa": "QWE1R23"
        }
      ],
      "motoristas": [
        {
          "cpf_moto": "111.222.333-44"
        }
      ],
      "viag_previsao_inicio": "2025-03-07T14:15:09.000-03:00",
      "viag_previsao_fim": "2025-03-08T14:05:09.000-03:00",
      "coordenadas": "nxq~Fz|kwH",
      "origem": {
        "vloc_descricao": "Frigorífico Exemplo",
        "logradouro": "Rua das Indústrias",
        "complemento": "",
        "cep": "78098-000",
        "numero": "100",
        "bairro": "Distrito Industrial",
        "cida_descricao_ibge": "Cuiabá",
        "sigla_estado": "MT",
        "pais": "",
        "refe_latitude": "-15.5989",
        "refe_longitude": "-56.0949"
      },
      "locais": [
        {
          "vloc_descricao": "Mercado Boa Vista",
          "logradouro": "RODOVIA DA INTEGRACAO ESTADUAL MT-010 KM QUARE,S/N",
          "complemento": "",
          "cep": "74000123",
          "numero": "S/N",
          "bairro": "Zona Rural",
          "cida_descricao_ibge": "5208707",
          "sigla_estado": "GO",
          "pais": "",
          "refe_latitude": "-16.6869",
          "refe_longitude": "-49.2648",
          "conhecimentos": [
            {
              "vlco_numero": "4001",
              "vlco_valor": "123,45",
              "notas_fiscais": [
                {
                  "vnfi_numero": "3001",
                  "vnfi_pedido": "9202",
                  "vnfi_valor": "1000,25"
                },
                {
                  "vnfi_numero": "3002",
                  "vnfi_pedido": "9202",
                  "vnfi_valor": "500,5"
                }
              ]
            }
          ]
        },
        {
          "vloc_descricao": "ACOUGUE SAO JOAO E FILHOS LTDA",
          "logradouro": "Avenida Brasil,1500",
          "complemento": "",
          "cep": "78005100",
          "numero": "1500",
          "bairro": "Centro",
          "cida_descricao_ibge": "5103403",
          "sigla_estado": "MT",
          "pais": "",
          "refe_latitude": "-15.601234",
          "refe_longitude": "-56.098765"
        }
      ],
      "destino": {
        "vloc_descricao": "Mercado Boa Vista",
        "logradouro": "RODOVIA DA INTEGRACAO ESTADUAL MT-010 KM QUARENTA E DOIS",
        "complemento": "",
        "cep": "74000123",
        "numero": "S/N",
        "bairro": "Zona Rural",
        "cida_descricao_ibge": "5208707",
        "sigla_estado": "GO",
        "pais": "",
        "refe_latitude": "-16.6869",
        "refe_longitude": "-49.2648",
        "conhecimentos": [
          {
            "vlco_numero": "4001",
            "vlco_valor": "123,45",
            "notas_fiscais": [
              {
                "vnfi_numero": "3001",
                "vnfi_pedido": "9202",
                "vnfi_valor": "1000,25"
              },
              {
                "vnfi_numero": "3002",
                "vnfi_pedido": "9202",
                "vnfi_valor": "500,5"
              }
            ]
          }
        ]
      }
    }
  ]
})";

// Shared opening of the memo line for a creation that fails. The cases append the reply's message
// list, its raw body or the transport error, and the whole line is compared, so a change of
// wording here must match the production text exactly.
const QString kFalhaEnvio = "Atenção! Falha no Envio de Viagem - ";

// Gives each test a screen already logged in for load list 5101, with the memo, the integration
// log and the fake's record emptied, so an expectation such as one request or one log row counts
// only the call under test.
class TrafegusViagemTest : public FixtureViagemTrafegus {
protected:
    // The base set-up has to run first, because abreTela already uses the screen factory and the
    // fake server that the base fixture provides.
    void SetUp() override {
        FixtureViagemTrafegus::SetUp();
        abreTela();
    }
    // The locale is process-wide state, and Qt and the C library each keep their own. Both go back
    // to C here, so a test that switched to pt_BR does not change how numbers are formatted in the
    // tests after it.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        std::setlocale(LC_ALL, "C");
        FixtureViagemTrafegus::TearDown();
    }
    // Tests that loop over cases call this again for a fresh screen, after defineViagem has set
    // the stored trip. The load list number is set before FormShow, and the clearing comes last so
    // that lines, log rows and requests left by the login do not reach the assertions. It returns
    // void because ASSERT_TRUE can only be used in such a function.
    void abreTela() {
        tela = novaTela(6, 3);
        tela->vSequencialRomaneio = 5101;
        tela->FormShow();
        ASSERT_TRUE(tela->Autenticacao(3, "Authenticate"));
        tela->memoRetorno->clear();
        apagaLogs();
        servidor.limpa();
    }
};

// The same text whatever the machine's locale.
TEST_F(TrafegusViagemTest, TheTripDocumentIsSentIndentedWithItsMembersInOrder) {
    // One expected text serves both passes. The invoice value must stay "1000,25" under C and the
    // cargo value "1850.74" under pt_BR, so neither separator may come from the current locale.
    for (const char* nomeLocale : {"C", "pt_BR"}) {
        SCOPED_TRACE(nomeLocale);
        QLocale::setDefault(QLocale(QString::fromLatin1(nomeLocale)));
        std::setlocale(LC_ALL, std::string(nomeLocale) == "C" ? "C" : "pt_BR.UTF-8");
        // The previous pass ended with an accepted trip, so the load list goes back to status 0
        // with no trip code before the screen is opened again.
        defineViagem(0, QVariant());
        abreTela();
        // The trip code comes as a JSON number here, while the other tests send it as a string.
        // Both forms must be accepted, and an empty message list is no obstacle.
        responde("POST", "/viagem", 200, R"({"cod_viagem":777,"mensagem":[]})");
        EXPECT_TRUE(InserirViagem(*tela, 3, "InserirViagem"));
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].metodo, "POST");
        EXPECT_EQ(recebidas[0].caminho, "/viagem");
        EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "application/json");
        // The raw body is compared instead of parsed JSON, which makes member order, two-space
        // indentation and the accented UTF-8 text part of the check. Any new or moved member needs
        // the same edit in kDocumentoEsperado.
        EXPECT_EQ(recebidas[0].corpo, kDocumentoEsperado);
        cabecalhosConferem();
    }
}

// Without an active bill of lading neither a place nor the destination carries the member; the
// place abroad is never a stop, not even the last one.
TEST_F(TrafegusViagemTest, PlacesWithoutActiveBillsHaveNoBillsMember) {
    asOwner("UPDATE kavro_fis.cte SET situacao = 'C' WHERE id_cte = 801");
    // In the expected document the first place in loading order is also the destination. Loading
    // order 0 puts this order ahead of the others, yet the destination checked below must still be
    // Mercado Boa Vista.
    asOwner("UPDATE kavro_ven.pedido SET ordem_carregamento = 0 WHERE sequencial_pedido = 9203");
    responde("POST", "/viagem", 200, R"({"cod_viagem":"V-1"})");
    ASSERT_TRUE(InserirViagem(*tela, 3, "InserirViagem"));
    ASSERT_EQ(servidor.recebidas().size(), 1u);
    // Only the structure matters here, so the body is parsed. A malformed body or a missing member
    // throws from parse or at and fails the test.
    const auto documento = nlohmann::ordered_json::parse(servidor.recebidas()[0].corpo);
    const auto& viagem = documento.at("viagem").at(0);
    ASSERT_EQ(viagem.at("locais").size(), 2u);
    for (const auto& local : viagem.at("locais")) EXPECT_FALSE(local.contains("conhecimentos")) << local.dump();
    EXPECT_FALSE(viagem.at("destino").contains("conhecimentos"));
    EXPECT_EQ(viagem.at("destino").at("vloc_descricao"), "Mercado Boa Vista");
    EXPECT_EQ(viagem.at("viag_ttra_codigo"), "2");
}

// Every reply of the trip's creation: what is stored, shown and logged, and what goes up to the
// button handler.
TEST_F(TrafegusViagemTest, TripCreationOutcomes) {
    // Aceita stores the trip code and returns true. Recusada also returns true but sets vErro and
    // writes a pending log row. Falha throws AppError and leaves the row to the caller, so the
    // return value alone does not tell an accepted trip from a refused one.
    enum class Desfecho { Aceita, Recusada, Falha };
    // linhaFinal is the last memo line in full, without its colour; status is what the fake
    // answers, while statusCode is what the screen holds afterwards, and the two can differ.
    struct Caso {
        const char* nome;
        int status;
        std::string resposta;
        bool derruba;
        Desfecho desfecho;
        QString linhaFinal;
        int statusCode;  // vStatusCode after the call
    };
    // A 200 or 201 without cod_viagem is a refusal and leaves 999 in vStatusCode. An HTTP error or
    // an unreadable reply is a failure that keeps the received status, and no reply leaves 0. The
    // line shows the error or message list if there is one, otherwise the whole body: {"outro":1}
    // appears as it came. The body cut before its closing brace, and the one whose mensagem is
    // plain text, both fail although V-9 can be read in them.
    const Caso casos[] = {
        {"aceita", 200, R"({"cod_viagem":"V-55","mensagem":["ok"]})", false, Desfecho::Aceita,
         "Viagem enviado com sucesso!", 200},
        {"aceita sem código, com lista de erros", 200, R"({"error":["placa sem rastreador"]})", false,
         Desfecho::Recusada, R"(["placa sem rastreador"])", 999},
        {"aceita sem código nem mensagens", 201, R"({"outro":1})", false, Desfecho::Recusada, R"({"outro":1})", 999},
        {"404 com mensagens", 404, R"({"mensagem":["rota inexistente"]})", false, Desfecho::Falha,
         kFalhaEnvio + R"(["rota inexistente"])", 404},
        {"500", 500, "falha interna", false, Desfecho::Falha, kFalhaEnvio + "falha interna", 500},
        {"malformada", 200, R"({"cod_viagem":"V-9")", false, Desfecho::Falha, kFalhaEnvio + R"({"cod_viagem":"V-9")",
         200},
        {"mensagem que não é lista", 200, R"({"cod_viagem":"V-9","mensagem":"ok"})", false, Desfecho::Falha,
         kFalhaEnvio + R"({"cod_viagem":"V-9","mensagem":"ok"})", 200},
        // Without a reply the line says what stopped the call ({url}: the fake's address).
        {"conexão caída", 200, R"({"cod_viagem":"V-9"})", true, Desfecho::Falha,
         kFalhaEnvio + "Falha de comunicação com {url}: conexão encerrada pelo servidor.", 0},
        // Answered after the (shortened) time-out: as if never answered.
        {"tempo esgotado", 200, R"({"cod_viagem":"V-9"})", false, Desfecho::Falha,
         kFalhaEnvio + "Tempo limite de 0,3 segundos esgotado sem resposta de {url}.", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The accepted case stores V-55 and status 1. Without this reset the next case would find
        // them and its expectations of an empty code and status 0 would fail.
        defineViagem(0, QVariant());
        abreTela();
        tela->vStatusCode = 200;  // left by an earlier call: never taken for this one's
        // The reply is filled in field by field because some cases need a dropped connection or a
        // delay besides the status and body.
        simulator::RespostaRoteirizada r;
        r.status = c.status;
        r.corpo = c.resposta;
        r.derrubaConexao = c.derruba;
        // The delay is tied to the case's label. If the label is renamed here or in the table but
        // not in both, the reply arrives at once with a valid code and the expected failure does
        // not happen.
        const bool atrasada = std::string(c.nome) == "tempo esgotado";
        if (atrasada) {
            // The delay must stay well above the limit set next: 1500 ms against 300 ms. The limit
            // also appears in the expected line as "0,3 segundos", so changing it means changing
            // that text.
            r.atrasoMs = 1500;
            defineTempoLimiteMs(300);
        }
        servidor.responde("POST", "/viagem", r);
        if (c.desfecho == Desfecho::Falha) {
            EXPECT_THROW(InserirViagem(*tela, 3, "InserirViagem"), AppError);
        } else {
            EXPECT_TRUE(InserirViagem(*tela, 3, "InserirViagem"));
        }
        // Put back before the checks and for every case, so that the short limit cannot leak into
        // the next case or, if an assertion ends the test early, into later tests.
        defineTempoLimiteMs(10000);
        EXPECT_EQ(tela->vViagemFaturada, c.desfecho == Desfecho::Aceita);
        // The fake's address is known only at run time, so it replaces {url} here. The replacement
        // works on a copy because QString::replace changes the string in place and the case is
        // const.
        EXPECT_EQ(linhas(*tela).back(),
                  linha(QString(c.linhaFinal).replace("{url}", QString::fromStdString(servidor.base())), c.desfecho == Desfecho::Aceita ? corVerde() : corVermelha()));
        EXPECT_EQ(tela->vStatusCode, c.statusCode);
        EXPECT_EQ(statusRomaneio(), c.desfecho == Desfecho::Aceita ? 1 : 0);
        EXPECT_EQ(idViagem(), c.desfecho == Desfecho::Aceita ? "V-55" : "");
        // Only a refusal sets vErro; a failure is reported by the exception and leaves the flag
        // false.
        EXPECT_EQ(tela->vErro, c.desfecho == Desfecho::Recusada);
        EXPECT_EQ(tela->vMsgRetorno, c.desfecho == Desfecho::Aceita ? "Sucesso" : "Falha");
        const auto rows = logs();
        if (c.desfecho == Desfecho::Falha) {
            // The handler writes the row from these fields.
            EXPECT_TRUE(rows.empty());
            // These fields must already be filled when the exception leaves the call. The
            // identifier has no suffix yet, whereas the rows written by the call itself end in "
            // INCLUSÃO".
            EXPECT_EQ(tela->vRecurso, "InserirViagem");
            EXPECT_EQ(tela->vIdentificador, "InserirViagem Romaneio: 5101");
            // Twelve characters reach exactly to the closing quote of "viagem": brace, line break,
            // two spaces and the quoted name. That is enough to show that the sent document was
            // kept for the log even when no reply came.
            EXPECT_EQ(tela->vJsonEnvio.left(12), "{\n  \"viagem\"");
        } else {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].idRecurso, idRecurso("InserirViagem"));
            EXPECT_EQ(rows[0].identificador, "InserirViagem Romaneio: 5101 INCLUSÃO");
            EXPECT_EQ(rows[0].chave, "5101");
            // The log keeps the reply exactly as received, not the extracted list that the memo
            // shows.
            EXPECT_EQ(rows[0].jsonRetorno, QString::fromStdString(c.resposta));
            EXPECT_EQ(rows[0].mensagemRetorno, tela->vMsgRetorno);
            EXPECT_EQ(rows[0].situacao,
                      c.desfecho == Desfecho::Aceita ? "Integração Concluida" : "Integração Pendente (Falha)");
            EXPECT_TRUE(rows[0].jsonEnvio.contains("\"viag_codigo_externo\": \"5101\""));
        }
        cabecalhosConferem();
        semSegredos();
    }
}

// The screen was opened in SetUp while the invoices still existed, so the refusal must come from
// the data as it stands at sending time. The call throws before any request goes out, which is why
// vStatusCode is 0 and the load list stays at status 0.
TEST_F(TrafegusViagemTest, ALoadListWithoutInvoicesSendsNoTrip) {
    asOwner("DELETE FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem IN (901, 902)");
    asOwner("DELETE FROM kavro_mat.nota_saida WHERE sequencial_romaneio = 5101");
    EXPECT_FALSE(possuiCabecalhoViagemTrafegus(*tela));
    EXPECT_THROW(InserirViagem(*tela, 3, "InserirViagem"), AppError);
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhas(*tela).back(),
              linha(kFalhaEnvio + "Romaneio 5101 sem notas fiscais ativas: a viagem não pode ser enviada à Trafegus.",
                    corVermelha()));
    EXPECT_EQ(tela->vStatusCode, 0);
    EXPECT_EQ(statusRomaneio(), 0);
}

// The start and the cancellation under the stored trip code: only a 201 moves the status.
TEST_F(TrafegusViagemTest, StartAndCancellationOutcomes) {
    enum class Op { Atualiza, Cancela };
    enum class Desfecho { Aceita, Recusada, Falha };
    // statusAntes is the load list's status before the call, while status is the HTTP status the
    // fake answers.
    struct Caso {
        const char* nome;
        Op op;
        int statusAntes;
        int status;
        std::string resposta;
        Desfecho desfecho;
    };
    // Acceptance needs both a 201 and a JSON object, whose content does not matter: {} is enough.
    // A readable 200 or 404 is a refusal. A 5xx is a failure, and so is a 201 whose body is not an
    // object, such as <html/> or the valid array [1].
    const Caso casos[] = {
        {"efetivada", Op::Atualiza, 1, 201, R"({"ok":true})", Desfecho::Aceita},
        {"efetivação com 200", Op::Atualiza, 1, 200, R"({"ok":true})", Desfecho::Recusada},
        {"efetivação com 404", Op::Atualiza, 1, 404, R"({"erro":"viagem inexistente"})", Desfecho::Recusada},
        {"efetivação com 500", Op::Atualiza, 1, 500, "erro interno", Desfecho::Falha},
        {"efetivação malformada", Op::Atualiza, 1, 201, "<html/>", Desfecho::Falha},
        {"cancelada em 2", Op::Cancela, 2, 201, R"({"ok":true})", Desfecho::Aceita},
        {"cancelada em 1", Op::Cancela, 1, 201, "{}", Desfecho::Aceita},
        {"cancelamento com 200", Op::Cancela, 2, 200, R"({"ok":false})", Desfecho::Recusada},
        {"cancelamento com 503", Op::Cancela, 2, 503, "indisponível", Desfecho::Falha},
        {"cancelamento malformado", Op::Cancela, 2, 201, "[1]", Desfecho::Falha},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool atualiza = c.op == Op::Atualiza;
        // The slash in the code is deliberate test data: unescaped, it would split the code into
        // two path segments.
        defineViagem(c.statusAntes, "TRF/88");
        abreTela();
        // The fake's reply is registered under the decoded path, while the request it records
        // keeps the escaped form. The two spellings of the path in this test are therefore both
        // needed.
        const std::string caminho = atualiza ? "/viagem/TRF/88/status" : "/viagem/TRF/88/cancelamento";
        responde("PUT", caminho, c.status, c.resposta);
        bool resultado = false;
        // The two operations report failure differently: the start throws SilentAbort, the
        // cancellation returns false. A refusal returns true in both, so callers have to look at
        // vMsgRetorno or the stored status to learn that nothing changed.
        if (atualiza && c.desfecho == Desfecho::Falha) {
            EXPECT_THROW(AtualizarViagem(*tela, 3, "AtualizarViagem"), SilentAbort);
        } else {
            resultado = atualiza ? AtualizarViagem(*tela, 3, "AtualizarViagem") : CancelarViagem(*tela, 3, "cancelarViagem");
            EXPECT_EQ(resultado, c.desfecho != Desfecho::Falha);
        }
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].metodo, "PUT");
        // The trip code is one component of the address.
        EXPECT_EQ(recebidas[0].caminho, atualiza ? "/viagem/TRF%2F88/status" : "/viagem/TRF%2F88/cancelamento");
        EXPECT_EQ(recebidas[0].corpo, atualiza ? R"({"status_viagem":{"id_novo_status":1}})"
                                               : R"({"status_viagem":{"id_novo_status":2}})");
        cabecalhosConferem();

        // The numbers stored on the load list are not the ones sent to the service. The start
        // sends 1 and stores 2, the cancellation sends 2 and stores 3; any other outcome keeps the
        // status from before the call.
        const int statusAceito = atualiza ? 3 - 1 : 3;
        EXPECT_EQ(statusRomaneio(), c.desfecho == Desfecho::Aceita ? statusAceito : c.statusAntes);
        EXPECT_EQ(tela->vMsgRetorno, c.desfecho == Desfecho::Aceita ? "Sucesso" : "Falha");
        const QString resposta = QString::fromStdString(c.resposta);
        // The resource name is looked up as it was passed to the call, so the lower-case initial
        // of cancelarViagem has to stay.
        const QString recurso = atualiza ? "AtualizarViagem" : "cancelarViagem";
        const auto rows = logs();
        switch (c.desfecho) {
        case Desfecho::Aceita:
            EXPECT_EQ(linhas(*tela).back(), linha(atualiza ? "Viagem Efetivada com sucesso!"
                                                           : "Viagem Cancelada com sucesso!",
                                                  corVerde()));
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].identificador,
                      atualiza ? "Efetivando viagem INCLUSÃO" : "Cancelamento viagem INCLUSÃO");
            EXPECT_EQ(rows[0].situacao, "Integração Concluida");
            EXPECT_EQ(rows[0].idRecurso, idRecurso(recurso));
            EXPECT_EQ(rows[0].chave, "5101");
            break;
        case Desfecho::Recusada:
            // A refusal shows the bare reply body in red, without the "Atenção!" opening that
            // marks a failure.
            EXPECT_EQ(linhas(*tela).back(), linha(resposta, corVermelha()));
            // Only the start logs a refusal; as pending, whatever its status.
            if (atualiza) {
                ASSERT_EQ(rows.size(), 1u);
                // The kind of pending row follows the HTTP status: the 200 is logged as "Falha"
                // and the 404 as "Cliente".
                EXPECT_EQ(rows[0].situacao, c.status == 200 ? "Integração Pendente (Falha)"
                                                            : "Integração Pendente (Cliente)");
                EXPECT_EQ(rows[0].jsonRetorno, resposta);
            } else {
                EXPECT_TRUE(rows.empty());
            }
            break;
        case Desfecho::Falha:
            // The plus signs bind tighter than the conditional, so the closing remark about the
            // integration console belongs to the cancellation alone.
            EXPECT_EQ(linhas(*tela).back(),
                      linha(atualiza ? "Atenção! Falha na efetivação da viagem - " + resposta
                                     : "Atenção! Falha no cancelamento da viagem - " + resposta +
                                           ", verique no console de integração",
                            corVermelha()));
            EXPECT_EQ(tela->vRecurso, recurso);
            EXPECT_EQ(tela->vIdentificador,
                      atualiza ? "Efetivando viagem Pendente" : "Cancelamento viagem Pendente");
            // The received status is kept even when the body could not be used: the malformed
            // replies leave 201 here, so this field alone does not prove success.
            EXPECT_EQ(tela->vStatusCode, c.status);
            if (atualiza) {
                EXPECT_TRUE(rows.empty());  // the handler writes it
            } else {
                // No handler follows a cancellation that returns: its pending row is written here.
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_EQ(rows[0].identificador, "Cancelamento viagem Pendente INCLUSÃO");
                EXPECT_EQ(rows[0].idRecurso, idRecurso(recurso));
                // The check is kept loose because it covers both the 503 and the malformed 201;
                // what matters is that neither is logged as concluded.
                EXPECT_NE(rows[0].situacao, "Integração Concluida");
            }
            break;
        }
        semSegredos();
    }
}

// A trip never created has no code to start or cancel: nothing is sent under "0".
TEST_F(TrafegusViagemTest, NoTripCodeNoRequest) {
    // Status 2 would allow a cancellation, as the previous test shows, so the missing code is the
    // only thing that can stop these calls.
    defineViagem(2, QVariant());
    abreTela();
    // The cancellation comes first because it returns false instead of throwing, and the start
    // must come last because the final memo line checked below is the one it writes.
    EXPECT_FALSE(CancelarViagem(*tela, 3, "cancelarViagem"));
    EXPECT_THROW(AtualizarViagem(*tela, 3, "AtualizarViagem"), SilentAbort);
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(statusRomaneio(), 2);
    EXPECT_TRUE(textosLinhas(*tela).back().startsWith("Atenção! Falha na efetivação da viagem - Romaneio sem código"));
}

// Milliseconds are padded to three digits and written even when zero, and the offset is always
// numeric: UTC gives +00:00, not Z.
TEST_F(TrafegusViagemTest, ExpectedTimesCarryMillisecondsAndTheLocalOffset) {
    // The first instant names no zone, so it takes the local one, which must be three hours behind
    // UTC for the expected text to hold. The second has an offset of 19800 seconds, which is 5.5
    // hours and therefore +05:30, covering an offset that is not a whole hour.
    const struct {
        QDateTime instante;
        QString texto;
    } casos[] = {
        {QDateTime(QDate(2025, 1, 31), QTime(23, 55, 1, 7)), "2025-01-31T23:55:01.007-03:00"},
        {QDateTime(QDate(2025, 3, 7), QTime(0, 0), QTimeZone(19800)),
         "2025-03-07T00:00:00.000+05:30"},
        {QDateTime(QDate(2025, 3, 7), QTime(9, 8, 7), QTimeZone::utc()), "2025-03-07T09:08:07.000+00:00"},
    };
    for (const auto& c : casos) EXPECT_EQ(dataPrevisaoTrafegus(c.instante), c.texto);
}

}  // namespace
