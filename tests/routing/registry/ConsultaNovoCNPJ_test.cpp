// The registry query's dialog: the state picked, the registry's answer, the postal-code
// service's address offered beside the registry's, the user's choice, and the question after a
// query without an answer. The postal lookup only decides which addresses are offered: a
// taxpayer the registry reports as not enabled stays so.
#include "FixtureSefaz.h"

#include "platform/Errors.h"
#include "routing/registry/TF_CEP.h"
#include "services/IJQZCep.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::test::sefaz;

namespace {

// Encontrado yields one address, NaoEncontrado an empty list, and Falha an exception, so the
// dialog's "not found" and "service failed" paths are driven separately.
enum class Cep { Encontrado, NaoEncontrado, Falha };

// The postal-code service as the tests script it.
class CepRoteirizado : public services::IJQZCep {
public:
    explicit CepRoteirizado(Cep modo) : m_modo(modo) {}
    // Echoes the requested cep back, so the answer always matches the question. The dialog joins
    // street, district, city and state into the text offered, here "Rua do Correio Bairro Postal
    // Cidade do Correio-SP". No house number is set.
    services::CepStructArray ConsultaCep(const QString&, const QString& cep, const QString&) override {
        if (m_modo == Cep::Falha) throw AppError("Falha de comunicação com o serviço de CEP.");
        if (m_modo == Cep::NaoEncontrado) return {};
        services::CepStruct s;
        s.cod_munic = "3599998";
        s.cep = cep;
        s.endereco = "Rua do Correio";
        s.uf = "SP";
        s.nome_munic = "Cidade do Correio";
        s.bairro = "Bairro Postal";
        return {s};
    }
    services::CepStructArray ConsultaEndereco(const QString&, const QString&, const QString&, const QString&,
                                              const QString&, int, const QString&) override {
        return {};
    }

private:
    Cep m_modo;
};

// Adds scripted dialogs, a temporary configuration directory and the postal service's settings to
// the registry fixture. Each test scripts the server and the postal mode first, then calls
// ConsultaNovoCNPJ; the onModal handler plays the user while the dialog is open.
class ConsultaNovoCNPJTest : public FixtureSefaz {
protected:
    void SetUp() override {
        FixtureSefaz::SetUp();
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // Both values go through registerSecret before they enter the environment, under a label
        // that tells them apart from other registered values.
        qputenv("KAVRO_CEP_HASH_AUT", test::registerSecret("pHashAut (teste do diálogo cadastral)", "hash-Dialogo-5x").toUtf8());
        qputenv("KAVRO_CEP_INFO", test::registerSecret("pInfo (teste do diálogo cadastral)", "info-Dialogo-5x").toUtf8());
        dialogos = std::make_unique<test::ScriptedDialogs>();
    }
    // Undoes SetUp in reverse: the scripted dialogs go first, the base fixture last. The two
    // variables are unset because the environment belongs to the process and would otherwise reach
    // later tests.
    void TearDown() override {
        dialogos.reset();
        qunsetenv("KAVRO_CEP_HASH_AUT");
        qunsetenv("KAVRO_CEP_INFO");
        FixtureSefaz::TearDown();
    }
    // Must run before the dialog's query. The lambda copies modo, since the factory is called
    // after this method has returned, and each call builds a new service.
    void cep(Cep modo) {
        tela->_F_CEP->setFabricaServico([modo] { return std::make_unique<CepRoteirizado>(modo); });
    }
    // findText gives -1 for a state missing from the list, which would leave the combo with no
    // selection.
    static void escolheUf(routing::TF_SEFAZ& t, const QString& uf) { t.cmbUF->setCurrentIndex(t.cmbUF->findText(uf)); }

    QTemporaryDir config;
    std::unique_ptr<test::ScriptedDialogs> dialogos;
};

}  // namespace

