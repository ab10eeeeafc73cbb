/*
 * Builds the Visilog order and customer worksheets and saves a worksheet as an .xls file in the
 * export folder. The sheet builders put a title row first and then one row per record, matching
 * values to titles by position alone. Saving checks the folder, settles the name and a possible
 * replacement with the user, makes the bytes in memory, writes them to a provisional file and
 * hands that over for its final name. A returned file name means the file was handed over; an
 * empty result means the folder is missing, the user declined or the disk refused.
 */
#include "routing/export/PlanilhasVisilog.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileErrors.h"
#include "platform/XlsBiffWriter.h"
#include "routing/export/ArquivoProvisorio.h"
#include "routing/export/ArquivoRemessaRoteirizador.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "routing/export/PastaExportacao.h"
#include "routing/export/ProgressoExportacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <memory>
#include <utility>

namespace kavro::routing {

namespace {

// A title and its width stay together, so the two lists that `planilhaComTitulos` fills from them
// have the same length.
struct Coluna {
    const char* titulo;
    double largura;  // in the spreadsheet's character units
};

// Counted from zero and tied to the fifth title below; moving that column without changing this
// would put the date format on another one.
constexpr int kColunaDataPrevista = 4;  // "Dt Prevista de Operacao"

// The order of these 24 titles must match the value list in `planilhaPedidosVisilog`; nothing
// checks it. Longitude comes before Latitude here, the reverse of the customer sheet.
const std::initializer_list<Coluna> kColunasPedidos = {
    {"Documento", 12},   {"CNPJ Cliente", 15}, {"Nome", 7},           {"Dt. Registro", 15},
    {"Dt Prevista de Operacao", 26},           {"Peso", 7},           {"Volume", 9},
    {"Valor", 8},        {"Tempo Servico", 16}, {"Inicio Janela", 16}, {"Fim Janela", 13},
    {"Endereco", 11},    {"Numero", 9},        {"Bairro", 9},         {"Cidade", 9},
    {"Estado (UF)", 14}, {"CEP", 6},           {"Complemento", 14},   {"Referencia", 13},
    {"Longitude", 12},   {"Latitude", 11},     {"Obs.", 7},           {"Tipo Trans (D,I)", 19},
    {"Tipo Operacao", 16},
};

// These 36 titles pair by position with the values in `planilhaClientesVisilog`, so a column is
// added or moved in both places.
const std::initializer_list<Coluna> kColunasClientes = {
    {"ID_Entrada", 13},         {"CNPJ", 7},                {"Nome", 7},               {"Endereco", 11},
    {"Numero", 9},              {"Referencia", 13},         {"Bairro", 9},             {"Cidade", 9},
    {"Estado (UF)", 14},        {"CEP", 6},                 {"Interface", 12},         {"Complemento", 14},
    {"Latitude", 11},           {"Longitude", 12},          {"Tipo Transp (D,I)", 20}, {"Dt. Registro", 15},
    {"Inicio Janela", 16},      {"Fim Janela", 13},         {"Tempo Servico", 16},     {"Cod. Setor", 13},
    {"Descr. Setor", 15},       {"Cod. SubSetor", 16},      {"Descr. SubSetor", 18},   {"Cod Regiao", 13},
    {"Descr. Regiao", 16},      {"Obs.", 7},                {"Endere. Transp", 17},    {"Num. Transp", 14},
    {"CEP Transp", 13},         {"Bairro Transp", 16},      {"Cidade Transp", 16},     {"Estado (UF) Transp", 21},
    {"Complemento Transp", 21}, {"Nome Transp", 14},        {"Latitude Transp", 18},   {"Longitude Transp", 19},
};

// The worksheet with its title row (plain text cells, as the spreadsheet's own cells) and widths.
platform::Sheet planilhaComTitulos(const QString& nome, std::initializer_list<Coluna> colunas, int entradas) {
    platform::Sheet planilha;
    planilha.name = nome;
    QVariantList titulos;
    for (const Coluna& coluna : colunas) {
        titulos << QString::fromUtf8(coluna.titulo);
        planilha.columnWidths << coluna.largura;
    }
    // One more than the records, for the title row.
    planilha.rows.reserve(entradas + 1);
    planilha.rows << titulos;
    return planilha;
}

void avisoErroSalvar(const QString& caminho) {
    platform::ShowMessage(platform::MessageKind::Warning, kErroSalvarPlanilha + QDir::toNativeSeparators(caminho));
}

// `exists` follows links and answers false for a link whose target is gone, yet the name is still
// taken; the second test catches that case.
bool existePlanilhasVisilog(const QString& caminho) { return QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); }

// The workbook's bytes into the run's temporary file; false (the file removed) when the file
// system refused them.
bool gravaBytes(QFile& arquivo, const QByteArray& bytes) {
    // A short write counts as a failure, and the flush brings out errors, such as a full disk,
    // that buffering would hide.
    const bool gravado = arquivo.write(bytes) == bytes.size() && arquivo.flush();
    arquivo.close();
    // The error is read after closing because the close itself can fail.
    if (gravado && arquivo.error() == QFileDevice::NoError) return true;
    arquivo.remove();
    return false;
}

}  // namespace

