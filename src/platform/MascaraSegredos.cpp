#include "platform/MascaraSegredos.h"

#include <QRegularExpression>
#include <QUrl>

namespace kavro::platform {

namespace {

QString textoMascara() { return QStringLiteral("***"); }

// The value of a token pair of JSON ("token": "…") or of a form or query text (token=…).
QString mascaraPares(const QString& texto) {
    static const QRegularExpression json(
        QStringLiteral(R"re(("(?:access_token|refresh_token|token)"\s*:\s*)"(?:[^"\\]|\\.)*")re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression formulario(
        QStringLiteral(R"re((\b(?:access_token|refresh_token|token)=)[^&\s"]*)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(json, QStringLiteral("\\1\"") + textoMascara() + '"');
    resultado.replace(formulario, QStringLiteral("\\1") + textoMascara());
    return resultado;
}

// A credential header echoed back: "Authorization: Basic …" on a line of its own, or the header's
// name as a JSON or form key ("authorization":"Bearer …", ["…"], authorization=…). The whole
// value goes, scheme and all: a scheme left alone would say which kind of secret stood there.
QString mascaraCabecalhos(const QString& texto) {
    static const QRegularExpression cabecalho(
        QStringLiteral(R"re((\b(?:authorization|x-app-trafegus)\b(?:\\?["'])?\s*[:=]\s*\[?\s*(?:\\?["'])?)((?:basic|bearer)\s+)?[^"'\\\s,;&\]}<]+)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString resultado = texto;
    resultado.replace(cabecalho, QStringLiteral("\\1") + textoMascara());
    return resultado;
}

// A secret also travels percent-encoded (a form body) or escaped inside a JSON string.
QStringList formasDoSegredo(const QString& segredo) {
    QStringList formas{segredo};
    const QString codificado = QString::fromLatin1(QUrl::toPercentEncoding(segredo));
    if (codificado != segredo) formas << codificado;
    QString escapado = segredo;
    escapado.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\"")).replace('/', QStringLiteral("\\/"));
    if (escapado != segredo) formas << escapado;
    return formas;
}

}  // namespace

QString mascaraSegredos(const QString& texto, const QStringList& segredos) {
    QString resultado = mascaraCabecalhos(mascaraPares(texto));
    for (const QString& segredo : segredos) {
        if (segredo.isEmpty()) continue;
        for (const QString& forma : formasDoSegredo(segredo)) resultado.replace(forma, textoMascara());
    }
    return resultado;
}

QString credencialBasica(const QString& usuario, const QString& senha) {
    if (usuario.isEmpty() && senha.isEmpty()) return {};
    return QString::fromLatin1((usuario + ':' + senha).toUtf8().toBase64());
}

}  // namespace kavro::platform
