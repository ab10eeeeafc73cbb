// The ApisulLog risk-management request (SMP) of a load list: the request built from the
// database against a hand-written envelope, the copy kept with its token masked, every reply and
// failure of the send, the look-up and the cancel with their lines, the load list's SMP and the
// integration-log rows.
#include "monitoring/apisul/FixtureApisul.h"
#include "monitoring/apisul/OperacoesApisulViagem.h"
#include "platform/Errors.h"
#include "platform/TextoResposta.h"

#include <QElapsedTimer>

namespace kavro::test::monitoramento {
namespace {

using kavro::test::linhasXml;
using kavro::test::xmlCanonico;
using monitoring::buscaApisul;
using monitoring::cancelaApisul;
using monitoring::enviaApisul;

QString azul() { return monitoring::corAzul().name(); }

// What a row says, as compared here.
struct LinhaApisul {
    QString identificador;
    QString situacao;
    int resolve = 1;
    bool operator==(const LinhaApisul&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LinhaApisul& l) {
    return os << "{" << l.identificador.toStdString() << ", " << l.situacao.toStdString() << ", " << l.resolve << "}";
}

const QString kConcluida = "Integração Concluida";
const QString kCliente = "Integração Pendente (Cliente)";
const QString kServidor = "Integração Pendente (Servidor)";

// The InsereSMP request the service must receive for load list 520, written by hand.
QByteArray envelopeEsperado(const QString& token) {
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
      <m:Identificador>4 - FRIGORIFICO KAVRO</m:Identificador>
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
        <m:ValorCarga>0</m:ValorCarga>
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
     <m:SMPPontoModeloIntegracao>
      <m:Apelido>ACOUGUE SAO JOAO &amp; CORACOES</m:Apelido>
      <m:CEP>89900000</m:CEP>
      <m:Cargas>
       <m:SMPPontoCargaModeloIntegracao>
        <m:Projeto>DEMAIS PERCURSOS</m:Projeto>
        <m:TipoCarga>DIVERSOS</m:TipoCarga>
        <m:ValorCarga>1234.56</m:ValorCarga>
       </m:SMPPontoCargaModeloIntegracao>
      </m:Cargas>
      <m:Cidade>SÃO MIGUEL DO OESTE DISTRITO D</m:Cidade>
      <m:Endereco>AVENIDA PRESIDENTE GETÚLIO DORNELLES VARGAS N,1234</m:Endereco>
      <m:Estado>SC</m:Estado>
      <m:IdTipoPontoSMP>2</m:IdTipoPontoSMP>
      <m:Identificador>5002 - ACOUGUE SAO JOAO &amp; CORACOES</m:Identificador>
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

class ApisulViagem : public FixtureApisul {
protected:
    std::vector<LinhaApisul> linhasLog() {
        std::vector<LinhaApisul> r;
        for (const LogGravado& l : logs()) r.push_back({l.identificador, l.situacao, l.resolve});
        return r;
    }
    // The body of the only request the fake received.
    QByteArray corpoUnico() const {
        const auto recebidas = servidor.recebidas();
        if (recebidas.size() != 1u) {
            ADD_FAILURE() << recebidas.size() << " requisições";
            return {};
        }
        return QByteArray::fromStdString(recebidas[0].corpo);
    }
    // A new screen on load list 520, whose SMP is `smp` (0: none) numbered `numero`.
    void abreRomaneio520(int smp, const QVariant& numero) {
        defineSmp(smp, numero);
        tela = novaTela(4, 7);
        tela->vSequencialRomaneio = 520;
    }
    // A look-up or cancel of SMP 7 "4567/2026" from a clean fake and log, the service answering
    // `resposta`; whether it ended in the silent abort.
    template <typename Operacao>
    bool executaNoSmp7(Operacao operacao, const simulator::RespostaRoteirizada& resposta) {
        servidor.limpa();
        apagaLogs();
        abreRomaneio520(7, "4567/2026");
        respondeSmp(resposta);
        try {
            operacao(*tela);
        } catch (const SilentAbort&) {
            return true;
        }
        return false;
    }
};

TEST_F(ApisulViagem, OEnvioLevaOSmpDoRomaneioComoEscritoAMaoEGuardaNumeroEAno) {
    respondeSmp(respostaSmp("InsereSMP", "<b:MensagensAviso>" + mensagemSmp(2, "Rastreador sem sinal") +
                                             "</b:MensagensAviso><b:MensagensSucesso>" + mensagemSmp(1, "SMP gerada") +
                                             "</b:MensagensSucesso><b:TransacaoOk>true</b:TransacaoOk>"
                                             "<a:AnoSMP>2026</a:AnoSMP><a:IdSMP>99</a:IdSMP><a:NumeroSMP>4567</a:NumeroSMP>"));
    enviaApisul(*tela);

    EXPECT_EQ(acoes(), (std::vector<std::string>{"\"http://tempuri.org/ISMP/InsereSMP\""}));
    EXPECT_EQ(xmlCanonico(corpoUnico()), xmlCanonico(envelopeEsperado(kTokenApisul)));
    // The copy kept for the log is the same request with the token masked.
    EXPECT_EQ(xmlCanonico(copiaRequisicao().toUtf8()), xmlCanonico(envelopeEsperado("***")));

    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Romaneio:520", preto(), false},
                                                     {"Código: 1 - SMP gerada", verde(), true},
                                                     {"Código: 2 - Rastreador sem sinal", azul(), true},
                                                     {"SMP Inserido", verde(), true}}));
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
    const auto registros = logs();
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0].idRecurso, 71);
    EXPECT_EQ(registros[0].identificador, "InsereSMP INCLUSÃO");
    EXPECT_EQ(registros[0].situacao, kConcluida);
    EXPECT_EQ(registros[0].chave, "520");
    EXPECT_EQ(registros[0].jsonEnvio, copiaRequisicao());
    EXPECT_EQ(registros[0].jsonRetorno, tela->memoRetorno->toPlainText());
    EXPECT_TRUE(registros[0].jsonRetorno.contains("SMP Inserido"));
    tokenNuncaVisivel();
}

