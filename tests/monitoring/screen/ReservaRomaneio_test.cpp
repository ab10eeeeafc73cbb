// One action per load list at a time across users: two workstations, each on its own database
// session. While one works on a load list, the other's panel action is refused with a red line
// and sends nothing (no outside call, no log row); once the first ends, the second goes through.
// The claim is given back however the action ends, also when its failure escapes it.
#include "monitoring/apisul/FixtureApisul.h"
#include "monitoring/core/LeituraPainel.h"
#include "monitoring/screen/ReservaRomaneio.h"
#include "monitoring/ravex/ViagemFaturadaTeste.h"
#include "platform/Session.h"
#include "platform/SessionClaim.h"
#include "support/QStringPrinter.h"

#include <QPushButton>
#include <QTimer>
#include <optional>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

LinhaTela linhaRecusaReserva(int romaneio) {
    return linha(QString("Outro usuário está trabalhando no romaneio %1: aguarde o fim da ação dele e tente de novo.")
                     .arg(romaneio),
                 monitoring::corVermelha());
}

// While alive, the library's Data_Base is the second workstation's session; then the first's again.
class NaSessaoDoSegundoUsuario {
public:
    NaSessaoDoSegundoUsuario(const QSqlDatabase& segunda, const QSqlDatabase& primeira) : m_primeira(primeira) {
        platform::Session::attach(segunda);
    }
    ~NaSessaoDoSegundoUsuario() { platform::Session::attach(m_primeira); }
    NaSessaoDoSegundoUsuario(const NaSessaoDoSegundoUsuario&) = delete;
    NaSessaoDoSegundoUsuario& operator=(const NaSessaoDoSegundoUsuario&) = delete;

private:
    QSqlDatabase m_primeira;
};

// --- Two users pressing "Envia" on one Ravex trip, the second while the first waits on Ravex ---

class ReservaDuasTelasRavex : public FixtureViagemFaturada {
protected:
    void SetUp() override {
        FixtureViagemFaturada::SetUp();
        // A token stored ten minutes ago: both screens reuse it and ask Ravex for nothing else.
        configuraRecursosViagem("tok-reserva-romaneio-5b1e", textoData(agora().addSecs(-600)));
        segunda = TestDatabase::instance().openSession("reserva_segundo_usuario");
        primeiraTela = abreTela();
        {
            const NaSessaoDoSegundoUsuario comoSegundo(segunda, db);
            segundaTela = abreTela();
        }
    }
    void TearDown() override {
        platform::Session::attach(db);
        primeiraTela.reset();
        segundaTela.reset();
        FixtureViagemFaturada::TearDown();
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> abreTela() {
        auto tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 600;
        tela->show();
        return tela;
    }
    void segundoPressionaEnvia() {
        const NaSessaoDoSegundoUsuario comoSegundo(segunda, db);
        segundaTela->btn_Envia->click();
    }
    bool recebeuLocalizacao() const {
        for (const Chamada& c : chamadasRecebidas(servidor))
            if (c.caminho == "/viagens/identificador/600") return true;
        return false;
    }

    QSqlDatabase segunda;
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> primeiraTela;
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> segundaTela;
};

TEST_F(ReservaDuasTelasRavex, OSegundoEnviaDuranteOPrimeiroERecusadoEDepoisSeguePelaViagemJaCriada) {
    // The first screen's look-up waits on Ravex; meanwhile the second user presses "Envia".
    responde("GET", "/viagens/identificador/600", 404, R"({"success":false,"message":"não encontrada"})", 800);
    respondeEnvioCompleto();
    bool segundoPressionou = false;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (segundoPressionou || !recebeuLocalizacao()) return;
        segundoPressionou = true;
        vigia.stop();
        segundoPressionaEnvia();
    });
    vigia.start();
    primeiraTela->btn_Envia->click();
    vigia.stop();
    ASSERT_TRUE(segundoPressionou);

    EXPECT_EQ(linhas(*segundaTela), std::vector<LinhaTela>{linhaRecusaReserva(600)});
    const std::vector<Chamada> umEnvio = chamadasDoEnvioDaViagem(true);
    EXPECT_EQ(chamadasRecebidas(servidor), umEnvio);
    std::vector<qint64> recursos;
    for (const LogGravado& l : logs()) recursos.push_back(l.idRecurso);
    EXPECT_EQ(recursos, (std::vector<qint64>{42, 44, 44, 45, 46, 46, 45, 46}));
    EXPECT_EQ(linhas(*primeiraTela).back(), linha("Notas Fiscal Concluída", monitoring::corVerde()));
    EXPECT_EQ(idsGravados(), todosIntegrados());

    // The first is done: the second user's "Envia" now goes through and finds everything sent.
    servidor.limpa();
    apagaLogs();
    segundoPressionaEnvia();
    for (const Chamada& c : chamadasRecebidas(servidor)) EXPECT_EQ(c.metodo, "GET") << c;
    const auto depois = linhasAPartirDe(*segundaTela, 1);
    ASSERT_GE(depois.size(), 3u);
    EXPECT_EQ(depois.front(), linha("Executando Autenticação", monitoring::corPreta()));
    EXPECT_NE(std::find(depois.begin(), depois.end(),
                        linha("Viagem já está integrado com Ravex", monitoring::corDestaque())),
              depois.end());
    EXPECT_EQ(depois.back(), linha("Notas Fiscal Concluída", monitoring::corVerde()));
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(idsGravados(), todosIntegrados());
}

