// The risk-management client's replies: accepted with and without messages, refused, with nil
// and missing elements, nested and derived types, values out of their range, and every way a
// call fails (fault, HTTP error, time-out, oversized reply).
#include "services/ApisulSmp.h"
#include "services/ApisulSmpEscrita.h"
#include "services/ApisulSmpLeitura.h"
#include "simulator/ServidorFalso.h"
#include "support/SecretRegistry.h"
#include "XmlCanonico.h"

#include <QElapsedTimer>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

using namespace kavro::services;
using kavro::platform::SoapClient;
using kavro::platform::SoapError;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;
using kavro::test::xmlCanonico;

namespace {

const qint32 kTokenSmp = kavro::test::registerSecret("token do serviço de SMP (respostas)", "51840273").toInt();
const std::string kCaminhoRespostas = "/ApisulLog.Integracao.SMP.svc";

// The namespaces as the service's replies declare them.
const std::string kDeclaracoes =
    R"( xmlns:a="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno")"
    R"( xmlns:b="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno")"
    R"( xmlns:m="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo")"
    R"( xmlns:i="http://www.w3.org/2001/XMLSchema-instance")";

RespostaRoteirizada resposta(int status, const std::string& corpo, int atrasoMs = 0) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = R"(<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" +
              corpo + "</s:Body></s:Envelope>";
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.atrasoMs = atrasoMs;
    return r;
}

RespostaRoteirizada resultado(const std::string& operacao, const std::string& conteudo) {
    return resposta(200, "<" + operacao + R"(Response xmlns="http://tempuri.org/"><a:)" + operacao + "Result" + kDeclaracoes +
                             ">" + conteudo + "</a:" + operacao + "Result></" + operacao + "Response>");
}

std::string falha(const std::string& texto) {
    return "<s:Fault><faultcode>s:Client</faultcode><faultstring>" + texto + "</faultstring></s:Fault>";
}

// One item of a message list, as "code|text".
QStringList itens(const CampoLista<RetornoMensagem>& lista) {
    QStringList r;
    for (const RetornoMensagem& m : lista.value_or(std::vector<RetornoMensagem>{}))
        r << QStringLiteral("%1|%2").arg(m.Codigo.value_or(0)).arg(m.Mensagem.value_or(QString()));
    return r;
}

class ApisulSmpRespostas : public ::testing::Test {
protected:
    std::unique_ptr<ISMP> api(int tempoLimiteMs = 5000) {
        return GetISMP(false, QString::fromStdString(servidor.base() + kCaminhoRespostas),
                       std::make_shared<SoapClient>(QUrl(), tempoLimiteMs));
    }
    std::unique_ptr<RetornoInsereSMP> insere(const RespostaRoteirizada& r) {
        servidor.limpa();
        servidor.responde("POST", kCaminhoRespostas, r);
        const SMPModeloIntegracao smp;
        return api()->InsereSMP(kTokenSmp, &smp);
    }
    ServidorFalso servidor;
};

}  // namespace

