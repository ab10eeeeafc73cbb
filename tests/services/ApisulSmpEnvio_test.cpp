// The risk-management client's requests as the service receives them: the SMP of a load list
// against a hand-written envelope, the kept copy with its token masked, every operation's
// wrapper, parameters and SOAPAction, and the getter's address.
#include "services/ApisulSmp.h"
#include "simulator/ServidorFalso.h"
#include "support/SecretRegistry.h"
#include "XmlCanonico.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kavro::services;
using kavro::platform::SoapClient;
using kavro::platform::SoapError;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;
using kavro::test::linhasXml;
using kavro::test::xmlCanonico;

namespace {

// Initialised before any test runs. The text must stay a plain decimal within 32 bits, since toInt
// gives 0 for anything else. The tests use the number in calls and QString::number of it in the
// expected envelopes, so leading zeros would not survive the round trip.
const qint32 kToken = kavro::test::registerSecret("token do serviço de SMP", "73915208").toInt();
const std::string kCaminho = "/ApisulLog.Integracao.SMP.svc";

// Wraps a body in a SOAP 1.1 envelope. The text goes in unescaped and only the prefix s is
// declared, so corpo must be well-formed XML that declares its own namespaces.
RespostaRoteirizada respostaXml(const std::string& corpo) {
    RespostaRoteirizada r;
    r.corpo = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)" + corpo + "</s:Body></s:Envelope>";
    r.tipoConteudo = "text/xml; charset=utf-8";
    return r;
}

// A reply accepting the call: TransacaoOk true in the base reply's namespace.
RespostaRoteirizada aceita(const std::string& operacao, const std::string& nsResultado) {
    // For BuscaSMP this nests TransacaoOk in BuscaSMPResult in BuscaSMPResponse. Each level
    // redeclares the default namespace, so the Response element is in tempuri.org, the Result
    // element in nsResultado and TransacaoOk in the base reply's. The operation name must match
    // the call under test, because the client checks it.
    return respostaXml("<" + operacao + R"(Response xmlns="http://tempuri.org/"><)" + operacao + R"(Result xmlns=")" +
                       nsResultado + R"("><TransacaoOk xmlns="http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno">true</TransacaoOk></)" +
                       operacao + "Result></" + operacao + "Response>");
}

