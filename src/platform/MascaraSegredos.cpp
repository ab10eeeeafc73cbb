#include "platform/MascaraSegredos.h"

#include "platform/LeituraSemEscapes.h"
#include "platform/MapaDeBits.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>

namespace kavro::platform {

namespace {

QString textoMascara() { return QStringLiteral("***"); }

// The value of a token pair of JSON ("token": "…"), of JSON written inside a JSON string
// (\"token\":\"…\") or of a form or query text (token=…).
QString mascaraPares(const QString& texto) {
    static const QRegularExpression json(
        QStringLiteral(R"re(("(?:access_token|refresh_token|token)"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression jsonEscapado(
        QStringLiteral(R"re((\\+"(?:access_token|refresh_token|token)\\+"\s*:\s*\\+")(?:[^"\\]|\\+[/u])*)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formulario(
        QStringLiteral(R"re((\b(?:access_token|refresh_token|token)=)[^&\s"]*)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(json, QStringLiteral("\\1\"") + textoMascara() + '"');
    resultado.replace(jsonEscapado, QStringLiteral("\\1") + textoMascara());
    resultado.replace(formulario, QStringLiteral("\\1") + textoMascara());
    return resultado;
}

// A credential header echoed back: "Authorization: Basic …" on a line of its own, or the header's
// name as a JSON or form key ("authorization":"Bearer …", ["…"], authorization=…). The whole
// value goes, scheme and all: a scheme left alone would say which kind of secret stood there. A
// "/" escaped inside a JSON string ("\/") is part of the value.
QString mascaraCabecalhos(const QString& texto) {
    static const QRegularExpression cabecalho(
        QStringLiteral(R"re((\b(?:authorization|x-app-trafegus)\b(?:\\?["'])?\s*[:=]\s*\[?\s*(?:\\?["'])?)((?:basic|bearer)\s+)?(?:[^"'\\\s,;&\]}<]|\\+/)+)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(cabecalho, QStringLiteral("\\1") + textoMascara());
    return resultado;
}

// The stretches of the text as received that hold a secret in some form, one bit a character:
// stretches that overlap or touch make one run, so a reply that echoes a secret a million times
// takes no more than one that echoes it once. A stretch may be empty (a secret that ends between
// the two halves one escape gave): a mask goes there unless a stretch covers or touches it.
class Cobertura {
public:
    explicit Cobertura(qsizetype tamanho) : m_tamanho(tamanho), m_cobertos(tamanho) {}

    void marca(qsizetype inicio, qsizetype fim) {
        if (inicio < fim) {
            m_cobertos.marca(inicio, fim);
            m_algum = true;
            return;
        }
        if (!m_pontos) m_pontos.emplace(m_tamanho + 1);
        m_pontos->marca(inicio);
    }

    // The text with each run, and each point no run touches, replaced by the mask; allocated once.
    QString substitui(const QString& texto) const {
        if (!m_algum && !m_pontos) return texto;
        const QString mascara = textoMascara();
        qsizetype tamanho = 0;
        percorre([&](qsizetype inicio, qsizetype fim) { tamanho += fim - inicio; }, [&] { tamanho += mascara.size(); });
        QString resultado(tamanho, Qt::Uninitialized);
        QChar* escrita = resultado.data();
        percorre([&](qsizetype inicio, qsizetype fim) { escrita = std::copy(texto.data() + inicio, texto.data() + fim, escrita); },
                 [&] { escrita = std::copy(mascara.cbegin(), mascara.cend(), escrita); });
        return resultado;
    }

private:
    // Calls `copia(inicio, fim)` for each stretch of the text kept and `mascara()` for each mask,
    // in the text's order. The next run and the next point are each looked for again only once
    // passed: the walk is linear in the text's length.
    template <typename Copia, typename Mascara>
    void percorre(Copia&& copia, Mascara&& mascara) const {
        const qsizetype nenhum = m_tamanho + 1;
        qsizetype copiado = 0, coberto = -1, ponto = -1;
        for (qsizetype i = 0; i <= m_tamanho;) {
            if (coberto < i) coberto = m_cobertos.proximoMarcado(i, m_tamanho);
            if (ponto < i) ponto = m_pontos ? m_pontos->proximoMarcado(i, nenhum) : nenhum;
            // A point before the next run (not at its start) stands alone; one inside a run or at
            // its end goes with the run.
            const bool pontoSozinho = ponto < coberto || (coberto == m_tamanho && ponto == m_tamanho);
            if (coberto == m_tamanho && !pontoSozinho) break;
            const qsizetype inicio = pontoSozinho ? ponto : coberto;
            const qsizetype fim = pontoSozinho ? ponto : m_cobertos.proximoLivre(coberto, m_tamanho);
            copia(copiado, inicio);
            mascara();
            copiado = fim;
            i = fim + 1;
        }
        copia(copiado, m_tamanho);
    }

    qsizetype m_tamanho;
    MapaDeBits m_cobertos;
    std::optional<MapaDeBits> m_pontos;  // until a stretch is empty, none
    bool m_algum = false;
};

// How many layers of escapes are undone, one over the other: one finds a secret escaped once
// (JSON, a form, XML), two a form or XML inside a JSON string, JSON inside a form or XML, and
// JSON of JSON or a form of a form.
constexpr int kCamadas = 2;

struct Procura {
    QStringList segredos;
    // A "+" reads as a blank only in a form: without "%" in the text and a blank in a secret, the
    // form's reading (a copy of a reply whose dates carry "+03:00") would find nothing more.
    bool brancoNumSegredo = false;
    // The memory of the readings, one text a layer: each reading takes over what the last one of
    // its layer left, so a megabyte reply's dozen readings touch the pages of two.
    std::array<QString, kCamadas> espacos;
};

bool vale(const LeituraSemEscapes& leitura, Escape escape, const Procura& procura) {
    return escape != Escape::Percentual || procura.brancoNumSegredo || leitura.texto().contains(u'%');
}

// Where stretches of a reading start and end in the received text, for positions that only grow:
// while the reading goes on one for one from the last position looked up, by counting on (each
// look-up sees that far, at most a few hundred characters ahead).
class Localizador {
public:
    explicit Localizador(const LeituraSemEscapes& leitura) : m_leitura(leitura) {}

    qsizetype operator()(qsizetype posicao) {
        if (posicao < m_base || posicao > m_trecho.umParaUmAte) {
            m_base = posicao;
            m_trecho = m_leitura.trecho(posicao, kAlcance);
        }
        return m_trecho.noTexto + (posicao - m_base);
    }

private:
    static constexpr qsizetype kAlcance = 512;

    const LeituraSemEscapes& m_leitura;
    qsizetype m_base = -1;
    LeituraSemEscapes::Trecho m_trecho{0, -1};
};

// Where the occurrence of `segredo` at `inicio` of `texto` and those right after it, back to back,
// end: echoes of a secret one after the other are followed here, with no search each.
qsizetype fimDosEcos(const QString& texto, const QString& segredo, qsizetype inicio) {
    const QChar* const letras = texto.constData();
    qsizetype fim = inicio + segredo.size();
    while (fim + segredo.size() <= texto.size() && std::equal(segredo.cbegin(), segredo.cend(), letras + fim))
        fim += segredo.size();
    return fim;
}

// Every occurrence of a secret in the reading and in the readings with more escapes undone.
// Each layer is read only when the text holds what starts one of its escapes, so a reply without
// escapes is searched once. Occurrences back to back in a reading are one stretch of it.
void procuraSegredos(const LeituraSemEscapes& leitura, Procura& procura, int camadas, Cobertura& cobertura) {
    const QString& texto = leitura.texto();
    for (const QString& segredo : procura.segredos) {
        Localizador origem(leitura);
        for (qsizetype inicio = texto.indexOf(segredo); inicio >= 0;) {
            const qsizetype fim = fimDosEcos(texto, segredo, inicio);
            cobertura.marca(origem(inicio), origem(fim));
            inicio = texto.indexOf(segredo, fim);
        }
    }
    if (camadas == 0) return;
    QString& espaco = procura.espacos[camadas - 1];
    for (const Escape escape : {Escape::Json, Escape::Percentual, Escape::Xml}) {
        if (!vale(leitura, escape, procura)) continue;
        auto seguinte = leitura.desfaz(escape, espaco);
        if (!seguinte) continue;
        procuraSegredos(*seguinte, procura, camadas - 1, cobertura);
        espaco = std::move(*seguinte).tiraTexto();
    }
}

// The stretches of the text that hold a secret; the readings and their memory are gone when it
// returns, before the masked text takes its own.
Cobertura cobre(const QString& texto, const QStringList& segredos) {
    const bool brancoNumSegredo =
        std::any_of(segredos.cbegin(), segredos.cend(), [](const QString& segredo) { return segredo.contains(u' '); });
    Procura procura{segredos, brancoNumSegredo, {}};
    Cobertura cobertura(texto.size());
    procuraSegredos(LeituraSemEscapes(texto), procura, kCamadas, cobertura);
    return cobertura;
}

QString mascaraDados(const QString& texto, QStringList segredos) {
    segredos.removeAll(QString());
    segredos.removeDuplicates();
    if (segredos.isEmpty() || texto.isEmpty()) return texto;
    return cobre(texto, segredos).substitui(texto);
}

}  // namespace

QString mascaraSegredos(const QString& texto, const QStringList& segredos) {
    // The given secrets first: a header's or a pair's value masked first could leave a piece of
    // an escaped secret behind, which no longer reads as the secret.
    return mascaraCabecalhos(mascaraPares(mascaraDados(texto, segredos)));
}

QString credencialBasica(const QString& usuario, const QString& senha) {
    if (usuario.isEmpty() && senha.isEmpty()) return {};
    return QString::fromLatin1((usuario + ':' + senha).toUtf8().toBase64());
}

}  // namespace kavro::platform