TEST_F(ApisulSmpRespostas, AnAcceptedSmpReadsItsThreeListsAndItsNumbersEachInItsNamespace) {
    const auto r = insere(resultado("InsereSMP", R"(
        <b:MensagensErro/>
        <b:TransacaoOk>true</b:TransacaoOk>
        <b:MensagensAviso><b:RetornoMensagem><b:Codigo>7</b:Codigo><b:Mensagem>Rota sem escolta</b:Mensagem></b:RetornoMensagem></b:MensagensAviso>
        <b:MensagensSucesso>
          <b:RetornoMensagem><b:Codigo>1</b:Codigo><b:Mensagem>SMP inserida &amp; aprovada</b:Mensagem></b:RetornoMensagem>
          <b:RetornoMensagem i:nil="true"/>
          <b:RetornoMensagem><b:Codigo>2</b:Codigo><b:Mensagem>Motorista liberado</b:Mensagem></b:RetornoMensagem>
        </b:MensagensSucesso>
        <b:AnoSMP>1999</b:AnoSMP>
        <a:AnoSMP>2026</a:AnoSMP>
        <a:IdSMP>9000000000123</a:IdSMP>
        <a:NumeroSMP>45871</a:NumeroSMP>)"));
    EXPECT_EQ(r->TransacaoOk, true);
    ASSERT_TRUE(r->MensagensErro.has_value());
    EXPECT_TRUE(r->MensagensErro->empty());
    EXPECT_EQ(itens(r->MensagensAviso), QStringList{"7|Rota sem escolta"});
    // A nil item is no message; the others keep their order.
    EXPECT_EQ(itens(r->MensagensSucesso), (QStringList{"1|SMP inserida & aprovada", "2|Motorista liberado"}));
    // The number and year are the reply's own, not an element of the same name in the base's namespace.
    EXPECT_EQ(r->AnoSMP, 2026);
    EXPECT_EQ(r->IdSMP, 9000000000123LL);
    EXPECT_EQ(r->NumeroSMP, 45871);
}

TEST_F(ApisulSmpRespostas, RefusalsAndMissingOrNilElementsReadAsEmpty) {
    // Accepted without messages (the result element qualified as other clients of the service
    // write it, in the operation's namespace).
    auto r = insere(resposta(200, R"(<InsereSMPResponse xmlns="http://tempuri.org/"><InsereSMPResult)" + kDeclaracoes +
                                      "><b:TransacaoOk>true</b:TransacaoOk><a:AnoSMP>2026</a:AnoSMP><a:NumeroSMP>12</a:NumeroSMP>"
                                      "</InsereSMPResult></InsereSMPResponse>"));
    EXPECT_EQ(r->TransacaoOk, true);
    EXPECT_FALSE(r->MensagensSucesso.has_value());
    EXPECT_FALSE(r->MensagensErro.has_value());
    EXPECT_EQ(r->NumeroSMP, 12);
    EXPECT_FALSE(r->IdSMP.has_value());

    // Refused: the service's messages, in order.
    r = insere(resultado("InsereSMP", R"(<b:MensagensErro>
        <b:RetornoMensagem><b:Codigo>401</b:Codigo><b:Mensagem>Token inválido</b:Mensagem></b:RetornoMensagem>
        <b:RetornoMensagem><b:Codigo>12</b:Codigo><b:Mensagem i:nil="true"/></b:RetornoMensagem>
      </b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk><a:NumeroSMP>0</a:NumeroSMP>)"));
    EXPECT_EQ(r->TransacaoOk, false);
    EXPECT_EQ(itens(r->MensagensErro), (QStringList{"401|Token inválido", "12|"}));
    ASSERT_TRUE(r->MensagensErro->at(1).Codigo.has_value());
    EXPECT_FALSE(r->MensagensErro->at(1).Mensagem.has_value());

    // Nil numbers and a nil list leave them unset; no TransacaoOk reads as false.
    r = insere(resultado("InsereSMP", R"(<b:MensagensErro i:nil="true"/><a:AnoSMP i:nil="true"/><a:NumeroSMP i:nil="1">77</a:NumeroSMP>)"));
    EXPECT_FALSE(r->TransacaoOk.has_value());
    EXPECT_FALSE(r->TransacaoOk.value_or(false));
    EXPECT_FALSE(r->MensagensErro.has_value());
    EXPECT_FALSE(r->AnoSMP.has_value());
    EXPECT_FALSE(r->NumeroSMP.has_value());

    // A nil or missing result is an empty reply, never a null one.
    for (const std::string& corpo : {std::string(R"(<InsereSMPResponse xmlns="http://tempuri.org/"><InsereSMPResult xmlns:i="http://www.w3.org/2001/XMLSchema-instance" i:nil="true"/></InsereSMPResponse>)"),
                                     std::string(R"(<InsereSMPResponse xmlns="http://tempuri.org/"/>)")}) {
        r = insere(resposta(200, corpo));
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, RetornoInsereSMP{}) << corpo;
    }

    // A nil SMP leaves the look-up's reply without one.
    servidor.limpa();
    servidor.responde("POST", kCaminhoRespostas, resultado("BuscaSMP", R"(<b:TransacaoOk>true</b:TransacaoOk><a:SMP i:nil="true"/>)"));
    const BuscaSMPModeloIntegracao busca;
    const auto b = api()->BuscaSMP(kTokenSmp, &busca);
    EXPECT_EQ(b->TransacaoOk, true);
    EXPECT_FALSE(b->SMP.has_value());
}

TEST_F(ApisulSmpRespostas, ALookedUpSmpReadsItsNestedDocumentsToAnyDepth) {
    servidor.responde("POST", kCaminhoRespostas, resultado("BuscaSMP", R"(
        <b:TransacaoOk>true</b:TransacaoOk>
        <a:SMP>
          <m:AnoSMP>2026</m:AnoSMP>
          <m:DataInicioViagem>2026-03-05T07:30:00.5-03:00</m:DataInicioViagem>
          <m:Motoristas i:nil="true"/>
          <m:NumeroSMP>45871</m:NumeroSMP>
          <m:Pontos><m:SMPPontoModeloIntegracao>
            <m:Coordenadas><m:Coordenada><m:Latitude>-27.1</m:Latitude><m:Longitude>-52.6</m:Longitude></m:Coordenada></m:Coordenadas>
            <m:Documentos><m:SMPPontoDocumentoSMPModeloIntegracao>
              <m:Documento>NF 1</m:Documento>
              <m:ListDocumentoSMP><m:SMPPontoDocumentoSMPModeloIntegracao>
                <m:Documento>CT-e 2</m:Documento>
                <m:ListDocumentoSMP><m:SMPPontoDocumentoSMPModeloIntegracao>
                  <m:Documento>MDF-e 3</m:Documento><m:Valor>10.25</m:Valor>
                </m:SMPPontoDocumentoSMPModeloIntegracao></m:ListDocumentoSMP>
              </m:SMPPontoDocumentoSMPModeloIntegracao></m:ListDocumentoSMP>
              <m:Valor>1500.00</m:Valor>
            </m:SMPPontoDocumentoSMPModeloIntegracao></m:Documentos>
          </m:SMPPontoModeloIntegracao></m:Pontos>
          <m:Status>Cancelada</m:Status>
        </a:SMP>)"));
    const BuscaSMPModeloIntegracao busca;
    const auto b = api()->BuscaSMP(kTokenSmp, &busca);
    ASSERT_TRUE(b->SMP.has_value());
    const SMPModeloIntegracao& smp = *b->SMP;
    EXPECT_EQ(smp.Status, "Cancelada");
    EXPECT_EQ(smp.NumeroSMP, 45871);
    EXPECT_FALSE(smp.Motoristas.has_value());
    EXPECT_EQ(smp.DataInicioViagem, QDateTime(QDate(2026, 3, 5), QTime(7, 30, 0, 500), Qt::OffsetFromUTC, -3 * 3600));
    ASSERT_EQ(smp.Pontos->size(), 1u);
    const SMPPontoModeloIntegracao& ponto = smp.Pontos->front();
    EXPECT_EQ(ponto.Coordenadas->front().Latitude, -27.1);
    const auto& nf = ponto.Documentos->front();
    EXPECT_EQ(nf.Documento, "NF 1");
    EXPECT_EQ(nf.Valor->text(), "1500");
    const auto& cte = nf.ListDocumentoSMP->front();
    EXPECT_EQ(cte.Documento, "CT-e 2");
    EXPECT_FALSE(cte.Valor.has_value());
    const auto& mdfe = cte.ListDocumentoSMP->front();
    EXPECT_EQ(mdfe.Documento, "MDF-e 3");
    EXPECT_EQ(mdfe.Valor->text(), "10.25");
    EXPECT_FALSE(mdfe.ListDocumentoSMP.has_value());
}

TEST(ApisulSmpMensagens, ADerivedTypeWritesItsBaseFieldsFirstAndReadsBackTheSame) {
    SMPPontoReprogramacaoModeloIntegracao ponto;
    ponto.StatusPonto = 3;
    ponto.Apelido = "CD SUL";
    ponto.PrevisaoChegada = QDateTime(QDate(2026, 3, 6), QTime(14, 5, 9));
    SMPPontoDocumentoSMPModeloIntegracao interno;
    interno.Documento = "CT-e 2";
    interno.Valor = XsDecimal::fromText("-0.50");
    SMPPontoDocumentoSMPModeloIntegracao externo;
    externo.Documento = "NF 1";
    externo.IdTipoDocumentoSMP = 2;
    externo.ListDocumentoSMP = std::vector{interno};
    ponto.Documentos = std::vector{externo};
    ponto.Coordenadas = std::vector<Coordenada>{};  // set empty: written as an empty list
    ReprogramaSMPModeloIntegracao reprograma;
    reprograma.NumeroSMP = 45871;
    reprograma.Pontos = std::vector{ponto};

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    writeSmpMessage(w, kSmpNsModelo, "reprogramacaoModeloIntegracao", reprograma);
    const std::string m = "{http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo}";
    EXPECT_EQ(xmlCanonico(xml), m + "reprogramacaoModeloIntegracao\n"
                                "  " + m + "NumeroSMP\n"
                                "    \"45871\"\n"
                                "  " + m + "Pontos\n"
                                "    " + m + "SMPPontoReprogramacaoModeloIntegracao\n"
                                "      " + m + "Apelido\n"
                                "        \"CD SUL\"\n"
                                "      " + m + "Coordenadas\n"
                                "      " + m + "Documentos\n"
                                "        " + m + "SMPPontoDocumentoSMPModeloIntegracao\n"
                                "          " + m + "Documento\n"
                                "            \"NF 1\"\n"
                                "          " + m + "IdTipoDocumentoSMP\n"
                                "            \"2\"\n"
                                "          " + m + "ListDocumentoSMP\n"
                                "            " + m + "SMPPontoDocumentoSMPModeloIntegracao\n"
                                "              " + m + "Documento\n"
                                "                \"CT-e 2\"\n"
                                "              " + m + "Valor\n"
                                "                \"-0.5\"\n"
                                "      " + m + "PrevisaoChegada\n"
                                "        \"2026-03-06T14:05:09\"\n"
                                "      " + m + "StatusPonto\n"
                                "        \"3\"\n");
    const auto lido = readSmpMessage<ReprogramaSMPModeloIntegracao>(kavro::platform::readSoapReply(
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + xml + "</s:Body></s:Envelope>"));
    EXPECT_EQ(lido, reprograma);
}

TEST_F(ApisulSmpRespostas, AValueOutOfItsTypeIsAMalformedReplyNamingTheField) {
    struct Caso {
        std::string conteudo;
        QString campo;
    };
    const QList<Caso> casos = {
        {"<a:AnoSMP>32768</a:AnoSMP>", "AnoSMP"},
        {"<a:AnoSMP>2026.0</a:AnoSMP>", "AnoSMP"},
        {"<a:NumeroSMP>2147483648</a:NumeroSMP>", "NumeroSMP"},
        {"<a:IdSMP>9223372036854775808</a:IdSMP>", "IdSMP"},
        {"<a:IdSMP>12abc</a:IdSMP>", "IdSMP"},
        {"<b:TransacaoOk>sim</b:TransacaoOk>", "TransacaoOk"},
        {"<b:MensagensErro><b:RetornoMensagem><b:Codigo>-</b:Codigo></b:RetornoMensagem></b:MensagensErro>", "Codigo"},
        {"<a:NumeroSMP><x>1</x></a:NumeroSMP>", "NumeroSMP"},
    };
    for (const Caso& c : casos) {
        try {
            insere(resultado("InsereSMP", c.conteudo));
            ADD_FAILURE() << c.conteudo;
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), SoapError::Kind::Malformed) << c.conteudo;
            EXPECT_TRUE(e.message().contains(c.campo)) << c.conteudo << ": " << e.message().toStdString();
        }
    }
    // The limits themselves are values of the type.
    const auto r = insere(resultado("InsereSMP", "<a:AnoSMP> -32768 </a:AnoSMP><a:IdSMP>9223372036854775807</a:IdSMP><a:NumeroSMP>+2147483647</a:NumeroSMP>"));
    EXPECT_EQ(r->AnoSMP, -32768);
    EXPECT_EQ(r->IdSMP, 9223372036854775807LL);
    EXPECT_EQ(r->NumeroSMP, 2147483647);
}

TEST_F(ApisulSmpRespostas, AFailedCallRaisesItsErrorTextTheFaultStringWhenThereIsOne) {
    struct Caso {
        const char* nome;
        RespostaRoteirizada resposta;
        SoapError::Kind tipo;
        QString texto;
        bool exato;  // the message is the text itself
    };
    const QList<Caso> casos = {
        {"fault with 500", resposta(500, falha("Token n&#227;o autorizado para o embarcador")), SoapError::Kind::Fault,
         "Token não autorizado para o embarcador", true},
        {"fault with 200", resposta(200, falha("Objeto nulo")), SoapError::Kind::Fault, "Objeto nulo", true},
        {"fault without text", resposta(500, falha("")), SoapError::Kind::Fault, "falha sem descrição", false},
        {"500 without fault", resposta(500, "<erro/>"), SoapError::Kind::Http, "status HTTP 500", false},
        {"503 html", [] { RespostaRoteirizada r; r.status = 503; r.corpo = "<html>manutenção</html>"; return r; }(),
         SoapError::Kind::Http, "status HTTP 503", false},
        {"not xml", [] { RespostaRoteirizada r; r.corpo = "{\"ok\":true}"; return r; }(), SoapError::Kind::Malformed,
         "XML mal formado", false},
    };
    for (const Caso& c : casos) {
        servidor.limpa();
        servidor.responde("POST", kCaminhoRespostas, c.resposta);
        const CancelaSMPModeloIntegracao cancela;
        try {
            api()->CancelaSMP(kTokenSmp, &cancela);
            ADD_FAILURE() << c.nome;
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), c.tipo) << c.nome;
            if (c.exato) EXPECT_EQ(e.message(), c.texto) << c.nome;
            else EXPECT_TRUE(e.message().contains(c.texto)) << c.nome << ": " << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QString::number(kTokenSmp))) << c.nome;
        }
    }
}