// A load list's SMP as the send builds it: three plates (the tractor with its tracker), one
// driver, the company as stop 0 and one customer with its cargo.
SMPModeloIntegracao smpDoRomaneio() {
    // Members left unset here have no element in the expected envelope. The order of the
    // assignments does not matter: the envelope lists elements in ordinal alphabetical order, so
    // CEP comes before Cargas and Cargas before Cidade. A member added here needs its element
    // added to envelopeEsperado at that place.
    SMPModeloIntegracao smp;
    // Built without a time zone and expected on the wire as 2026-03-05T07:30:00, with no offset or
    // trailing Z.
    smp.DataInicioViagem = QDateTime(QDate(2026, 3, 5), QTime(7, 30, 0));
    smp.IdTipoOperacao = 3;
    smp.CNPJEmbarcador = "11222333000181";
    smp.CNPJTransportadora = "44555666000199";
    // Holds the characters XML must escape plus a non-ASCII letter, so one field exercises both
    // escaping and UTF-8. In the expected text the angle brackets and ampersand are entities,
    // while the quotes stay as they are because this is element content.
    smp.Observacao = "Carga <resfriada> & \"frágil\"";

    VeiculoModeloIntegracao cavalo;
    cavalo.EmitenteCNPJ = "44555666000199";
    cavalo.IdTipoClassificacao = 1;
    cavalo.TipoVeiculo = "CAVALO MECANICO";
    cavalo.IdPerfil = 1;
    cavalo.IdTipoFaturamento = 2;
    cavalo.Placa = "ABC1D23";
    cavalo.Autonomo = true;
    RastreadorModeloIntegracao rastreador;
    rastreador.IdFabricante = 12;
    rastreador.EmitenteCNPJ = "44555666000199";
    rastreador.Numero = "RST-998877";
    rastreador.IdTipoComunicacao = 255;
    cavalo.Rastreadores = std::vector{rastreador};
    // The trailer starts as a copy of the tractor, so the tracker must be reset, or both trailers
    // would carry it too. Resetting leaves out the Rastreadores element altogether rather than
    // sending an empty list. TipoVeiculo is not changed, so the envelope expects the tractor's
    // text on all three vehicles.
    VeiculoModeloIntegracao carreta = cavalo;
    carreta.Rastreadores.reset();
    carreta.IdTipoClassificacao = 2;
    carreta.Placa = "CAR0001";
    VeiculoModeloIntegracao carreta2 = carreta;
    carreta2.Placa = "CAR0002";
    smp.Veiculos = std::vector{cavalo, carreta, carreta2};

    MotoristaModeloIntegracao motorista;
    motorista.Nome = "JOÃO DA SILVA";
    motorista.IdTipoMotorista = 1;
    motorista.NumeroDocumento = "12345678909";
    motorista.IdTipoDocumento = 1;
    smp.Motoristas = std::vector{motorista};

    SMPPontoModeloIntegracao empresa;
    empresa.Identificador = "1 - FRIGORIFICO KAVRO";
    empresa.Apelido = "FRIGORIFICO KAVRO";
    empresa.Endereco = "RUA DAS INDUSTRIAS,100";
    empresa.Cidade = "CHAPECO";
    empresa.Estado = "SC";
    empresa.Pais = "BR";
    empresa.CEP = "89801000";
    empresa.TempoPermanencia = 1;
    empresa.IdTipoPontoSMP = 1;
    // Estado, Pais and TempoPermanencia stay as copied from the company. Cargas is set only after
    // this copy, so the company's stop has no Cargas element.
    SMPPontoModeloIntegracao cliente = empresa;
    cliente.Identificador = "5001 - MERCADO CENTRAL";
    cliente.Apelido = "MERCADO CENTRAL";
    cliente.Endereco = "AV BRASIL,2000";
    cliente.Cidade = "XANXERE";
    cliente.CEP = "89820000";
    cliente.IdTipoPontoSMP = 2;
    SMPPontoCargaModeloIntegracao carga;
    carga.Projeto = "DEMAIS PERCURSOS";
    carga.TipoCarga = "DIVERSOS";
    // The trailing zero is given on purpose: 1234.50 must reach the service as 1234.5.
    carga.ValorCarga = XsDecimal::fromText("1234.50");
    cliente.Cargas = std::vector{carga};
    // The order is part of the contract: index 0 is the company and index 1 the customer, which a
    // later test reaches as (*s.Pontos)[1].
    smp.Pontos = std::vector{empresa, cliente};
    return smp;
}

