// Files a Pathfind import must not trust: each refusal says why and leaves every table as it was;
// text in another encoding and odd file names are read right.
#include "routing/import/ImportacaoCompletaFixture.h"
#include "routing/import/TextosImportacao.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoCompletaTest;
using kavro::test::importacao::kLayouts;
using kavro::test::importacao::Layout;
using kavro::test::importacao::retratoImportacao;

namespace {

// Feeds damaged, oversized, repeated, accented and oddly named files to the import in both
// Pathfind layouts, going through a file on disk as the screen does. For a refusal, a snapshot of
// the tables is taken after a valid import and compared again after each bad file, so both a lost
// old row and a stray new one would show. For accepted files, the stored bytes, fields and name
// are read back. limpa restores the starting state, and dialogos is cleared so that only the
// current case's messages are compared.
const QString kNaoTexto =
    "O arquivo de retorno não é um texto de um byte por caractere (contém bytes nulos ou está em UTF-16).";

class ImportacaoEntradaInvalidaTest : public ImportacaoCompletaTest {
protected:
    // The file's text with CR LF line ends.
    static QString texto(const QStringList& linhas) { return linhas.join("\r\n") + "\r\n"; }
    static bool simples(const Layout& l) { return l.layout == LayoutPathfind::Simples; }
    // "colunas 44 a 58" in the plain layout, the monitoring layout's columns otherwise.
    static QString colunasPedido(const Layout& l) { return simples(l) ? "colunas 44 a 58" : "colunas 71 a 85"; }
    // The order of loading sits to the left of the order number in both layouts, so a line that is
    // far too short is reported for this field and a longer one for the number.
    static QString colunasOrdem(const Layout& l) { return simples(l) ? "colunas 17 a 19" : "colunas 44 a 46"; }
};

struct CasoRecusa {
    const char* nome;
    QByteArray bytes;
    QStringList mensagens;
};

TEST_F(ImportacaoEntradaInvalidaTest, ArquivoRecusadoNaoMudaNada) {
    // One file over the limit serves both layouts.
    const QString grande = gravaArquivo("grande.txt", QByteArray(kTamanhoMaximoRetorno + 1, ' '));
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.nome);
        limpa();
        const QByteArray valido = arquivo(linhasValidas(l));
        // An earlier import whose rows must all stay as they are.
        ASSERT_GT(processa(l, gravaArquivo("anterior.txt", valido)), 0) << mensagens().join("\n").toStdString();
        // Taken after the valid import, so the comparison covers filled tables and not just empty
        // ones.
        const QStringList antes = retratoImportacao();
        // The newest load list is the one just imported; the repeated file's messages must name
        // it.
        const double romaneio = scalar("SELECT max(sequencial_romaneio) FROM kavro_ven.romaneio").toDouble();

        QString pedidoTexto = linhasValidas(l)[2];
        // The text is 15 characters long, exactly the width of columns 44 to 58 or 71 to 85, so no
        // other field is touched and only the number is wrong.
        poe(pedidoTexto, simples(l) ? 44 : 71, "0000000009003-A");
        QString comNulo = texto(linhasValidas(l));
        // The header's 90 characters and its line end take positions 0 to 91, so position 100
        // falls in the first order line and the header stays intact.
        comNulo[100] = QChar(0);
        QStringList longo = linhasValidas(l);
        // One space more makes the header 91 characters long.
        longo[0] += " ";
        QStringList comLixo = linhasValidas(l);
        comLixo.insert(2, "lixo");
        QStringList comVazia = linhasValidas(l);
        comVazia.insert(2, "");
        // The short line is cut at 40 or 65 characters: past the order of loading, which ends at
        // 19 or 46, but before the order number, which starts at 44 or 71. A bad header gives two
        // messages, its own and then the general one with the abort's text. A blank line is
        // refused like any other short line, not skipped.
        const CasoRecusa casos[] = {
            {"empty", QByteArray(), {kErro + "O arquivo de retorno está vazio."}},
            {"NUL byte", comNulo.toLatin1(), {kErro + kNaoTexto}},
            {"UTF-16 with BOM",
             QByteArray("\xFF\xFE") +
                 QByteArray(reinterpret_cast<const char*>(texto(linhasValidas(l)).utf16()),
                            texto(linhasValidas(l)).size() * 2),
             {kErro + kNaoTexto}},
            {"header of 91", arquivo(longo),
             {"Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. Cabeçalho com tamanho "
              "diferente de 90",
              kErro + "Operation aborted"}},
            {"line too short", arquivo({linhasValidas(l)[0], linhasValidas(l)[1].left(simples(l) ? 40 : 65)}),
             {kErro + "Linha 2: a linha termina antes do pedido (" + colunasPedido(l) + ")."}},
            {"field not a number", arquivo({linhasValidas(l)[0], linhasValidas(l)[1], pedidoTexto}),
             {kErro + "Linha 3: o pedido (" + colunasPedido(l) + ") não é um número."}},
            {"a line of no kind", arquivo(comLixo),
             {kErro + "Linha 3: a linha termina antes da ordem de carregamento (" + colunasOrdem(l) + ")."}},
            {"a blank line", arquivo(comVazia),
             {kErro + "Linha 3: a linha termina antes da ordem de carregamento (" + colunasOrdem(l) + ")."}},
        };
        for (const CasoRecusa& c : casos) {
            SCOPED_TRACE(c.nome);
            dialogos.clear();
            EXPECT_EQ(processa(l, gravaArquivo("recusado.txt", c.bytes)), -1);
            EXPECT_EQ(mensagens(), c.mensagens);
            // A refused file is an error with result -1, not a list of inconsistencies, which
            // would give 0.
            EXPECT_EQ(lista.tamanho(), 0);
            EXPECT_EQ(retratoImportacao(), antes);
        }
        {
            SCOPED_TRACE("over 64 MiB");
            dialogos.clear();
            EXPECT_EQ(processa(l, grande), -1);
            EXPECT_EQ(mensagens(), QStringList{kErro + "O arquivo de retorno tem mais de 64 MiB."});
            EXPECT_EQ(retratoImportacao(), antes);
        }
        {
            // The same file again: its orders are on the first import's load list now.
            SCOPED_TRACE("the same file twice");
            dialogos.clear();
            // The file itself is valid, so the result is 0 and not -1: the orders are what is
            // refused, one line each.
            EXPECT_EQ(processa(l, gravaArquivo("anterior.txt", valido)), 0);
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(kPedidosComInconsistencias)});
            QStringList linhas;
            for (const Inconsistencia& i : lista.linhas())
                linhas << QString("%1|%2").arg(qint64(i.sequencialPedido)).arg(i.descricao);
            const QString vinculado = QString("O pedido já está vinculado ao romaneio %1.").arg(qint64(romaneio));
            // 9001 comes first although its loading order is 2 and that of 9003 is 1, so the list
            // does not follow the loading order.
            EXPECT_EQ(linhas, QStringList({"9001|" + vinculado, "9003|" + vinculado}));
            EXPECT_EQ(retratoImportacao(), antes);
        }
    }
}

