#pragma once
// What the two programs of this folder share in reading their command line: the exit statuses
// (the README lists them), the application object the line is read on, and the refusals.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>

namespace kavro::host {

// The programs' exit statuses; --help ends with kSaidaNormal.
enum Saida {
    kSaidaNormal = 0,  // the screen opened and was closed (the picture, when asked for, saved)
    kSaidaFalha = 1,   // no display, a database or library that failed, what was asked not found, no picture
    kSaidaValor = 2,   // an option's value missing or out of its range (company, load list, language)
    kSaidaOpcao = 3,   // a command line the program does not take, or no database to open
};

// The application object the command line is read on, with Qt's own texts (the help's
// headings, the parser's errors) in Portuguese. It needs no display: the graphical interface
// starts only once the line asks for a screen, after this object is gone (Qt keeps one
// application object at a time).
class LeituraDaLinhaDeComando {
public:
    LeituraDaLinhaDeComando(int& argc, char** argv);
    ~LeituraDaLinhaDeComando();
    LeituraDaLinhaDeComando(const LeituraDaLinhaDeComando&) = delete;
    LeituraDaLinhaDeComando& operator=(const LeituraDaLinhaDeComando&) = delete;

    QStringList argumentos() const { return QCoreApplication::arguments(); }

private:
    QCoreApplication app_;
    QTranslator textosDoQt_;
    bool instalada_ = false;
};

// Reads the command line with `le` (the program's reading of its options) on the object above,
// gone before the graphical interface can start.
template <typename Le>
auto leSemTela(int& argc, char** argv, Le le) {
    const LeituraDaLinhaDeComando leitura(argc, argv);
    return le(leitura.argumentos());
}

// A command line the program does not take: said with the way to the help; returns kSaidaOpcao.
int erroDeOpcao(const char* programa, const QString& mensagem);

// An option's value the program cannot use: said as it is; returns kSaidaValor.
int erroDeValor(const QString& mensagem);

// Parses `argumentos` with the program's options: the help (on standard output, kSaidaNormal), an
// option the parser refuses or an argument that is no option (kSaidaOpcao) ends the line here,
// with the exit status; nothing when the options can be read.
std::optional<int> analisaOuEncerra(QCommandLineParser& parser, const QCommandLineOption& ajuda,
                                    const QStringList& argumentos, const char* programa);

// The connection string of --db, else of KAVRO_DB; nothing, the refusal said (its exit status is
// kSaidaOpcao), when neither gives one.
std::optional<QString> conexaoPedida(const QCommandLineParser& parser, const QCommandLineOption& banco,
                                     const char* programa);

// A whole number above zero and at most `maximo`, or nothing.
std::optional<qint64> numeroPositivo(const QString& texto, qint64 maximo);

}  // namespace kavro::host