// The request the service must receive for that SMP, written by hand.
QByteArray envelopeEsperado(const QString& token) {
    // The only placeholder is the token, filled with the number for the real request or with ***
    // for the kept copy. Both sides pass through xmlCanonico before they are compared, so this
    // text is not a byte-for-byte image of the request; the XML declaration, for one, is spelled
    // differently and is checked separately.
    return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">
 <soap:Body>
  <InsereSMP xmlns="http://tempuri.org/" xmlns:m="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo">
   <token>%1</token>
   <m:smp>
    <m:CNPJEmbarcador>11222333000181</m:CNPJEmbarcador>
    <m:CNPJTransportadora>44555666000199</m:CNPJTransportadora>
    <m:DataInicioViagem>2026-03-05T07:30:00</m:DataInicioViagem>
    <m:IdTipoOperacao>3</m:IdTipoOperacao>
    <m:Motoristas>
     <m:MotoristaModeloIntegracao>
      <m:IdTipoDocumento>1</m:IdTipoDocumento>
      <m:IdTipoMotorista>1</m:IdTipoMotorista>
      <m:Nome>JOÃO DA SILVA</m:Nome>
      <m:NumeroDocumento>12345678909</m:NumeroDocumento>
     </m:MotoristaModeloIntegracao>
    </m:Motoristas>
    <m:Observacao>Carga &lt;resfriada&gt; &amp; "frágil"</m:Observacao>
    <m:Pontos>
     <m:SMPPontoModeloIntegracao>
      <m:Apelido>FRIGORIFICO KAVRO</m:Apelido>
      <m:CEP>89801000</m:CEP>
      <m:Cidade>CHAPECO</m:Cidade>
      <m:Endereco>RUA DAS INDUSTRIAS,100</m:Endereco>
      <m:Estado>SC</m:Estado>
      <m:IdTipoPontoSMP>1</m:IdTipoPontoSMP>
      <m:Identificador>1 - FRIGORIFICO KAVRO</m:Identificador>
      <m:Pais>BR</m:Pais>
      <m:TempoPermanencia>1</m:TempoPermanencia>
     </m:SMPPontoModeloIntegracao>
     <m:SMPPontoModeloIntegracao>
      <m:Apelido>MERCADO CENTRAL</m:Apelido>
      <m:CEP>89820000</m:CEP>
      <m:Cargas>
       <m:SMPPontoCargaModeloIntegracao>
        <m:Projeto>DEMAIS PERCURSOS</m:Projeto>
        <m:TipoCarga>DIVERSOS</m:TipoCarga>
        <m:ValorCarga>1234.5</m:ValorCarga>
       </m:SMPPontoCargaModeloIntegracao>
      </m:Cargas>
      <m:Cidade>XANXERE</m:Cidade>
      <m:Endereco>AV BRASIL,2000</m:Endereco>
      <m:Estado>SC</m:Estado>
      <m:IdTipoPontoSMP>2</m:IdTipoPontoSMP>
      <m:Identificador>5001 - MERCADO CENTRAL</m:Identificador>
      <m:Pais>BR</m:Pais>
      <m:TempoPermanencia>1</m:TempoPermanencia>
     </m:SMPPontoModeloIntegracao>
    </m:Pontos>
    <m:Veiculos>
     <m:VeiculoModeloIntegracao>
      <m:Autonomo>true</m:Autonomo>
      <m:EmitenteCNPJ>44555666000199</m:EmitenteCNPJ>
      <m:IdPerfil>1</m:IdPerfil>
      <m:IdTipoClassificacao>1</m:IdTipoClassificacao>
      <m:IdTipoFaturamento>2</m:IdTipoFaturamento>
      <m:Placa>ABC1D23</m:Placa>
      <m:Rastreadores>
       <m:RastreadorModeloIntegracao>
        <m:EmitenteCNPJ>44555666000199</m:EmitenteCNPJ>
        <m:IdFabricante>12</m:IdFabricante>
        <m:IdTipoComunicacao>255</m:IdTipoComunicacao>
        <m:Numero>RST-998877</m:Numero>
       </m:RastreadorModeloIntegracao>
      </m:Rastreadores>
      <m:TipoVeiculo>CAVALO MECANICO</m:TipoVeiculo>
     </m:VeiculoModeloIntegracao>
     <m:VeiculoModeloIntegracao>
      <m:Autonomo>true</m:Autonomo>
      <m:EmitenteCNPJ>44555666000199</m:EmitenteCNPJ>
      <m:IdPerfil>1</m:IdPerfil>
      <m:IdTipoClassificacao>2</m:IdTipoClassificacao>
      <m:IdTipoFaturamento>2</m:IdTipoFaturamento>
      <m:Placa>CAR0001</m:Placa>
      <m:TipoVeiculo>CAVALO MECANICO</m:TipoVeiculo>
     </m:VeiculoModeloIntegracao>
     <m:VeiculoModeloIntegracao>
      <m:Autonomo>true</m:Autonomo>
      <m:EmitenteCNPJ>44555666000199</m:EmitenteCNPJ>
      <m:IdPerfil>1</m:IdPerfil>
      <m:IdTipoClassificacao>2</m:IdTipoClassificacao>
      <m:IdTipoFaturamento>2</m:IdTipoFaturamento>
      <m:Placa>CAR0002</m:Placa>
      <m:TipoVeiculo>CAVALO MECANICO</m:TipoVeiculo>
     </m:VeiculoModeloIntegracao>
    </m:Veiculos>
   </m:smp>
  </InsereSMP>
 </soap:Body>
</soap:Envelope>
)")
        .arg(token)
        .toUtf8();
}