// Every outcome of the send: the lines after "Enviando Romaneio:520", the load list's SMP and the
// one row written. A failed call gives one "Erro: " line and one row, nothing more.
TEST_F(ApisulViagem, CadaDesfechoDoEnvioTemSuasLinhasSeuRegistroESeuSmp) {
    struct Caso {
        const char* nome;
        simulator::RespostaRoteirizada resposta;
        std::vector<LinhaTela> linhas;  // after the progress line; an empty text: any "Erro: " line
        SmpGravado smp;
        LinhaApisul registro;
        int tempoLimiteMs = 0;
    };
    const std::vector<Caso> casos = {
        {"aceito sem mensagens, com número",
         respostaSmp("InsereSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:AnoSMP>2026</a:AnoSMP><a:NumeroSMP>88</a:NumeroSMP>"),
         {{"SMP Inserido", verde(), true}},
         {7, "88/2026"},
         {"InsereSMP INCLUSÃO", kConcluida, 0}},
        // Accepted without the SMP's number: nothing to look up or cancel later, so the send failed.
        {"aceito sem número",
         respostaSmp("InsereSMP", "<b:MensagensSucesso>" + mensagemSmp(1, "ok") + "</b:MensagensSucesso>"
                                  "<b:TransacaoOk>true</b:TransacaoOk>"),
         {{"", vermelho(), true}},
         {0, "<null>"},
         {"InsereSMP INCLUSÃO", kServidor, 1}},
        {"recusado",
         respostaSmp("InsereSMP", "<b:MensagensErro>" + mensagemSmp(10, "Placa inválida") +
                                      mensagemSmp(11, "Motorista bloqueado") +
                                      "</b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk>"),
         {{"Código: 10 - Mensagem: Placa inválida", vermelho(), true},
          {"Código: 11 - Mensagem: Motorista bloqueado", vermelho(), true}},
         {0, "<null>"},
         {"InsereSMP INCLUSÃO", kCliente, 1}},
        {"resposta sem TransacaoOk", respostaSmp("InsereSMP", "<a:NumeroSMP>5</a:NumeroSMP>"), {}, {0, "<null>"},
         {"InsereSMP INCLUSÃO", kCliente, 1}},
        {"falha SOAP", falhaSoap("Token inválido para o embarcador"),
         {{"Erro: Token inválido para o embarcador", vermelho(), true}},
         {0, "<null>"},
         {"InsereSMP INCLUSÃO", kServidor, 1}},
        {"HTTP 500 sem falha SOAP", [] {
             simulator::RespostaRoteirizada r;
             r.status = 500;
             r.corpo = "erro interno";
             r.tipoConteudo = "text/plain";
             return r;
         }(),
         {{"", vermelho(), true}}, {0, "<null>"}, {"InsereSMP INCLUSÃO", kServidor, 1}},
        {"resposta atrasada além do tempo limite",
         respostaSmp("InsereSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:NumeroSMP>1</a:NumeroSMP>", 200, 1500),
         {{"", vermelho(), true}}, {0, "<null>"}, {"InsereSMP INCLUSÃO", kServidor, 1}, 300},
        {"XML malformado", [] {
             simulator::RespostaRoteirizada r;
             r.tipoConteudo = "text/xml";
             r.corpo = "<s:Envelope><s:Body><InsereSMPResponse>";
             return r;
         }(),
         {{"", vermelho(), true}}, {0, "<null>"}, {"InsereSMP INCLUSÃO", kServidor, 1}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        servidor.limpa();
        apagaLogs();
        abreRomaneio520(0, QVariant());
        if (caso.tempoLimiteMs) monitoring::defineTempoLimiteMs(caso.tempoLimiteMs);
        respondeSmp(caso.resposta);
        enviaApisul(*tela);
        monitoring::defineTempoLimiteMs(10000);

        EXPECT_EQ(servidor.recebidas().size(), 1u);
        std::vector<LinhaTela> vistas = linhas(*tela);
        ASSERT_FALSE(vistas.empty());
        EXPECT_EQ(vistas.front(), (LinhaTela{"Enviando Romaneio:520", preto(), false}));
        vistas.erase(vistas.begin());
        ASSERT_EQ(vistas.size(), caso.linhas.size());
        for (size_t i = 0; i < vistas.size(); ++i) {
            if (caso.linhas[i].texto.isEmpty()) {
                EXPECT_TRUE(vistas[i].texto.startsWith("Erro: ")) << vistas[i];
                EXPECT_GT(vistas[i].texto.size(), 6) << vistas[i];
                EXPECT_EQ(vistas[i].cor, vermelho());
            } else {
                EXPECT_EQ(vistas[i], caso.linhas[i]);
            }
        }
        EXPECT_EQ(smpGravado(), caso.smp);
        EXPECT_EQ(linhasLog(), (std::vector<LinhaApisul>{caso.registro}));
        const auto registros = logs();
        ASSERT_EQ(registros.size(), 1u);
        // The request copy goes with every row; a failed call's row carries its own error text.
        EXPECT_EQ(xmlCanonico(registros[0].jsonEnvio.toUtf8()), xmlCanonico(envelopeEsperado("***")));
        if (caso.registro.situacao == kServidor) EXPECT_EQ(registros[0].jsonRetorno, vistas.back().texto);
        else EXPECT_EQ(registros[0].jsonRetorno, tela->memoRetorno->toPlainText());
        tokenNuncaVisivel();
    }
}

// An accepted send whose SMP number or year is no id (missing, nil, empty, "null", an element,
// zero or below, past its type, a control character): nothing is kept on the load list, no green
// line, one red line naming the field and one pending row.
TEST_F(ApisulViagem, SmpAceitoSemIdentificadorNaoEGuardado) {
    const std::string ok = "<b:TransacaoOk>true</b:TransacaoOk>";
    const std::string ano = "<a:AnoSMP>2026</a:AnoSMP>";
    const std::string numero = "<a:NumeroSMP>88</a:NumeroSMP>";
    const std::vector<std::tuple<const char*, std::string, QString>> casos = {
        {"sem_numero", ok + ano, "NumeroSMP"},
        {"numero_nulo", ok + ano + R"(<a:NumeroSMP i:nil="true"/>)", "NumeroSMP"},
        {"numero_vazio", ok + ano + "<a:NumeroSMP></a:NumeroSMP>", "NumeroSMP"},
        {"numero_texto_null", ok + ano + "<a:NumeroSMP>null</a:NumeroSMP>", "NumeroSMP"},
        {"numero_elemento", ok + ano + "<a:NumeroSMP><a:Valor>88</a:Valor></a:NumeroSMP>", "NumeroSMP"},
        {"numero_zero", ok + ano + "<a:NumeroSMP>0</a:NumeroSMP>", "NumeroSMP"},
        {"numero_negativo", ok + ano + "<a:NumeroSMP>-88</a:NumeroSMP>", "NumeroSMP"},
        {"numero_grande", ok + ano + "<a:NumeroSMP>99999999999</a:NumeroSMP>", "NumeroSMP"},
        // Refused by the XML reader itself: its line need not name the field.
        {"numero_com_controle", ok + ano + "<a:NumeroSMP>8&#x1B;8</a:NumeroSMP>", ""},
        {"sem_ano", ok + numero, "AnoSMP"},
        {"ano_nulo", ok + R"(<a:AnoSMP i:nil="true"/>)" + numero, "AnoSMP"},
        {"ano_zero", ok + "<a:AnoSMP>0</a:AnoSMP>" + numero, "AnoSMP"},
    };
    for (const auto& [nome, conteudo, campo] : casos) {
        SCOPED_TRACE(nome);
        servidor.limpa();
        apagaLogs();
        abreRomaneio520(0, QVariant());
        respondeSmp(respostaSmp("InsereSMP", "<b:MensagensSucesso>" + mensagemSmp(1, "SMP gerada") +
                                                 "</b:MensagensSucesso>" + conteudo));
        enviaApisul(*tela);

        EXPECT_EQ(smpGravado(), (SmpGravado{0, "<null>"}));
        const std::vector<LinhaTela> vistas = linhas(*tela);
        EXPECT_EQ(vistas.size(), 2u);
        if (vistas.size() != 2u) continue;  // the next cases are still judged
        EXPECT_EQ(vistas[1].cor, vermelho());
        EXPECT_TRUE(vistas[1].texto.startsWith("Erro: ")) << vistas[1];
        if (!campo.isEmpty()) EXPECT_TRUE(vistas[1].texto.contains(campo)) << vistas[1];
        EXPECT_FALSE(platform::temControle(vistas[1].texto)) << vistas[1];
        EXPECT_EQ(linhasLog(), (std::vector<LinhaApisul>{{"InsereSMP INCLUSÃO", kServidor, 1}}));
        tokenNuncaVisivel();
    }
}

// A load list holding an SMP text is not sent again, also when the text has no "/".
TEST_F(ApisulViagem, RomaneioComSmpNaoEReenviado) {
    for (const QString smp : {"4567/2026", "4567"}) {
        SCOPED_TRACE(smp.toStdString());
        abreRomaneio520(7, smp);
        enviaApisul(*tela);
        EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Romaneio já possui SMP", verde(), true}}));
        EXPECT_TRUE(servidor.recebidas().empty());
        EXPECT_TRUE(logs().empty());
        EXPECT_EQ(smpGravado(), (SmpGravado{7, smp}));
    }
}

// Without plates and without a driver the SMP leaves both lists out rather than sending them
// empty.
TEST_F(ApisulViagem, SemPlacasNemMotoristaAsListasFicamDeFora) {
    asOwner("UPDATE kavro_ven.romaneio SET placa_veiculo = ' - ', placa_carreta = NULL, placa_carreta2 = '', "
            "codigo_motorista = NULL WHERE sequencial_romaneio = 520");
    respondeSmp(respostaSmp("InsereSMP", "<b:TransacaoOk>true</b:TransacaoOk>"));
    enviaApisul(*tela);
    const QStringList corpo = linhasXml(corpoUnico());
    const QString m = "{" + QString::fromStdString(kNsModelo) + "}";
    EXPECT_TRUE(corpo.contains("        " + m + "Pontos"));
    EXPECT_FALSE(corpo.join('\n').contains(m + "Veiculos"));
    EXPECT_FALSE(corpo.join('\n').contains(m + "Motoristas"));
}

// A value the request cannot take stops the send before anything goes: the guard's line and a
// 500 row carrying the previous request copy (none yet).
TEST_F(ApisulViagem, ValorForaDaFaixaParaOEnvioAntesDeQualquerRequisicao) {
    asOwner("UPDATE kavro_fro.equipamento SET id_tipo_comunicacao = 300 WHERE codigo_equipamento = 661");
    tela->mmRequest->setPlainText("<envelope anterior/>");
    enviaApisul(*tela);
    EXPECT_TRUE(servidor.recebidas().empty());
    const auto vistas = linhas(*tela);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(vistas[1].texto.startsWith("Erro: ")) << vistas[1];
    EXPECT_TRUE(vistas[1].texto.contains("IdTipoComunicacao")) << vistas[1];
    EXPECT_EQ(vistas[1].cor, vermelho());
    const auto registros = logs();
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0].identificador, "InsereSMP INCLUSÃO");
    EXPECT_EQ(registros[0].situacao, kServidor);
    EXPECT_EQ(registros[0].jsonEnvio, "<envelope anterior/>");
    EXPECT_EQ(smpGravado(), (SmpGravado{0, "<null>"}));
}

