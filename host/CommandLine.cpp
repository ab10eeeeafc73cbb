/*
 * Reads and refuses command-line input by returning exit statuses instead of ending the process,
 * so the caller decides when to stop. Parsing comes first; the connection and number readers then
 * work on option values. Refusals go to stderr, help to stdout.
 */
#include "CommandLine.h"

#include <QLibraryInfo>
#include <cstdio>

namespace kavro::host {

LeituraDaLinhaDeComando::LeituraDaLinhaDeComando(int& argc, char** argv) : app_(argc, argv) {
    // A catalogue that fails to load is not installed, and Qt's texts stay untranslated.
    instalada_ = textosDoQt_.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&textosDoQt_);
}

// Runs before the members are destroyed, so the application object still exists here.
LeituraDaLinhaDeComando::~LeituraDaLinhaDeComando() {
    if (instalada_) QCoreApplication::removeTranslator(&textosDoQt_);
}

int erroDeOpcao(const char* programa, const QString& mensagem) {
    std::fprintf(stderr, "%s: %s\nUse --help para ver as opções.\n", programa, qPrintable(mensagem));
    return kSaidaOpcao;
}

int erroDeValor(const QString& mensagem) {
    std::fprintf(stderr, "%s\n", qPrintable(mensagem));
    return kSaidaValor;
}

std::optional<int> analisaOuEncerra(QCommandLineParser& parser, const QCommandLineOption& ajuda,
                                    const QStringList& argumentos, const char* programa) {
    // Parsing precedes the help test: --help beside an unknown option is refused.
    if (!parser.parse(argumentos)) return erroDeOpcao(programa, parser.errorText());
    if (parser.isSet(ajuda)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        // This zero is still a held value; callers must test for presence, not for nonzero.
        return kSaidaNormal;
    }
    if (!parser.positionalArguments().isEmpty())
        return erroDeOpcao(programa,
                           QString("argumento inesperado: %1").arg(parser.positionalArguments().constFirst()));
    return std::nullopt;
}

std::optional<QString> conexaoPedida(const QCommandLineParser& parser, const QCommandLineOption& banco,
                                     const char* programa) {
    // An empty --db is refused without trying KAVRO_DB.
    const QString conninfo = parser.isSet(banco) ? parser.value(banco) : qEnvironmentVariable("KAVRO_DB");
    if (!conninfo.isEmpty()) return conninfo;
    erroDeOpcao(programa, "sem banco de dados: informe --db ou defina KAVRO_DB");
    return std::nullopt;
}

std::optional<qint64> numeroPositivo(const QString& texto, qint64 maximo) {
    bool ok = false;
    // Overflow or empty text clears ok. With maximo 100, " 42 " gives 42; "0" and "101" give
    // nothing.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n <= 0 || n > maximo) return std::nullopt;
    return n;
}

}  // namespace kavro::host