// Gives each test its own fake server and its own list of kept copies, since the test framework
// builds a new fixture object per test. The usual path is to register a reply, get the API over
// cliente() and endereco(), make the call, then compare what the server received with what the
// hook kept.
class ApisulSmpEnvio : public ::testing::Test {
protected:
    // The client starts with an empty URL because GetISMP points it at the service. Its hook
    // captures this, so the client must not outlive the fixture; the tests hold it in locals,
    // which end first.
    std::shared_ptr<SoapClient> cliente() {
        auto c = std::make_shared<SoapClient>(QUrl(), 5000);
        // Stores the operation name with the envelope handed to the hook, so a test can see what
        // would be kept even if nothing reached the server.
        c->setBeforeExecute([this](const QString& operacao, const QByteArray& copia) {
            copias.append({operacao, copia});
        });
        return c;
    }
    // Joins the running server's base address and the service path, so requests arrive on the same
    // route the replies are registered under.
    QString endereco() const { return QString::fromStdString(servidor.base() + kCaminho); }

    ServidorFalso servidor;
    // Grows by one entry per hook call, in call order. Clearing the server does not clear this
    // list.
    QList<QPair<QString, QByteArray>> copias;
};

}  // namespace

TEST_F(ApisulSmpEnvio, TheSmpOfALoadListGoesAsWrittenByHandAndItsCopyHidesTheToken) {
    // The reply has to be registered before the call, because the call waits for its answer.
    servidor.responde("POST", kCaminho, aceita("InsereSMP", "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno"));
    const SMPModeloIntegracao smp = smpDoRomaneio();
    const auto api = GetISMP(false, endereco(), cliente());
    const auto retorno = api->InsereSMP(kToken, &smp);
    ASSERT_TRUE(retorno);
    // TransacaoOk is optional, so comparing it with true fails both for false and for a reply in
    // which it was not read.
    EXPECT_EQ(retorno->TransacaoOk, true);

    const auto recebidas = servidor.recebidas();
    // Proves a single request was sent, and stops the test before index 0 is read if there was
    // none.
    ASSERT_EQ(recebidas.size(), 1u);
    const auto& r = recebidas[0];
    EXPECT_EQ(r.caminho, kCaminho);
    // The double quotes are part of the SOAPAction header's value. Header names are looked up in
    // lower case.
    EXPECT_EQ(r.cabecalhos.at("soapaction"), "\"http://tempuri.org/ISMP/InsereSMP\"");
    EXPECT_EQ(r.cabecalhos.at("content-type"), "text/xml; charset=utf-8");
    const QByteArray corpo = QByteArray::fromStdString(r.corpo);
    // Checked on the raw bytes because the hand-written envelope declares utf-8 in lower case, so
    // the canonical comparison below does not pin this spelling.
    EXPECT_TRUE(corpo.startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)")) << r.corpo.substr(0, 60);
    EXPECT_EQ(xmlCanonico(corpo), xmlCanonico(envelopeEsperado(QString::number(kToken))));

    // The hook saw the same request before it went, the token masked and nowhere else.
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(copias[0].first, "InsereSMP");
    EXPECT_EQ(xmlCanonico(copias[0].second), xmlCanonico(envelopeEsperado("***")));
    // A search of the raw bytes catches the token's digits anywhere in the copy, not just in the
    // token element.
    EXPECT_FALSE(copias[0].second.contains(QByteArray::number(kToken)));
}