// --- Every panel action of every layout, while another user holds the load list ---

struct CasoReservaPainel {
    const char* layout;
    const char* botao;
    bool confirma;  // "Cancela" asks first
};

class ReservaPorLayout : public FixtureApisul {
protected:
    void SetUp() override {
        FixtureApisul::SetUp();
        outra = TestDatabase::instance().openSession("reserva_outro_usuario");
        // The Pathfind, Trafegus and Ravex API has no password: an action that reaches the
        // authentication aborts there, through the claim. The load list has an SMP, so that the
        // risk-management look-up and cancel call the service, which fails and aborts too.
        criaApi({.id = 1, .senha = QVariant()});
        criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token"});
        defineSmp(7, "4567/2026");
    }

    static void configuraLayout(const QString& layout) {
        configuraEmpresa({.layout = layout,
                          .idApiRavex = layout == "X" ? QVariant(1) : QVariant(),
                          .idApiPathfind = layout == "P" ? QVariant(1) : QVariant(),
                          .idApiTrafegus = layout == "T" ? QVariant(1) : QVariant(),
                          .idApiApisul = layout == "A" ? QVariant(7) : QVariant()});
    }
    void pressiona(const CasoReservaPainel& c) {
        if (c.confirma) dialogos->answerNext(platform::ButtonYes);
        auto* botao = tela->pnlOperacoes->findChild<QPushButton*>(c.botao);
        ASSERT_NE(botao, nullptr);
        botao->click();
    }
    bool livreParaOutroUsuario() {
        const platform::SessionClaim tentativa(monitoring::nomeReservaRomaneio(4, 520), outra);
        return tentativa.held();
    }

    QSqlDatabase outra;
};

TEST_F(ReservaPorLayout, AcaoRecusadaEnquantoOutroUsuarioTrabalhaNoRomaneioESegueDepois) {
    const CasoReservaPainel casos[] = {
        {"X", "btn_Envia", false},     {"X", "btnCorrige", false},      {"X", "btnCancela", true},
        {"P", "btn_Envia", false},     {"P", "btnCorrige", false},      {"P", "btnCancela", true},
        {"T", "btn_Envia", false},     {"T", "btnCorrige", false},      {"T", "btnCancela", true},
        {"A", "btn_Envia", false},     {"A", "btnCorrige", false},      {"A", "btnCancela", true},
        {"A", "btnApisulEnvia", false}, {"A", "btnApisulBusca", false}, {"A", "btnApisulCancela", false},
    };
    for (const CasoReservaPainel& c : casos) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.botao);
        configuraLayout(c.layout);
        servidor.limpa();
        apagaLogs();
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 520;
        tela->show();

        std::optional<platform::SessionClaim> doOutro;
        doOutro.emplace(monitoring::nomeReservaRomaneio(4, 520), outra);
        ASSERT_TRUE(doOutro->held());
        pressiona(c);
        EXPECT_EQ(linhas(*tela), std::vector<LinhaTela>{linhaRecusaReserva(520)});
        EXPECT_TRUE(servidor.recebidas().empty());
        EXPECT_TRUE(logs().empty());
        EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
        EXPECT_TRUE(tela->pnlOperacoes->isEnabled());

        doOutro.reset();
        pressiona(c);
        const auto depois = linhasAPartirDe(*tela, 1);
        EXPECT_FALSE(depois.empty());
        for (const LinhaTela& l : depois) EXPECT_NE(l, linhaRecusaReserva(520));
        // Given back when the action ended, however it ended.
        EXPECT_TRUE(livreParaOutroUsuario());
        EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    }
}

// A claim of another load list, or of the same number in another company, refuses nothing.
TEST_F(ReservaPorLayout, OutroRomaneioOuOutraEmpresaNaoRecusa) {
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 520;
    tela->show();
    for (const auto& [empresa, romaneio] : {std::pair{4, 521.0}, std::pair{5, 520.0}}) {
        const platform::SessionClaim doOutro(monitoring::nomeReservaRomaneio(empresa, romaneio), outra);
        ASSERT_TRUE(doOutro.held());
        const size_t antes = linhas(*tela).size();
        tela->btnCorrige->click();
        const auto depois = linhasAPartirDe(*tela, antes);
        ASSERT_FALSE(depois.empty());
        EXPECT_NE(depois.front(), linhaRecusaReserva(520));
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
