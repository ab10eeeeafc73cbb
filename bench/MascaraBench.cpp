// Times the masking of secrets in a reply as large as the HTTP client reads (its default cap):
// a reply without the secret, then replies that echo the secret back to back in the forms the
// masking reads (as it is, escaped, escaped twice) and other hostile shapes (a one-character
// secret everywhere, or every other character as it is or escaped, occurrences that overlap, two
// secrets that overlap, token pairs back to back). Each reply holds one escape of each kind somewhere, so every reading is made. Each case
// runs in a process of its own (a case's peak never hides another's) and prints seconds, peak,
// peak growth and that growth over the reply without the secret's, flagged above 3.
//
// Needs no database; scripts/bench builds and runs it.
#include "MedidaDeEtapa.h"
#include "platform/HttpClient.h"
#include "platform/MascaraSegredos.h"

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using kavro::bench::Medida;

// One escape of each kind the masking undoes: JSON "\u" and short, percent, XML.
const QString kEscapes = QStringLiteral(R"( \u00e1 \/ %2F &amp; )");

// A reply of `tamanho` characters: `unidade` over and over, the escapes once in the middle.
QString resposta(const QString& unidade, qsizetype tamanho) {
    const qsizetype vezes = (tamanho - kEscapes.size()) / unidade.size();
    QString texto;
    texto.reserve(tamanho);
    for (qsizetype i = 0; i < vezes; ++i) {
        if (i == vezes / 2) texto += kEscapes;
        texto += unidade;
    }
    return texto;
}

struct Caso {
    const char* nome;
    QString unidade;
    QStringList segredos;
    QString visivel;  // a text the masked reply must not hold (empty: nothing to check)
};

const QString kSegredo4 = QStringLiteral("s3Kr");
const QString kSegredo8 = QStringLiteral("s3Kr9xZq");

std::vector<Caso> casos() {
    const QString json = QStringLiteral(R"({"id":1234567,"nome":"Cliente exemplo","cidade":"Sao Paulo"},)");
    return {
        {"a sem o segredo", json, {kSegredo4}, {}},
        {"a0 nenhum segredo dado", json, {}, {}},
        {"b eco de 4 caracteres", kSegredo4, {kSegredo4}, kSegredo4},
        {"c eco de 8 caracteres", kSegredo8, {kSegredo8}, kSegredo8},
        {"d1 eco em \\u", QStringLiteral(R"(\u0073\u0033\u004B\u0072)"), {kSegredo4}, "u0073"},
        {"d2 eco em %", QStringLiteral("%73%33%4b%72"), {kSegredo4}, "%73"},
        {"d3 eco em &#", QStringLiteral("&#115;&#51;&#x4B;&#114;"), {kSegredo4}, "&#115;"},
        {"d4 eco em \\u de JSON", QStringLiteral(R"(\\u0073\\u0033\\u004b\\u0072)"), {kSegredo4}, "u0073"},
        {"d5 eco de \\/", QStringLiteral(R"(\/\/\/\/)"), {QStringLiteral("////")}, "\\/\\/"},
        {"d6 um caractere", QStringLiteral("a"), {QStringLiteral("a")}, "a"},
        {"d7 um caractere alternado", QStringLiteral("ab"), {QStringLiteral("a")}, "a"},
        {"d8 ocorrencias sobrepostas", QStringLiteral("ab"), {QStringLiteral("aba")}, "aba"},
        {"d9 dois segredos encavalados", QStringLiteral("s3Kr9"), {kSegredo4, QStringLiteral("r9s3")}, kSegredo4},
        {"d10 um caractere escapado alt", QStringLiteral("%61b"), {QStringLiteral("a")}, "%61"},
        {"e pares token", QStringLiteral("token=x&"), {kSegredo4}, "=x&"},
    };
}

// The most a hostile reply may make the masking grow the process by, over a reply without the
// secret: a small multiple, whatever the echoes.
constexpr double kRazaoMaxima = 3.0;

// The reply's size: as many characters as bytes the HTTP client reads at most.
qsizetype tamanhoDaResposta() { return kavro::platform::HttpRequest{}.maxReplyBytes; }

Medida medeCaso(const Caso& caso) {
    const QString texto = resposta(caso.unidade, tamanhoDaResposta());
    QString mascarado;
    const Medida m = kavro::bench::mede([&] { mascarado = kavro::platform::mascaraSegredos(texto, caso.segredos); });
    if (!caso.visivel.isEmpty() && mascarado.contains(caso.visivel))
        throw std::runtime_error(std::string(caso.nome) + ": the masked reply still holds " + caso.visivel.toStdString());
    return m;
}

// Runs the case in a child process and reads its measure back through a pipe.
Medida medeEmProcessoProprio(const Caso& caso) {
    int canal[2];
    if (pipe(canal) != 0) throw std::runtime_error("pipe failed");
    std::fflush(nullptr);
    const pid_t filho = fork();
    if (filho < 0) throw std::runtime_error("fork failed");
    if (filho == 0) {
        close(canal[0]);
        int codigo = 0;
        try {
            const Medida m = medeCaso(caso);
            codigo = write(canal[1], &m, sizeof m) == sizeof m ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            codigo = 1;
        }
        _exit(codigo);
    }
    close(canal[1]);
    Medida m;
    const bool lido = read(canal[0], &m, sizeof m) == sizeof m;
    close(canal[0]);
    int estado = 0;
    waitpid(filho, &estado, 0);
    if (!lido || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error(std::string("the case failed: ") + caso.nome);
    return m;
}

void executa() {
    std::printf("masking a reply of %lld characters (one process per case)\n",
                static_cast<long long>(tamanhoDaResposta()));
    std::printf("  %-30s %9s %10s %16s %12s\n", "case", "seconds", "peak MiB", "peak growth MiB", "growth / a");
    double base = 0;
    for (const Caso& caso : casos()) {
        const Medida m = medeEmProcessoProprio(caso);
        if (base == 0) base = m.acrescimoMiB;
        const double razao = base > 0 ? m.acrescimoMiB / base : 0.0;
        std::printf("  %-30s %9.3f %10.1f %16.1f %12.2f%s\n", caso.nome, m.segundos, m.picoMiB, m.acrescimoMiB, razao,
                    razao > kRazaoMaxima ? "  above the bound" : "");
        std::fflush(stdout);
    }
}

}  // namespace

int main() {
    try {
        executa();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