platform::Sheet planilhaPedidosVisilog(const ListaPedidosRastreador& pedidos) {
    platform::Sheet planilha = planilhaComTitulos("Pedidos_xls", kColunasPedidos, pedidos.count());
    for (int i = 0; i < pedidos.count(); ++i) {
        const TPedidoRastreador& p = pedidos.registro(i);
        QVariant dataPrevista;
        if (p.FDTPrevistaOperacao.isValid()) {
            dataPrevista = p.FDTPrevistaOperacao;
            // Row 0 holds the titles, so record 0 is formatted at row 1, the index its values take
            // when they are appended below.
            planilha.setNumberFormat(i + 1, kColunaDataPrevista, kFormatoDataVisilog);
        }
        // Without a valid date the cell receives a null variant and no date format.
        planilha.rows << QVariantList{p.FDocumento,  p.FCNPJCliente, p.FNome,       p.FDTRegistro,  dataPrevista,
                                      p.FPeso,       p.FVolume,      p.FValor,      p.FTempoServico, p.FInicioJanela,
                                      p.FFimJanela,  p.FEndereco,    p.FNumero,     p.FBairro,      p.FCidade,
                                      p.FEstadoUF,   p.FCEP,         p.FComplemento, p.FReferencia, p.FLongitude,
                                      p.FLatitude,   p.FObs,         p.FTipoTrans,  p.FTipoOperacao};
    }
    return planilha;
}

platform::Sheet planilhaClientesVisilog(const ListaClientesRastreador& clientes) {
    platform::Sheet planilha = planilhaComTitulos("Clientes_xls", kColunasClientes, clientes.count());
    for (int i = 0; i < clientes.count(); ++i) {
        const TClienteRastreador& c = clientes.registro(i);
        // Unlike the order sheet, no cell gets a number format here.
        planilha.rows << QVariantList{
            c.FIDEntrada,    c.FCNPJ,          c.FNome,         c.FEndereco,        c.FNumero,       c.FReferencia,
            c.FBairro,       c.FCidade,        c.FEstadoUF,     c.FCEP,             c.FInterface,    c.FComplemento,
            c.FLatitude,     c.FLongitude,     c.FTipoTransp,   c.FDTRegistro,      c.FInicioJanela, c.FFimJanela,
            c.FTempoServico, c.FCodSetor,      c.FDescSetor,    c.FCodSubSetor,     c.FDescSubSetor, c.FCodRegiao,
            c.FDescRegiao,   c.FObs,           c.FEndereTransp, c.FNumTransp,       c.FCepTransp,    c.FBairroTransp,
            c.FCidadeTransp, c.FEstadoUFTransp, c.FComplemTransp, c.FNomeTransp,    c.FLatitudeTransp,
            c.FLongitudeTransp};
    }
    return planilha;
}

std::optional<QString> gravaPlanilhaVisilog(const platform::Sheet& planilha, const QString& prefixo, int entradas,
                                            const DestinoRemessa& destino) {
    if (!verificaPastaExportacao(destino.pasta, destino.progresso)) return std::nullopt;
    // Leftovers are cleared here only when the file is saved on its own, outside an export run.
    if (!destino.execucao) removeProvisoriosAbandonados(destino.pasta, QDateTime::currentDateTime());
    ProgressoExportacao* progresso = destino.progresso;
    // `entradas` only sets the length of the progress panel; the rows written are those already in
    // the sheet.
    if (progresso) progresso->inicia(entradas, "...");
    // The stamp comes from the database server, so names do not depend on the workstation's clock.
    const QString base = prefixo + carimboDataHora(frame::DataHoraServidor());
    const QString extensao = ".xls";
    const QString caminho = caminhoNaPasta(destino.pasta, base + extensao);
    if (progresso) progresso->legenda("Gerando Arquivo " + base + extensao + "...");

    // Kept in a variable because the answer also decides below which kind of provisional file is
    // created.
    const bool substitui = existePlanilhasVisilog(caminho);
    // Anything but Yes ends here, before the workbook is built or a file is created, and with no
    // error message.
    if (substitui && platform::ShowMessage(platform::MessageKind::Warning, kPerguntaSubstituirPlanilha,
                                           platform::ButtonYes | platform::ButtonNo) != platform::ButtonYes)
        return std::nullopt;
    if (progresso) progresso->avanca(0);

    // Every cell is checked before a file is created: a refused workbook leaves nothing behind.
    const QByteArray bytes = platform::xlsFileBytes({planilha});
    ArquivoProvisorio arquivo;
    std::unique_ptr<QFile> aberto;
    // Covers only the creation of the file; an exception raised while the workbook's bytes are
    // made goes on to the caller.
    try {
        aberto = substitui ? criaArquivoProvisorioSubstituto(destino.pasta, base, extensao, arquivo)
                           : criaArquivoProvisorio(destino.pasta, base, extensao, arquivo);
    } catch (const AppError&) {
        avisoErroSalvar(caminho);
        return std::nullopt;
    }
    if (!gravaBytes(*aberto, bytes)) {
        // Uses the final path held by the provisional file, which exists by now; the creation
        // failure above has only the path asked for.
        avisoErroSalvar(arquivo.caminhoFinal());
        return std::nullopt;
    }
    // The file is already closed at this point. The name returned is taken from the path the
    // delivery gives back, without the folder, and not from the name first proposed.
    return QFileInfo(entregaArquivo(destino.execucao, std::move(arquivo))).fileName();
}

}  // namespace kavro::routing
