#pragma once
// The Visilog workbooks' tests: an order list holding every column the Visilog records read, the
// names the workbooks of the next seconds will take, and reading a workbook back.
#include "frame/DatabaseProcedures.h"
#include "platform/DataSet.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "support/SheetReader.h"
#include "support/SqlLiteral.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <unistd.h>

namespace kavro::test::visilog {

// One row of an order list as the Visilog records read it (the export fixture's customers).
struct LinhaVisilog {
    qint64 pedido;
    int selecionado = 1;
    qint64 cliente = 200;
    QString razaoSocial = "Açougue São João Ltda";
    QString fantasia = "Açougue SJ";
    QString endereco = "Rua da Consolação, 1500";
    QString numero = "1500";
    QString bairro = "Consolação";
    QString cidade = "São Paulo";
    QString uf = "SP";
    QString cep = "01304001";
    QVariant entrega = QDate(2024, 5, 20);  // null: the order has no delivery date
    double peso = 18.5;
    double qtde = 14;
    double valor = 625.75;
    double tempo = 0.5;
    qint64 regiao = 7;
    QString nomeRegiao = "Capital";
};

inline void abreLinhas(platform::DataSet& lista, const QList<LinhaVisilog>& linhas) {
    QStringList selects;
    for (const LinhaVisilog& l : linhas)
        selects << QString("SELECT %1 AS SELECIONADO, %2::bigint AS SEQUENCIAL_PEDIDO, 'L'::text AS SITUACAO, "
                           "NULL::text AS PEDIDO_INATIVO, %3::bigint AS CODIGO_CLIENTE, %4::text AS RAZAO_SOCIAL, "
                           "%5::text AS NOME_FANTAZIA, %6::text AS ENDERECO, %7::text AS NUMERO, %8::text AS BAIRRO, "
                           "%9::text AS CIDADE, %10::text AS UF, 'Estado'::text AS ESTADO, %11::text AS CEP, "
                           "''::text AS TELEFONE, ''::text AS FAX, CAST(%12 AS timestamp) AS DATA_ENTREGA, "
                           "%13::numeric AS TOTAL_PESO, %14::numeric AS TOTAL_QTDE, %15::numeric AS VALOR_TOTAL, "
                           "%16::numeric AS TEMPO_SERVICO, %17::bigint AS SEQUENCIAL_REGIAO_VENDA, %18::text AS NOME")
                       .arg(l.selecionado)
                       .arg(l.pedido)
                       .arg(l.cliente)
                       .arg(literalSql(l.razaoSocial), literalSql(l.fantasia), literalSql(l.endereco),
                            literalSql(l.numero), literalSql(l.bairro), literalSql(l.cidade), literalSql(l.uf),
                            literalSql(l.cep))
                       .arg(l.entrega.isNull() ? QString("NULL") : literalSql(l.entrega.toDate().toString(Qt::ISODate)))
                       .arg(l.peso)
                       .arg(l.qtde)
                       .arg(l.valor)
                       .arg(l.tempo)
                       .arg(l.regiao)
                       .arg(literalSql(l.nomeRegiao));
    lista.setSql(selects.join(" UNION ALL "));
    lista.open();
}

// The names a workbook written within the next `segundos` seconds of the server clock can take
// (one second back too, as the clock may have turned meanwhile).
inline QStringList nomesDosProximosSegundos(const QString& prefixo, int segundos = 40) {
    const QDateTime agora = frame::DataHoraServidor();
    QStringList nomes;
    for (int s = -1; s <= segundos; ++s) nomes << prefixo + routing::carimboDataHora(agora.addSecs(s)) + ".xls";
    return nomes;
}

// The temporary name this process gives a file it writes aside for `nome` in the folder.
inline QString nomeProvisorio(const QString& nome) {
    char texto[256] = {};
    gethostname(texto, sizeof texto - 1);
    QString maquina = QString::fromLocal8Bit(texto);
    maquina.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
    if (maquina.isEmpty()) maquina = "maquina";
    return "." + nome + "." + maquina + "-" + QString::number(getpid()) + ".tmp";
}

inline void gravaTexto(const QString& caminho, const QByteArray& conteudo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + caminho.toStdString());
    arquivo.write(conteudo);
}

// The first worksheet of a workbook as the reader gives it.
inline QJsonObject primeiraPlanilha(const QString& caminho) {
    return readSheet(caminho).value("sheets").toArray().at(0).toObject();
}
inline QJsonArray linhasDe(const QJsonObject& planilha) { return planilha.value("rows").toArray(); }
inline QJsonObject celula(const QJsonObject& planilha, int linha, int coluna) {
    return linhasDe(planilha).at(linha).toArray().at(coluna).toObject();
}

}  // namespace kavro::test::visilog