// A token that is not a whole number stops every handler before any request, with a message
// that does not repeat it: the send through its guard (red line, 500 row), the look-up and the
// cancel by raising to the button.
TEST_F(ApisulViagem, TokenQueNaoEInteiroParaSemRepetiLo) {
    const QString tokenRuim = registerSecret("token inválido do serviço de SMP", "ab12-SEGREDO-77");
    asOwner("SET log_statement = 'none'");
    asOwner("UPDATE kavro_mat.integracao_api SET token = " + literalSql(tokenRuim) + " WHERE id_integracao_api = 7");
    asOwner("RESET log_statement");

    enviaApisul(*tela);
    auto vistas = linhas(*tela);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(vistas[1].texto.startsWith("Erro: O token do serviço")) << vistas[1];
    EXPECT_EQ(linhasLog(), (std::vector<LinhaApisul>{{"InsereSMP INCLUSÃO", kServidor, 1}}));

    defineSmp(7, "4567/2026");
    for (auto handler : {&buscaApisul, &cancelaApisul}) {
        try {
            handler(*tela);
            ADD_FAILURE() << "aceitou o token";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith("O token do serviço")) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(tokenRuim));
        }
    }
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(logs().size(), 1u);
    for (const QString& t : textosVisiveis(*tela)) EXPECT_FALSE(t.contains(tokenRuim)) << t.toStdString();
}

