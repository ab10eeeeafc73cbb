#pragma once
#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <string>

// An XML document as lines a test compares with a hand-written one whatever prefixes either
// uses: one line per element ("{namespace}name" and its attributes by namespace, indented by
// depth), one line per text that is not only blanks. Namespace declarations are not attributes.
namespace kavro::test {

inline QStringList linhasXml(const QByteArray& xml) {
    QStringList linhas;
    QXmlStreamReader r(xml);
    int nivel = 0;
    QString texto;
    const auto fechaTexto = [&] {
        if (!texto.trimmed().isEmpty()) linhas << QString(nivel * 2, ' ') + '"' + texto + '"';
        texto.clear();
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            fechaTexto();
            QString linha = QString(nivel * 2, ' ') + '{' + r.namespaceUri().toString() + '}' + r.name().toString();
            QStringList atributos;
            for (const QXmlStreamAttribute& a : r.attributes())
                atributos << ' ' + ('{' + a.namespaceUri().toString() + '}' + a.name().toString()) + '=' + a.value().toString();
            std::sort(atributos.begin(), atributos.end());
            linhas << linha + atributos.join(QString());
            ++nivel;
            break;
        }
        case QXmlStreamReader::EndElement:
            fechaTexto();
            --nivel;
            break;
        case QXmlStreamReader::Characters: texto += r.text(); break;
        default: break;
        }
    }
    if (r.hasError()) linhas << QStringLiteral("ERRO: ") + r.errorString();
    return linhas;
}

// The same lines as one text, so that a failed comparison shows the lines that differ.
inline std::string xmlCanonico(const QByteArray& xml) { return linhasXml(xml).join('\n').toStdString() + '\n'; }

}  // namespace kavro::test