// Text the planner wrote in UTF-8 (with its mark) or in Windows-1252 is read by characters, so a
// name with accents moves no field; the bytes stored are the bytes read.
TEST_F(ImportacaoEntradaInvalidaTest, Utf8ComMarcaEWindows1252SaoLidos) {
    for (const Layout& l : kLayouts) {
        QStringList linhas = linhasValidas(l);
        // Each accented letter takes two bytes in UTF-8 and one in Windows-1252, so cutting fields
        // by bytes would give different columns in the two cases below.
        poe(linhas[0], 27, QString::fromUtf8("ROTA SÃO JOÃO - AÇOUGUES"));
        if (!simples(l)) poe(linhas[1], 87, QString::fromUtf8("AÇOUGUE SÃO J. "));
        struct Caso {
            const char* nome;
            QByteArray bytes;
        };
        // toLatin1 can stand for Windows-1252 here because the accented letters used have the same
        // codes in both.
        const Caso casos[] = {
            {"UTF-8 with BOM", "\xEF\xBB\xBF" + texto(linhas).toUtf8()},
            {"Windows-1252", texto(linhas).toLatin1()},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.nome);
            limpa();
            dialogos.clear();
            const double id = processa(l, gravaArquivo("acentos.txt", c.bytes));
            ASSERT_GT(id, 0) << mensagens().join("\n").toStdString();
            // The file is kept undecoded, so the UTF-8 mark must still be at its start.
            EXPECT_EQ(scalar("SELECT arquivo FROM kavro_ven.retorno_roteirizador").toByteArray(), c.bytes);
            EXPECT_EQ(scalar("SELECT km_final || '/' || valor_pedagio FROM kavro_ven.romaneio "
                             "WHERE sequencial_romaneio <> 555").toString(),
                      "123.4/45.9");
            EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.cliente WHERE codigo_cliente = 200")
                          .toString(),
                      "-22.90000/-43.20000");
            // Only the monitoring layout carries this text; the blank written at its end is
            // trimmed. In the plain layout the column stays null and reads as empty.
            EXPECT_EQ(scalar("SELECT coalesce(rota_monitoramento_poi, '') FROM kavro_ven.pedido "
                             "WHERE sequencial_pedido = 9001").toString(),
                      simples(l) ? "" : QString::fromUtf8("AÇOUGUE SÃO J."));
        }
    }
}

TEST_F(ImportacaoEntradaInvalidaTest, NomeGuardadoSemPastasNemControles) {
    struct Caso {
        QString nome;  // of the file on disk, inside the test's folder
        QString guardado;
    };
    // The second name is split after \x7F because a hex escape takes in as many hex digits as
    // follow, and would swallow the 21. Where a backslash is an ordinary character in file names,
    // the first name is one file in the test's folder, yet the stored name is cut at it.
    const Caso casos[] = {
        {"C:\\Pathfind\\Retorno\\RET_0520.txt", "RET_0520.txt"},
        {"RET\x01\x1F_05\x7F" "21.txt", "RET_0521.txt"},
        {"pasta\\sub\tRET.txt", "subRET.txt"},
    };
    for (const Layout& l : kLayouts) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + " " + c.guardado.toStdString());
            // Leaves this case's import as the only one, so the query for the stored name finds a
            // single row.
            limpa();
            dialogos.clear();
            ASSERT_GT(processa(l, gravaArquivo(c.nome, arquivo(linhasValidas(l)))), 0)
                << mensagens().join("\n").toStdString();
            EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador").toString(), c.guardado);
        }
    }
}

}  // namespace