TEST_F(ConsultaNovoCNPJTest, RegistryAndPostalAnswersDecideTheResultAndTheAddressesOffered) {
    struct Caso {
        const char* nome;
        const char* cSit;
        Cep cep;
        int resultado;
        bool painel;
        bool endereco2;  // the postal address can be chosen
        const char* progresso;
        const char* textoEndereco2;
        bool pergunta;
    };
    // A registry "0" gives 1 whatever the postal service does. With "1" the postal outcome
    // decides: found 0, not found 3, failed 9. Only 9 hides the panel and raises the question; so
    // "1" with Falha ends rejected, while "0" with Falha still shows the panel and can be
    // confirmed.
    const Caso casos[] = {
        {"habilitado, CEP encontrado", "1", Cep::Encontrado, 0, true, true, "Escolha o endereço e clique em \"Confirmar\".",
         "Rua do Correio Bairro Postal Cidade do Correio-SP", false},
        {"não habilitado, CEP encontrado", "0", Cep::Encontrado, 1, true, true,
         "Escolha o endereço e clique em \"Confirmar\".", "Rua do Correio Bairro Postal Cidade do Correio-SP", false},
        {"habilitado, CEP não encontrado", "1", Cep::NaoEncontrado, 3, true, false, "CEP não encontrado!",
         "CEP não encontrado!", false},
        {"não habilitado, CEP não encontrado", "0", Cep::NaoEncontrado, 1, true, false, "CEP não encontrado!",
         "CEP não encontrado!", false},
        {"habilitado, serviço de CEP falhou", "1", Cep::Falha, 9, false, false,
         routing::TF_CEP::kMensagemFalhaComunicacao, "", true},
        {"não habilitado, serviço de CEP falhou", "0", Cep::Falha, 1, true, false,
         routing::TF_CEP::kMensagemFalhaComunicacao, "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // All rows query the same CNPJ with differing cSit values, so cached data and scripted
        // replies are cleared to keep one row's answer out of the next.
        asOwner("DELETE FROM kavro.cache_cadastro");
        servidor.limpa();
        servidor.responde("GET", kCaminho, xml(respostaUnica(c.cSit)));
        // A new dialog per row starts with no state, result or address left over; the postal
        // factory has to be set again on it.
        tela = std::make_unique<routing::TF_SEFAZ>();
        cep(c.cep);
        dialogos->clear();
        // Queued before the dialog opens, because the question comes up inside the click on
        // cxButton1.
        if (c.pergunta) dialogos->answerNext(platform::ButtonNo);
        dialogos->onModal([&](QDialog& d) {
            auto& t = static_cast<routing::TF_SEFAZ&>(d);
            // isVisible is false for children of a hidden window, so without this the Panel1
            // checks would prove nothing.
            t.show();
            EXPECT_FALSE(t.Panel1->isVisible());
            EXPECT_EQ(t.edDocumento->text(), kCnpjCliente);
            EXPECT_EQ(t.LTipoDocumento->text(), "CNPJ");
            escolheUf(t, "SP");
            t.cxButton1->click();
            EXPECT_EQ(t._Resultado, c.resultado);
            EXPECT_EQ(t.Panel1->isVisible(), c.painel);
            EXPECT_EQ(t.LProgresso->text(), QString::fromUtf8(c.progresso));
            EXPECT_EQ(t.R_endereco2->isEnabled(), c.endereco2);
            EXPECT_EQ(t.R_endereco2->text(), QString::fromUtf8(c.textoEndereco2));
            EXPECT_TRUE(t.R_endereco1->isChecked());
            EXPECT_EQ(t.R_endereco1->text(), "RUA A 10 CENTRO SAO PAULO-SP");
            // In the row with result 9 the panel is hidden and nothing is confirmed, so the
            // dialog's result stays Rejected.
            if (c.painel) t.b_confirmar->click();
            const int r = t.result();
            t.hide();
            return r;
        });
        EXPECT_EQ(tela->ConsultaNovoCNPJ(901, kCnpjCliente), c.resultado);
        EXPECT_EQ(tela->result(), c.painel ? QDialog::Accepted : QDialog::Rejected);
        // Comparing the whole list also catches a question that is repeated or not expected.
        EXPECT_EQ(dialogos->messageTexts(), c.pergunta ? QStringList{"Deseja efetuar nova consulta?"} : QStringList{});
        // The registry's address stays when the user keeps it.
        EXPECT_EQ(tela->XMLCadastro.Endereco, "RUA A");
        EXPECT_EQ(tela->XMLCadastro.Numero, "10");
        EXPECT_EQ(dialogos->modalShown(), QStringList{"F_SEFAZ"});
    }
}

TEST_F(ConsultaNovoCNPJTest, ChoosingThePostalAddressReplacesTheRegistrysAndEmptiesTheNumber) {
    servidor.responde("GET", kCaminho, xml(respostaUnica("1")));
    cep(Cep::Encontrado);
    dialogos->onModal([](QDialog& d) {
        auto& t = static_cast<routing::TF_SEFAZ&>(d);
        t.show();
        escolheUf(t, "SP");
        t.cxButton1->click();
        // The registry's address is checked by default, so the postal one needs an explicit choice
        // before confirming.
        t.R_endereco2->setChecked(true);
        t.b_confirmar->click();
        t.hide();
        return t.result();
    });
    EXPECT_EQ(tela->ConsultaNovoCNPJ(901, kCnpjCliente), 0);
    const routing::TXMLCadastro& c = tela->XMLCadastro;
    EXPECT_EQ(c.Endereco, "Rua do Correio");
    EXPECT_EQ(c.Bairro, "Bairro Postal");
    EXPECT_EQ(c.Cidade, "Cidade do Correio");
    EXPECT_EQ(c.UF, "SP");
    // The registry's number "10" belongs to RUA A, and the postal answer has none to replace it.
    EXPECT_TRUE(c.Numero.isEmpty());
    EXPECT_EQ(c.Nome, "MERCADO P&Q");  // the rest is the registry's
}

TEST_F(ConsultaNovoCNPJTest, AQueryWithoutAnswerAsksAndAYesLetsTheUserTryAgain) {
    // Replies are used in order: the first query gets the 500, the retry gets the enabled
    // taxpayer. The postal service succeeds throughout, so the 9 comes from the registry alone.
    servidor.responde("GET", kCaminho, xml("erro", 500));
    servidor.responde("GET", kCaminho, xml(respostaUnica("1")));
    cep(Cep::Encontrado);
    dialogos->answerNext(platform::ButtonYes);
    dialogos->onModal([this](QDialog& d) {
        auto& t = static_cast<routing::TF_SEFAZ&>(d);
        t.show();
        // Typing into the state list does nothing: it is picked from the list.
        t.cmbUF->setFocus();
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "R");
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack.
        QCoreApplication::sendEvent(t.cmbUF, &tecla);
        EXPECT_EQ(t.cmbUF->currentIndex(), -1);
        escolheUf(t, "SP");
        t.cxButton1->click();
        EXPECT_EQ(t._Resultado, 9);
        EXPECT_TRUE(t.isVisible());  // still open after "Yes"
        EXPECT_FALSE(t.Panel1->isVisible());
        EXPECT_EQ(dialogos->messageTexts(), QStringList{"Deseja efetuar nova consulta?"});
        t.cxButton1->click();  // asked again: the user's retry is not answered from the failure
        EXPECT_EQ(t._Resultado, 0);
        EXPECT_TRUE(t.Panel1->isVisible());
        t.b_confirmar->click();
        t.hide();
        return t.result();
    });
    EXPECT_EQ(tela->ConsultaNovoCNPJ(901, kCnpjCliente), 0);
    // Exactly two requests: one would mean the retry never reached the server, three that a query
    // was repeated without the user asking.
    EXPECT_EQ(servidor.recebidas().size(), 2u);
    semSegredos();
}
