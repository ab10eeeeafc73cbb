#include "platform/MascaraSegredos.h"

#include "platform/LeituraSemEscapes.h"

#include <QRegularExpression>

#include <algorithm>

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

// A stretch of the text as received that holds a secret in some form.
struct Trecho {
    qsizetype inicio = 0;
    qsizetype fim = 0;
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
};

bool vale(const LeituraSemEscapes& leitura, Escape escape, const Procura& procura) {
    return escape != Escape::Percentual || procura.brancoNumSegredo || leitura.texto().contains(u'%');
}

// Every occurrence of a secret in the reading and in the readings with more escapes undone.
// Each layer is read only when the text holds what starts one of its escapes, so a reply without
// escapes is searched once.
void procuraSegredos(const LeituraSemEscapes& leitura, const Procura& procura, int camadas, QVector<Trecho>& trechos) {
    const QString& texto = leitura.texto();
    for (const QString& segredo : procura.segredos) {
        for (qsizetype p = texto.indexOf(segredo); p >= 0; p = texto.indexOf(segredo, p + segredo.size()))
            trechos.append({leitura.origem(p), leitura.origem(p + segredo.size())});
    }
    if (camadas == 0) return;
    for (const Escape escape : {Escape::Json, Escape::Percentual, Escape::Xml}) {
        if (!vale(leitura, escape, procura)) continue;
        if (const auto seguinte = leitura.desfaz(escape)) procuraSegredos(*seguinte, procura, camadas - 1, trechos);
    }
}

// The text with each stretch (stretches that overlap or touch as one) replaced by the mask.
QString substituiTrechos(const QString& texto, QVector<Trecho> trechos) {
    if (trechos.isEmpty()) return texto;
    std::sort(trechos.begin(), trechos.end(), [](const Trecho& a, const Trecho& b) { return a.inicio < b.inicio; });
    QString resultado;
    resultado.reserve(texto.size());
    qsizetype copiado = 0;
    for (qsizetype i = 0; i < trechos.size();) {
        const qsizetype inicio = trechos[i].inicio;
        qsizetype fim = trechos[i].fim;
        for (++i; i < trechos.size() && trechos[i].inicio <= fim; ++i) fim = std::max(fim, trechos[i].fim);
        resultado.append(QStringView(texto).mid(copiado, inicio - copiado));
        resultado.append(textoMascara());
        copiado = fim;
    }
    resultado.append(QStringView(texto).mid(copiado));
    return resultado;
}

QString mascaraDados(const QString& texto, QStringList segredos) {
    segredos.removeAll(QString());
    segredos.removeDuplicates();
    if (segredos.isEmpty() || texto.isEmpty()) return texto;
    Procura procura{segredos};
    for (const QString& segredo : segredos) procura.brancoNumSegredo = procura.brancoNumSegredo || segredo.contains(u' ');
    QVector<Trecho> trechos;
    procuraSegredos(LeituraSemEscapes(texto), procura, kCamadas, trechos);
    return substituiTrechos(texto, std::move(trechos));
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