// Runs one table row per operation against the same client and compares the full content of the
// SOAP Body. Requests mostly use default-built models, which serialise to an empty element, so
// each row shows the parameter's name and namespace without field noise.
TEST_F(ApisulSmpEnvio, EveryOperationHasItsWrapperParametersActionAndResult) {
    const std::string modelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";
    const std::string chamada = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Chamada";
    const std::string retorno = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno";
    const std::string negocio = "http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.Retorno";
    const std::string preSmp = "http://schemas.datacontract.org/2004/07/ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP";
    const std::string tempuri = "http://tempuri.org/";
    // One row: the operation's name, the namespace its result is read from, the expected parameter
    // lines and the call itself.
    struct Caso {
        std::string operacao;
        std::string nsResultado;
        QStringList parametros;  // the operation element's children after the token
        std::function<bool(ISMP&)> chama;  // the reply's TransacaoOk
    };
    // Two default points must appear as two empty elements, which shows the list keeps duplicates.
    // The vector is captured by reference in a row below, so it has to live as long as the table.
    const SMPPontoModeloIntegracao ponto;
    const std::vector<SMPPontoModeloIntegracao> pontos{ponto, ponto};
    // These prefixes follow the line format of linhasXml: an element is written as
    // {namespace}name, indented two spaces per level, and a text value stands in quotes on its own
    // line one level deeper.
    const QString m = QString::fromStdString("{" + modelo + "}");
    const QString c = QString::fromStdString("{" + chamada + "}");
    // A null pointer is still sent, as an element marked nil. The CancelaSMP row expects this
    // suffix, while rows that pass a default object expect the element without it.
    const QString nil = QStringLiteral(" {http://www.w3.org/2001/XMLSchema-instance}nil=true");
    // The idSMP in the InserePontoSMP row is 2^53 + 1, which a double cannot hold: a detour
    // through floating point would send 9007199254740992 and fail. BuscaListaSMP has no parameters
    // besides the token, and InserePreSMP has namespaces of its own for both parameter and result.
    const QList<Caso> casos = {
        {"InsereSMP", retorno, {"  " + m + "smp"},
         [](ISMP& a) { SMPModeloIntegracao s; return *a.InsereSMP(kToken, &s)->TransacaoOk; }},
        {"BuscaSMP", retorno, {"  " + c + "buscaSMPModeloIntegracao"},
         [](ISMP& a) { BuscaSMPModeloIntegracao b; return *a.BuscaSMP(kToken, &b)->TransacaoOk; }},
        {"BuscaListaSMP", retorno, {}, [](ISMP& a) { return *a.BuscaListaSMP(kToken)->TransacaoOk; }},
        {"CancelaSMP", retorno, {"  " + c + "cancelaSMPModeloIntegracao" + nil},
         [](ISMP& a) { return *a.CancelaSMP(kToken, nullptr)->TransacaoOk; }},
        {"InserePontoSMP", retorno,
         {"  " + m + "listPontoSMP", "    " + m + "SMPPontoModeloIntegracao", "    " + m + "SMPPontoModeloIntegracao",
          "  {http://tempuri.org/}idSMP", "    \"9007199254740993\""},
         [&](ISMP& a) { return *a.InserePontoSMP(kToken, &pontos, 9007199254740993LL)->TransacaoOk; }},
        {"FinalizaSMP", retorno, {"  " + c + "finalizaSMPModeloIntegracao"},
         [](ISMP& a) { FinalizaSMPModeloIntegracao f; return *a.FinalizaSMP(kToken, &f)->TransacaoOk; }},
        {"BuscaTiposCarga", retorno, {"  " + c + "buscaTiposCargaModeloIntegracao"},
         [](ISMP& a) { BuscaTiposCargaModeloIntegracao b; return *a.BuscaTiposCarga(kToken, &b)->TransacaoOk; }},
        {"BuscaTipoCarga", retorno, {"  " + c + "buscaTipoCargaModeloIntegracao"},
         [](ISMP& a) { BuscaTipoCargaModeloIntegracao b; return *a.BuscaTipoCarga(kToken, &b)->TransacaoOk; }},
        {"BuscaSMPPlanoViagem", retorno, {"  " + c + "buscaSMPPlanoViagem"},
         [](ISMP& a) { BuscaSMPPlanoViagemModeloIntegracao b; return *a.BuscaSMPPlanoViagem(kToken, &b)->TransacaoOk; }},
        {"AtualizaPreSMPCarregamento", retorno, {"  " + m + "preSMPModeloIntegracao"},
         [](ISMP& a) { PreSMPCarregamentoModeloIntegracao p; return *a.AtualizaPreSMPCarregamento(kToken, &p)->TransacaoOk; }},
        {"ReprogramaSMP", retorno, {"  " + m + "reprogramacaoModeloIntegracao"},
         [](ISMP& a) { ReprogramaSMPModeloIntegracao r; return *a.ReprogramaSMP(kToken, &r)->TransacaoOk; }},
        {"InserePreSMP", negocio, {"  " + QString::fromStdString("{" + preSmp + "}") + "preSMP"},
         [](ISMP& a) { PreSMPModeloIntegracao p; return *a.InserePreSMP(kToken, &p)->TransacaoOk; }},
    };
    // Guards the coverage of the table: dropping or adding a row fails here until the count is
    // changed with it.
    ASSERT_EQ(casos.size(), 12);
    const auto api = GetISMP(false, endereco(), cliente());
    for (const Caso& caso : casos) {
        // Without this the second row would find two recorded requests and fail the size check.
        // The row's own reply is registered after the clearing.
        servidor.limpa();
        servidor.responde("POST", kCaminho, aceita(caso.operacao, caso.nsResultado));
        EXPECT_TRUE(caso.chama(*api)) << caso.operacao;
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u) << caso.operacao;
        EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"http://tempuri.org/ISMP/" + caso.operacao + "\"");
        // The Body's content: the operation in the service's namespace, the token first.
        QStringList corpo = linhasXml(QByteArray::fromStdString(recebidas[0].corpo)).mid(2);
        // mid(2) above dropped the Envelope and Body lines; this removes the four spaces of those
        // two levels. The token line, for example, goes from six leading spaces to two, and the
        // operation's own line to none, which is the indentation the table uses.
        for (QString& linha : corpo) linha = linha.mid(4);
        const QString op = QString::fromStdString(caso.operacao);
        const QStringList esperado = QStringList{"{http://tempuri.org/}" + op, "  {http://tempuri.org/}token",
                                                 "    \"" + QString::number(kToken) + "\""} +
                                     caso.parametros;
        // Joining the lines compares order and number as well as content, so an extra, missing or
        // swapped parameter fails.
        EXPECT_EQ(corpo.join('\n').toStdString(), esperado.join('\n').toStdString()) << caso.operacao;
    }
    // The same reply to another operation is not taken for this one's.
    servidor.limpa();
    // A well-formed, accepting reply, but wrapped as BuscaSMPResponse, is set up for a CancelaSMP
    // call. The client must reject it by its wrapper's name, although TransacaoOk is true.
    servidor.responde("POST", kCaminho, aceita("BuscaSMP", retorno));
    try {
        api->CancelaSMP(kToken, nullptr);
        // Reached only if the call did not throw. ADD_FAILURE records the failure without
        // throwing, so the catch below is not entered.
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Malformed);
        EXPECT_TRUE(e.message().contains("não é a resposta de CancelaSMP")) << e.message().toStdString();
    }
}

