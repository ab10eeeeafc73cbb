/*
 * Prepares a database and a local HTTP fake so that a TF_SEFAZ form can run its registry query end
 * to end. SetUp clears the cache and the parameters, adds a company, a customer and a city,
 * selects the company for the session and then builds the form. The parameters carry the fake
 * server's port, which is how the form's requests arrive at it; a test may call configura again to
 * change them. The reply builders feed that server, while KitRoteirizado replaces the kit and
 * copies its settings into a record shared with the test.
 */
#pragma once
// The registry query on the program's database and a loopback fake of the document manager:
// a company with NF-e parameters pointing at the fake, a customer and a city for the reply rules.
#include "routing/registry/KitNFe.h"
#include "routing/registry/TF_SEFAZ.h"
#include "simulator/ServidorFalso.h"
#include "support/DatabaseTest.h"
#include "support/SecretRegistry.h"
#include "support/SqlLiteral.h"

#include <QLabel>
#include <QRadioButton>
#include <memory>

namespace kavro::test::sefaz {

using simulator::RequisicaoRecebida;
using simulator::RespostaRoteirizada;
using simulator::ServidorFalso;

inline const QString kCnpjEmpresa = "45.923.178/0001-42";
inline const QString kCnpjCliente = "17.111.357/0001-40";
inline const QString kUsuarioEdoc = "edoc.teste";
// The function-local static registers the password once, on first use, and later calls return the
// same string, the one configura stores and semSegredos searches for.
inline const QString& senhaEdoc() {
    static const QString senha = registerSecret("senha EDOC_SENHA (teste da consulta cadastral)", "Edoc-T3ste-9q4Z");
    return senha;
}
inline const QString& senhaCertificado() {
    static const QString senha = registerSecret("senha SENHA_CERTIFICADO (teste da consulta cadastral)", "Cert-T3ste-7w2K");
    return senha;
}

// A registry reply with one registration.
inline std::string respostaUnica(const std::string& cSit, const std::string& extra = std::string()) {
    // The name holds an escaped ampersand, so a test sees whether entities are decoded. cSit and
    // extra are inserted as given, with no escaping, and extra lands inside infCad after the
    // address.
    return "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrencia"
           "</xMotivo><UF>SP</UF><infCad><IE>200</IE><CNPJ>17111357000140</CNPJ><UF>SP</UF><cSit>" +
           cSit +
           "</cSit><xNome>MERCADO P&amp;Q</xNome><ender><xLgr>RUA A</xLgr><nro>10</nro><xBairro>CENTRO</xBairro>"
           "<xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender>" +
           extra + "</infCad></infCons></retConsCad>";
}

inline RespostaRoteirizada xml(const std::string& corpo, int status = 200, int atrasoMs = 0) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = corpo;
    r.tipoConteudo = "application/xml";
    r.atrasoMs = atrasoMs;
    return r;
}

inline constexpr const char* kCaminho = "/ManagerAPIWeb/nfe/conscad";

// Validity, not emptiness, selects the default for host and port: a QVariant holding an empty or
// null string is valid and is written as it stands.
struct ParametrosTeste {
    QVariant host;  // invalid: the fake's "http://127.0.0.1"
    QVariant porta;  // invalid: the fake's port
    QVariant grupo = "G1";
    QVariant mensageiro = "M";
};

class FixtureSefaz : public DatabaseTest {
protected:
    static constexpr int kEmpresa = 901;

    void SetUp() override {
        DatabaseTest::SetUp();
        // Starts the cache empty, so linhasCache counts what the test itself caused.
        asOwner("DELETE FROM kavro.cache_cadastro");
        asOwner("DELETE FROM kavro_nfe.parametros");
        asOwner(QString("INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES (%1, 'Empresa', %2, "
                        "'SP') ON CONFLICT DO NOTHING")
                    .arg(kEmpresa)
                    .arg(literalSql(kCnpjEmpresa)));
        // The registration has a dot and differs from the 200 in respostaUnica, so the two cannot
        // be confused.
        asOwner("INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, inscricao_estadual) "
                "VALUES (90001, 'Cliente', '17.111.357/0001-40', 'J', '300.000') ON CONFLICT DO NOTHING");
        asOwner("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) "
                "VALUES (90001, 90001, 'Cidade do Código', 'SP', 3599999) ON CONFLICT DO NOTHING");
        exec("SELECT pkg_kavro.set_empresa(:e)", {{"e", kEmpresa}});
        // Needs servidor to be listening already, because the default port is read from it. The
        // form is built last, once its data is in place.
        configura(ParametrosTeste());
        tela = std::make_unique<routing::TF_SEFAZ>();
    }
    void TearDown() override {
        // The form goes before the base class takes down what SetUp prepared.
        tela.reset();
        DatabaseTest::TearDown();
    }