TEST_F(ApisulSmpRespostas, ASlowServiceEndsTheCallAtTheTimeOut) {
    servidor.responde("POST", kCaminhoRespostas, [] {
        RespostaRoteirizada r = resultado("BuscaListaSMP", "<b:TransacaoOk>true</b:TransacaoOk>");
        r.atrasoMs = 2000;
        return r;
    }());
    QElapsedTimer relogio;
    relogio.start();
    try {
        api(300)->BuscaListaSMP(kTokenSmp);
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Transport);
        EXPECT_TRUE(e.message().contains("Tempo limite")) << e.message().toStdString();
    }
    EXPECT_LT(relogio.elapsed(), 1500);
}

TEST_F(ApisulSmpRespostas, AReplyOverEightMebibytesIsRefusedByTheGettersOwnClient) {
    qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
    const std::string grande(8 * 1024 * 1024, 'x');
    servidor.responde("POST", kCaminhoRespostas,
                      resultado("BuscaTipoCarga", "<b:TransacaoOk>true</b:TransacaoOk><b:Lixo>" + grande + "</b:Lixo>"));
    const BuscaTipoCargaModeloIntegracao busca;
    try {
        GetISMP()->BuscaTipoCarga(kTokenSmp, &busca);
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Malformed);
        EXPECT_TRUE(e.message().contains("tamanho máximo")) << e.message().toStdString();
    }
    // Just under the limit, the same reply is read.
    servidor.limpa();
    servidor.responde("POST", kCaminhoRespostas,
                      resultado("BuscaTipoCarga", "<b:TransacaoOk>true</b:TransacaoOk><b:Lixo>" + grande.substr(0, 8 * 1024 * 1024 - 1000) + "</b:Lixo>"));
    EXPECT_EQ(GetISMP()->BuscaTipoCarga(kTokenSmp, &busca)->TransacaoOk, true);
    qunsetenv("KAVRO_APISUL_URL");
}