// Walks through the address sources in turn: none, the environment variable, the caller's
// argument, then the configuration file. The steps share process-wide environment variables, so
// their order matters.
TEST_F(ApisulSmpEnvio, TheGetterTakesTheServiceAddressFromTheSettingOrTheCaller) {
    // The directory is deleted when this object goes out of scope, so it must stay alive until the
    // last read of the file setting.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Points the configuration lookup at an empty directory before the first GetISMP, so a setting
    // on the developer's machine cannot answer in its place.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qunsetenv("KAVRO_APISUL_URL");
    // No setting: no built-in host to fall back on.
    try {
        // The failure is expected from the getter itself, before any operation is called, and its
        // message must name the variable to set.
        GetISMP();
        ADD_FAILURE() << "sem endereço";
    } catch (const kavro::AppError& e) {
        EXPECT_TRUE(e.message().contains("KAVRO_APISUL_URL")) << e.message().toStdString();
    }

    // Its own client: the setting's scheme and host, the service's path.
    qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
    servidor.responde("POST", kCaminho, aceita("BuscaListaSMP", "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno"), true);
    // With no client passed, the getter makes one. The request arriving at kCaminho shows that the
    // path was appended, since the variable holds only the server's base address.
    EXPECT_TRUE(*GetISMP()->BuscaListaSMP(kToken)->TransacaoOk);
    ASSERT_EQ(servidor.recebidas().size(), 1u);
    EXPECT_EQ(servidor.recebidas()[0].caminho, kCaminho);

    // A given client is pointed at the address; through the description it is the same endpoint.
    const auto dado = std::make_shared<SoapClient>(QUrl("http://outro.invalid/x"), 5000);
    // The returned API is dropped because only the effect on the shared client matters: its first
    // address, on another host, must be replaced. The empty QString means no address from the
    // caller, so the variable still applies.
    GetISMP(false, QString(), dado);
    EXPECT_EQ(dado->endpoint().toString().toStdString(), servidor.base() + kCaminho);
    GetISMP(true, QString(), dado);
    EXPECT_EQ(dado->endpoint().toString().toStdString(), servidor.base() + kCaminho);
    // The caller's address wins although the variable is still set, and the ?singleWsdl query is
    // removed to get the endpoint. No operation is called, so nothing needs to listen on that
    // port.
    GetISMP(true, "http://127.0.0.1:1/ApisulLog.Integracao.SMP.svc?singleWsdl", dado);
    EXPECT_EQ(dado->endpoint().toString(), "http://127.0.0.1:1/ApisulLog.Integracao.SMP.svc");
    // The file setting serves when the variable is not set.
    qunsetenv("KAVRO_APISUL_URL");
    // The variable was removed just above because the file is consulted only without it. The file
    // is named apisul_url and sits in the kavro folder of the configuration directory.
    ASSERT_TRUE(QDir(config.path()).mkpath("kavro"));
    QFile arquivo(config.path() + "/kavro/apisul_url");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The line break at the end must not become part of the address: the expected endpoint has the
    // service path directly after port 8443.
    arquivo.write("https://apisul.exemplo.invalid:8443\n");
    arquivo.close();
    // The file has to be closed first, so that the buffered text is on disk when the getter reads
    // it.
    GetISMP(false, QString(), dado);
    EXPECT_EQ(dado->endpoint().toString(), "https://apisul.exemplo.invalid:8443/ApisulLog.Integracao.SMP.svc");
    // The variable belongs to the whole process, so later tests would otherwise look for settings
    // in a directory that is deleted when this test ends.
    qunsetenv("XDG_CONFIG_HOME");
}

