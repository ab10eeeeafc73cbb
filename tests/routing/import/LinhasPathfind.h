#pragma once
// Lines of a Pathfind plain return, built field by field at their columns so a test reads as the
// layout does.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kavro::test::pathfind {

// Puts `valor` at the 1-based column `inicio` of `linha`, widening it with blanks as needed.
inline void poe(QString& linha, int inicio, const QString& valor) {
    if (linha.size() < inicio - 1 + valor.size()) linha = linha.leftJustified(inicio - 1 + valor.size(), u' ');
    linha.replace(inicio - 1, valor.size(), valor);
}

// A 90-character route header.
inline QString cabecalho(const QString& placa, const QString& entregas = "02", const QString& distancia = "00123.40",
                         const QString& pedagio = "0000.00") {
    QString linha = QString(90, u' ');
    poe(linha, 1, "HEADER");
    poe(linha, 8, placa.leftJustified(8, u' ', true));
    poe(linha, 25, entregas.rightJustified(2, u'0', true));
    poe(linha, 76, distancia.rightJustified(8, u' ', true));
    poe(linha, 84, pedagio.rightJustified(7, u' ', true));
    return linha;
}

// An order line (82 characters).
inline QString linhaPedido(qint64 pedido, int ordem, qint64 cliente = 200, const QString& latitude = "-23.55052",
                           const QString& longitude = "-46.63331", const QString& placa = "ABC1D23") {
    QString linha;
    poe(linha, 1, "PEDIDO");
    poe(linha, 8, placa.leftJustified(8, u' ', true));
    poe(linha, 17, QString::number(ordem).rightJustified(3, u'0'));
    poe(linha, 20, QString::number(cliente).rightJustified(15, u'0'));
    poe(linha, 44, QString::number(pedido).rightJustified(15, u'0'));
    poe(linha, 62, latitude.leftJustified(10, u' ', true));
    poe(linha, 73, longitude.leftJustified(10, u' ', true));
    return linha;
}

// A drawing line: "POLY" and then the drawing from column 17.
inline QString linhaDesenho(const QString& desenho) { return QString("POLY").leftJustified(16, u' ') + desenho; }

// The file: lines joined by CR LF, one after the last, in Windows-1252 (plain ASCII here).
inline QByteArray arquivo(const QStringList& linhas) { return (linhas.join("\r\n") + "\r\n").toLatin1(); }

}  // namespace kavro::test::pathfind