// Without a number before a "/" the look-up and the cancel have nothing to ask about.
TEST_F(ApisulViagem, BuscaECancelaSemNumeroDeSmpAvisamENaoChamam) {
    for (const QVariant& smp : {QVariant(), QVariant("4567")}) {
        for (auto handler : {&buscaApisul, &cancelaApisul}) {
            SCOPED_TRACE(smp.toString().toStdString());
            abreRomaneio520(smp.isNull() ? 0 : 7, smp);
            handler(*tela);
            EXPECT_EQ(linhas(*tela),
                      (std::vector<LinhaTela>{{"Romaneio não possui SMP, necessita ser enviado", azul(), true}}));
        }
    }
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_TRUE(logs().empty());
}

// The send, the look-up and the cancel follow the installation's web-service time-out: a service
// that takes the call and never answers ends each of them at the configured limit, not at the
// 30 seconds of the default, and the red line states that limit.
TEST_F(ApisulViagem, UmServicoMudoEncerraCadaChamadaNoTempoLimiteConfigurado) {
    ServicoMudo mudo;
    ASSERT_TRUE(mudo.ouvindo());
    qputenv("KAVRO_APISUL_URL", mudo.base().toUtf8());
    qputenv("KAVRO_WS_TIMEOUT_MS", "300");
    monitoring::defineTempoLimiteMs(0);
    struct Caso {
        const char* nome;
        void (*acao)(monitoring::ContextoMonitoramento&);
        int smp;
        QVariant numero;
    };
    const Caso casos[] = {
        {"envio", &enviaApisul, 0, QVariant()},
        {"busca", &buscaApisul, 7, "4567/2026"},
        {"cancelamento", &cancelaApisul, 7, "4567/2026"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        abreRomaneio520(caso.smp, caso.numero);
        QElapsedTimer relogio;
        relogio.start();
        try {
            caso.acao(*tela);
        } catch (const SilentAbort&) {
        }
        // A generous bound: far from the 30 seconds an unread setting would wait.
        EXPECT_LT(relogio.elapsed(), 15000);
        ASSERT_FALSE(linhas(*tela).empty());
        EXPECT_EQ(linhas(*tela).back(),
                  (LinhaTela{"Erro: Tempo limite de 0,3 segundos esgotado sem resposta de " + mudo.base() + ".",
                             vermelho(), true}));
    }
    EXPECT_TRUE(mudo.procurado());
    EXPECT_TRUE(servidor.recebidas().empty());
    qunsetenv("KAVRO_WS_TIMEOUT_MS");
}

// Every outcome of the look-up: its lines after "Iniciando Busca Romaneio:520", whether the load
// list is freed, its row, and whether the failure reaches the button as the silent abort.
TEST_F(ApisulViagem, CadaDesfechoDaBuscaTemSuasLinhasESeuRegistro) {
    const auto comStatus = [](const std::string& status) {
        return respostaSmp("BuscaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMP><m:NumeroSMP>4567</m:NumeroSMP><m:Status>" +
                                           status + "</m:Status></a:SMP>");
    };
    const std::vector<LinhaTela> liberado{{"Executando update para reutilização do SMP", azul(), true},
                                          {"Update concluído", verde(), true}};
    struct Caso {
        const char* nome;
        simulator::RespostaRoteirizada resposta;
        std::vector<LinhaTela> linhas;
        bool libera;
        LinhaApisul registro;
        bool aborta = false;
    };
    const std::vector<Caso> casos = {
        {"cancelada", comStatus("Cancelada"), {}, true, {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"não aprovada", comStatus("Não aprovada"), {}, true, {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"recusada", comStatus("Recusada"), {}, true, {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"em viagem", comStatus("Em viagem"), {}, false, {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"cancelada em minúsculas", comStatus("cancelada"), {}, false, {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"aceita sem SMP", respostaSmp("BuscaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMP i:nil=\"true\"/>"),
         {{"A consulta não retornou o SMP do romaneio; nada foi alterado", azul(), true}}, false,
         {"BuscaSMP INCLUSÃO", kConcluida, 0}},
        {"recusada pelo serviço",
         respostaSmp("BuscaSMP", "<b:MensagensErro>" + mensagemSmp(40, "SMP inexistente") +
                                     "</b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk>"),
         {{"Código: 40 - Mensagem: SMP inexistente", vermelho(), true}}, false, {"BuscaSMP INCLUSÃO", kCliente, 1}},
        {"falha SOAP", falhaSoap("Serviço indisponível"), {{"Erro: Serviço indisponível", vermelho(), true}}, false,
         {"BuscaSMP INCLUSÃO", kServidor, 1}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(executaNoSmp7(&buscaApisul, caso.resposta), caso.aborta);

        std::vector<LinhaTela> esperadas{{"Iniciando Busca Romaneio:520", preto(), false}};
        if (caso.linhas.empty()) {
            // The SMP's state is shown as the service wrote it.
            const std::string corpo = caso.resposta.corpo;
            const auto inicio = corpo.find("<m:Status>") + 10;
            esperadas.push_back({QString::fromStdString(corpo.substr(inicio, corpo.find("</m:Status>") - inicio)),
                                 verde(), true});
        }
        esperadas.insert(esperadas.end(), caso.linhas.begin(), caso.linhas.end());
        if (caso.libera) esperadas.insert(esperadas.end(), liberado.begin(), liberado.end());
        EXPECT_EQ(linhas(*tela), esperadas);
        const SmpGravado smpEsperado = caso.libera ? SmpGravado{0, "<null>"} : SmpGravado{7, "4567/2026"};
        EXPECT_EQ(smpGravado(), smpEsperado);
        EXPECT_EQ(linhasLog(), (std::vector<LinhaApisul>{caso.registro}));
        const auto registros = logs();
        ASSERT_EQ(registros.size(), 1u);
        EXPECT_EQ(registros[0].jsonEnvio, "");
        EXPECT_EQ(registros[0].jsonRetorno, caso.aborta ? esperadas.back().texto : tela->memoRetorno->toPlainText());
        // The look-up asks by number and year only, on a client without the request copy.
        const QStringList corpo = linhasXml(corpoUnico());
        const QString c = "{http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Chamada}";
        EXPECT_EQ(corpo.mid(6).join('\n').toStdString(),
                  QStringList({"        " + c + "AnoSMP", "          \"2026\"", "        " + c + "NumeroSMP",
                               "          \"4567\""})
                      .join('\n')
                      .toStdString());
        EXPECT_EQ(acoes(), (std::vector<std::string>{"\"http://tempuri.org/ISMP/BuscaSMP\""}));
        EXPECT_TRUE(copiaRequisicao().isEmpty());
        tokenNuncaVisivel();
    }
}

// Every outcome of the cancel: a confirmed cancel frees the load list and logs before its green
// line; an unconfirmed one leaves no line and no row; a failed call logs 400 and aborts.
TEST_F(ApisulViagem, CadaDesfechoDoCancelamentoTemSuasLinhasESeuRegistro) {
    struct Caso {
        const char* nome;
        simulator::RespostaRoteirizada resposta;
        std::vector<LinhaTela> linhas;
        bool libera;
        std::vector<LinhaApisul> registros;
        bool aborta = false;
    };
    const std::vector<Caso> casos = {
        {"cancelado",
         respostaSmp("CancelaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMPCancelada>true</a:SMPCancelada>"),
         {{"Cancelamento SMP Concluído", verde(), true}}, true, {{"CancelamentoSMP INCLUSÃO", kConcluida, 0}}},
        {"aceito sem cancelar",
         respostaSmp("CancelaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMPCancelada>false</a:SMPCancelada>"), {}, false,
         {}},
        {"recusado",
         respostaSmp("CancelaSMP", "<b:MensagensErro>" + mensagemSmp(50, "SMP em viagem") +
                                       "</b:MensagensErro><b:TransacaoOk>false</b:TransacaoOk>"),
         {{"Código: 50 - Mensagem: SMP em viagem", vermelho(), true}}, false,
         {{"CancelamentoSMP INCLUSÃO", kCliente, 1}}},
        {"falha SOAP", falhaSoap("Token expirado"), {{"Erro: Token expirado", vermelho(), true}}, false,
         {{"CancelamentoSMP INCLUSÃO", kCliente, 1}}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(executaNoSmp7(&cancelaApisul, caso.resposta), caso.aborta);
        std::vector<LinhaTela> esperadas{{"Cancelando Romaneio:520", preto(), false}};
        esperadas.insert(esperadas.end(), caso.linhas.begin(), caso.linhas.end());
        EXPECT_EQ(linhas(*tela), esperadas);
        const SmpGravado smpEsperado = caso.libera ? SmpGravado{0, "<null>"} : SmpGravado{7, "4567/2026"};
        EXPECT_EQ(smpGravado(), smpEsperado);
        EXPECT_EQ(linhasLog(), caso.registros);
        if (caso.libera) {
            // The row was written before the green line.
            ASSERT_EQ(logs().size(), 1u);
            EXPECT_EQ(logs()[0].jsonRetorno, "Cancelando Romaneio:520");
        }
        EXPECT_EQ(acoes(), (std::vector<std::string>{"\"http://tempuri.org/ISMP/CancelaSMP\""}));
        tokenNuncaVisivel();
    }
}

// The service's address is a setting with no built-in host: without it the send fails as a call
// does, with its line and its row.
TEST_F(ApisulViagem, SemEnderecoDoServicoOEnvioFalhaComoUmaChamada) {
    qunsetenv("KAVRO_APISUL_URL");
    enviaApisul(*tela);
    const auto vistas = linhas(*tela);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_TRUE(vistas[1].texto.startsWith("Erro: ")) << vistas[1];
    EXPECT_TRUE(vistas[1].texto.contains("KAVRO_APISUL_URL")) << vistas[1];
    EXPECT_EQ(linhasLog(), (std::vector<LinhaApisul>{{"InsereSMP INCLUSÃO", kServidor, 1}}));
    EXPECT_TRUE(servidor.recebidas().empty());
}

}  // namespace
}  // namespace kavro::test::monitoramento