// Each row spoils one field of a good SMP. The client must refuse it while building the request,
// earlier than both the hook and the network.
TEST_F(ApisulSmpEnvio, AValueThatCannotBeSentStopsTheCallBeforeAnyRequest) {
    struct Caso {
        const char* nome;
        // Changes a single field of the complete SMP; campo is the name the error message must
        // then mention.
        std::function<void(SMPModeloIntegracao&)> estraga;
        QString campo;
    };
    // U+0001 and U+FFFF are not allowed in XML 1.0, not even escaped. 30 February makes an invalid
    // QDateTime, while the year 10000 is valid for Qt but needs five digits. The last row spoils
    // the customer's Cidade, showing that the check reaches into lists and names the inner field.
    const QList<Caso> casos = {
        {"control character", [](SMPModeloIntegracao& s) { s.Observacao = QString("a") + QChar(0x01); }, "Observacao"},
        {"invalid date", [](SMPModeloIntegracao& s) { s.DataInicioViagem = QDateTime(QDate(2026, 2, 30), QTime(1, 0)); },
         "DataInicioViagem"},
        {"year past 9999", [](SMPModeloIntegracao& s) { s.DataInicioViagem = QDateTime(QDate(10000, 1, 1), QTime(0, 0)); },
         "DataInicioViagem"},
        {"nested text", [](SMPModeloIntegracao& s) { (*s.Pontos)[1].Cidade = QString(QChar(0xFFFF)); }, "Cidade"},
    };
    const auto api = GetISMP(false, endereco(), cliente());
    for (const Caso& c : casos) {
        // Built anew for each row, so one row's damage does not carry over and hide whether the
        // next one is detected.
        SMPModeloIntegracao smp = smpDoRomaneio();
        c.estraga(smp);
        try {
            api->InsereSMP(kToken, &smp);
            ADD_FAILURE() << c.nome;
        } catch (const SoapError& e) {
            // Kind::Request separates a request that could not be built from a bad reply, which
            // the wrapper test above sees as Malformed.
            EXPECT_EQ(e.kind(), SoapError::Kind::Request) << c.nome;
            EXPECT_TRUE(e.message().contains(c.campo)) << c.nome << ": " << e.message().toStdString();
        }
    }
    // Checked once after the loop, so a request sent by any row would show here. The empty copy
    // list also proves the hook did not run for a refused SMP.
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_TRUE(copias.isEmpty());
}