    // The company's NF-e parameters (credentials written with statement logging off).
    void configura(const ParametrosTeste& p) {
        asOwner("DELETE FROM kavro_nfe.parametros");
        asOwner("SET log_statement = 'none'");
        // The company fills %1 first; the other seven values then go in through a single arg call
        // as %2 to %8. That call replaces them in one pass, so a percent sign inside a value is
        // not read as another placeholder.
        asOwner(QString("INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, "
                        "edoc_senha, mensageiro, caminho_certificado, senha_certificado) "
                        "VALUES (%1, %2, %3, %4, %5, %6, %7, '/certificados/empresa.pfx', %8)")
                    .arg(kEmpresa)
                    .arg(literalSql(p.host.isValid() ? p.host : QVariant("http://127.0.0.1")),
                         literalSql(p.porta.isValid() ? p.porta : QVariant(QString::number(servidor.porta()))),
                         literalSql(p.grupo), literalSql(kUsuarioEdoc), literalSql(senhaEdoc()),
                         literalSql(p.mensageiro), literalSql(senhaCertificado())));
        asOwner("RESET log_statement");
    }

    static int linhasCache() { return scalar("SELECT count(*) FROM kavro.cache_cadastro").toInt(); }

    // Every text the screen shows.
    QStringList textosVisiveis() const {
        // findChildren searches at any depth and does not look at visibility, so hidden labels
        // count too. A text in another kind of widget would have to be added here.
        QStringList t;
        for (auto* l : tela->findChildren<QLabel*>()) t << l->text();
        for (auto* r : tela->findChildren<QRadioButton*>()) t << r->text();
        return t;
    }
    // Nothing the screen shows, nor the reason the registry check shows, holds a credential.
    void semSegredos() const {
        QStringList textos = textosVisiveis();
        // This reason is returned by a method and may not be in a widget, so it is added by hand.
        textos << tela->motivoMostrado();
        for (const QString& texto : textos) {
            EXPECT_FALSE(texto.contains(senhaEdoc())) << texto.toStdString();
            EXPECT_FALSE(texto.contains(senhaCertificado())) << texto.toStdString();
        }
    }

    // Declared before tela, so the server outlives the form when members are destroyed in reverse
    // order.
    ServidorFalso servidor;
    std::unique_ptr<routing::TF_SEFAZ> tela;
};

// A kit that answers from a script and keeps how it was set up and asked.
class KitRoteirizado : public routing::KitNFe {
public:
    // Shared ownership lets a test read the record after the kit is gone. The two flags start
    // true, so a false found later must have been copied from the kit by ConsultarCadastro.
    struct Registro {
        QStringList configuracoes;
        QStringList consultas;
        bool diagnostico = true;
        bool atualizaServidores = true;
        QString cnpj, uf, caminho, senha;
        int tempoLimite = 0;
    };
    KitRoteirizado(std::shared_ptr<Registro> registro, QString resposta, bool falha)
        : m_registro(std::move(registro)), m_resposta(std::move(resposta)), m_falha(falha) {}
    void LoadConfig(const QString& arquivo) override { m_registro->configuracoes << arquivo; }
    QString ConsultarCadastro(const QString& documento, const QString& tipo, const QString& uf) override {
        // Copies the kit's properties at the moment of the query, and before the scripted failure
        // is thrown, so a failing query leaves the same record as a successful one.
        Registro& r = *m_registro;
        r.consultas << documento + "|" + tipo + "|" + uf;
        r.diagnostico = DiagnosticMode;
        r.atualizaServidores = AtualizarArquivoServidores;
        r.cnpj = CNPJ;
        r.uf = UF;
        r.caminho = CaminhoCertificado;
        r.senha = SenhaCertificado;
        r.tempoLimite = TempoLimiteMs;
        if (m_falha) throw AppError("Kit: certificado digital vencido");
        return m_resposta;
    }

private:
    std::shared_ptr<Registro> m_registro;
    QString m_resposta;
    bool m_falha;
};

}  // namespace kavro::test::sefaz