// Replies as large as the service's own client takes (its limit less a kilobyte; the element
// count within its limit too), built once: a long list of messages is read whole, the same reply cut before its end is a malformed reply
// that says so; neither hangs nor crashes.
TEST_F(ApisulSmpRespostas, AReplyNearTheLimitIsReadWholeOrRefusedClearly) {
    qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
    const size_t limite = static_cast<size_t>(smpReadLimits().maxBytes) - 1024;
    const std::string mensagem = "<b:RetornoMensagem><b:Codigo>7</b:Codigo><b:Mensagem>" + std::string(200, 'm') +
                                 "</b:Mensagem></b:RetornoMensagem>";
    const std::string vazia = resultado("InsereSMP", "<b:MensagensAviso></b:MensagensAviso>").corpo;
    const size_t quantas = (limite - vazia.size()) / mensagem.size();
    std::string lista;
    lista.reserve(quantas * mensagem.size());
    for (size_t i = 0; i < quantas; ++i) lista += mensagem;
    const RespostaRoteirizada inteira = resultado(
        "InsereSMP", "<b:MensagensAviso>" + lista + "</b:MensagensAviso><b:TransacaoOk>true</b:TransacaoOk>");
    RespostaRoteirizada cortada = inteira;
    cortada.corpo.resize(inteira.corpo.size() - 200);
    ASSERT_LT(inteira.corpo.size(), limite + 1024);
    ASSERT_GT(inteira.corpo.size(), limite - 1024);

    const SMPModeloIntegracao smp;
    servidor.responde("POST", kCaminhoRespostas, inteira);
    const auto lida = GetISMP()->InsereSMP(kTokenSmp, &smp);
    EXPECT_EQ(lida->TransacaoOk, true);
    ASSERT_TRUE(lida->MensagensAviso.has_value());
    EXPECT_EQ(lida->MensagensAviso->size(), quantas);
    try {
        servidor.responde("POST", kCaminhoRespostas, cortada);
        GetISMP()->InsereSMP(kTokenSmp, &smp);
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Malformed);
        EXPECT_FALSE(e.message().isEmpty());
    }
    qunsetenv("KAVRO_APISUL_URL");
}
