/*
 * Turns query rows into one planner text file, with the parts that differ between files supplied
 * as callbacks. geraArquivoPathfind drives the sequence: the queries open and give the row count,
 * the folder is prepared, each row becomes one line, and the queries are closed whether or not
 * that worked. geraArquivoDeRegistros builds those callbacks for a file that comes from a single
 * query. Errors derived from std::exception end here as a message box and nullopt.
 */
#include "routing/export/EscritorPathfind.h"

#include "frame/DatabaseProcedures.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/QueryRows.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "routing/export/ProgressoExportacao.h"

#include <QDir>

namespace kavro::routing {

namespace {
QString mensagemDe(const std::exception& erro) {
    if (const auto* app = dynamic_cast<const AppError*>(&erro)) return app->message();
    return QString::fromLocal8Bit(erro.what());
}

QString escreveArquivo(const QString& pasta, const ArquivoPathfind& arquivo, ProgressoExportacao* progresso,
                       ArquivosDaExecucao* execucao) {
    // The queries run before the folder is touched, so a failing query creates neither folder nor
    // file. With zero rows the loop is skipped and the text is still concluded and delivered.
    const int linhas = arquivo.abreConsultas();
    preparaPastaRemessa(pasta, execucao);
    const QString base = arquivo.nomeBase + "-" + dataComHifens(frame::DataHoraServidor().date());
    ArquivoTextoRemessa texto(pasta, base, ".txt");
    if (progresso) {
        progresso->inicia(linhas, "...");
        progresso->legenda("Gerando arquivo " + QDir::toNativeSeparators(texto.caminho()) + "...");
    }
    for (int linha = 0; linha < linhas; ++linha) {
        // The panel gets the zero-based row before its record is written: for 3 rows it sees 0, 1
        // and 2.
        if (progresso) progresso->avanca(linha);
        arquivo.escreveRegistro(texto, linha);
        texto.terminaLinha();
    }
    return entregaArquivo(execucao, texto.conclui());
}
}  // namespace

std::optional<QString> geraArquivoPathfind(const QString& pasta, const ArquivoPathfind& arquivo,
                                           ProgressoExportacao* progresso, ArquivosDaExecucao* execucao) {
    std::optional<QString> caminho;
    try {
        caminho = escreveArquivo(pasta, arquivo, progresso, execucao);
    } catch (const std::exception& erro) {
        // Closed ahead of the error box, so the rows are not held while the message is shown.
        arquivo.fechaConsultas();
        mostraFalhaRemessa(arquivo.assunto, erro);
        return std::nullopt;
    }
    arquivo.fechaConsultas();
    return caminho;
}

int abreConsultaRemessa(platform::DataSet& consulta, std::optional<int> codigoEmpresa, LinhasRemessa& linhas) {
    consulta.close();
    if (codigoEmpresa) consulta.setParam("CODIGO_EMPRESA", *codigoEmpresa);
    linhas.emplace(consulta.selectQuery());
    return linhas->rowCount();
}

void fechaConsultaRemessa(platform::DataSet& consulta, LinhasRemessa& linhas) {
    // The rows go before the query closes, because they are read from the result it obtained.
    linhas.reset();
    consulta.close();
}

void preparaPastaRemessa(const QString& pasta, const ArquivosDaExecucao* execucao) {
    if (!execucao) removeProvisoriosAbandonados(pasta, QDateTime::currentDateTime());
    // mkpath also returns true for a folder that already exists, so a repeated export passes here.
    if (!QDir().mkpath(pasta))
        throw AppError(QString("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}

void mostraFalhaRemessa(const QString& assunto, const std::exception& erro) {
    platform::ShowMessage(platform::MessageKind::Error, "Não foi possível gerar o arquivo de remessa para " + assunto +
                                                            "! \n" + "Ocorreu o seguinte erro: " + mensagemDe(erro));
}

std::optional<QString> geraArquivoDeRegistros(const QString& pasta, const QString& nomeBase, const QString& assunto,
                                              platform::DataSet& consulta, std::optional<int> codigoEmpresa,
                                              RegistroRemessa registro, ProgressoExportacao* progresso,
                                              ArquivosDaExecucao* execucao) {
    LinhasRemessa linhas;
    ArquivoPathfind arquivo;
    arquivo.nomeBase = nomeBase;
    arquivo.assunto = assunto;
    // The callbacks capture locals by reference, which holds because geraArquivoPathfind calls
    // them only before it returns. This one must run first: it fills `linhas`, which
    // escreveRegistro dereferences without a check.
    arquivo.abreConsultas = [&] { return abreConsultaRemessa(consulta, codigoEmpresa, linhas); };
    arquivo.escreveRegistro = [&](ArquivoTextoRemessa& texto, int linha) { texto.escreve(registro(*linhas, linha)); };
    arquivo.fechaConsultas = [&] { fechaConsultaRemessa(consulta, linhas); };
    return geraArquivoPathfind(pasta, arquivo, progresso, execucao);
}

}  // namespace kavro::routing
