/*
 * Writes one list of orders or customers to a file in the destination folder and gives back the
 * file's name. The two text overloads share gravaTexto, which opens the file, calls back once per
 * entry to fill a line, and then delivers the finished file. The two workbook overloads build a
 * sheet and leave the writing to gravaPlanilhaVisilog. Both order overloads also register the
 * order numbers with the run, when there is one, so that confereRemessa can compare them with the
 * orders recorded.
 */
#include "routing/export/ArquivoRemessaRoteirizador.h"

#include "frame/DatabaseProcedures.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "routing/export/PastaExportacao.h"
#include "routing/export/PlanilhasVisilog.h"
#include "routing/export/ProgressoExportacao.h"

#include <QFileInfo>

#include <functional>

namespace kavro::routing {

namespace {
using EscreveEntrada = std::function<void(ArquivoTextoRemessa&, int)>;

// The common steps of every kind: folder check, progress, a new file named by the server's
// clock, one line per entry.
std::optional<QString> gravaTexto(const QString& prefixo, int entradas, const DestinoRemessa& destino,
                                  const EscreveEntrada& escreveEntrada) {
    if (!verificaPastaExportacao(destino.pasta, destino.progresso)) return std::nullopt;
    // With a run this cleanup has already happened in the ArquivosDaExecucao constructor, so only
    // a file written without one needs it here.
    if (!destino.execucao) removeProvisoriosAbandonados(destino.pasta, QDateTime::currentDateTime());
    ProgressoExportacao* progresso = destino.progresso;
    if (progresso) progresso->inicia(entradas, "...");
    const QString base = prefixo + carimboDataHora(frame::DataHoraServidor());
    ArquivoTextoRemessa arquivo(destino.pasta, base, ".txt");
    if (progresso) progresso->legenda("Gerando Arquivo " + arquivo.nome() + "...");
    for (int i = 0; i < entradas; ++i) {
        if (progresso) progresso->avanca(i);
        escreveEntrada(arquivo, i);
        // The callback only appends to the line buffer. Ending the line here converts and writes
        // it, so a callback that ended it too would add an empty record.
        arquivo.terminaLinha();
    }
    // conclui must come first, because it flushes and closes the file before it can be renamed. If
    // anything throws before that, the destructor of arquivo removes the temporary file.
    return QFileInfo(entregaArquivo(destino.execucao, arquivo.conclui())).fileName();
}
}  // namespace

std::optional<QString> gravaArquivoRemessa(const ListaPedidosRoteirizador& pedidos, const DestinoRemessa& destino) {
    return gravaTexto("PED", pedidos.count(), destino, [&](ArquivoTextoRemessa& arquivo, int i) {
        const TPedidoRoteirizador& p = pedidos.registro(i);
        // The fields are joined with no separator, so the record must already hold them at their
        // fixed widths, and this order is the layout of the line.
        for (const QString* campo : {&p.FIdCliente, &p.FNumeroPedido, &p.FPedidoInativo, &p.FPeso, &p.FVolume})
            arquivo.escreve(*campo);
        // The field may carry padding, hence the trim. Text that is not a number would be
        // registered as order 0.
        if (destino.execucao) destino.execucao->carrega(p.FNumeroPedido.trimmed().toLongLong());
    });
}

std::optional<QString> gravaArquivoRemessa(const ListaClientesRoteirizador& clientes, const DestinoRemessa& destino) {
    return gravaTexto("CLI", clientes.count(), destino, [&](ArquivoTextoRemessa& arquivo, int i) {
        const TClienteRoteirizador& c = clientes.registro(i);
        for (const QString* campo : {&c.FId, &c.FNome, &c.FEndereco, &c.FCidade, &c.FEstado, &c.FCep, &c.FTelefone, &c.FFax})
            arquivo.escreve(*campo);
    });
}

std::optional<QString> gravaArquivoRemessa(const ListaPedidosRastreador& pedidos, const DestinoRemessa& destino) {
    // When this returns nullopt no order is registered, so the run does not count orders that no
    // file carries.
    const std::optional<QString> arquivo = gravaPlanilhaVisilog(planilhaPedidosVisilog(pedidos), "PED", pedidos.count(), destino);
    // The workbook has a row for every order of the list.
    if (arquivo && destino.execucao)
        for (int i = 0; i < pedidos.count(); ++i) destino.execucao->carrega(pedidos.registro(i).FDocumento.trimmed().toLongLong());
    return arquivo;
}

std::optional<QString> gravaArquivoRemessa(const ListaClientesRastreador& clientes, const DestinoRemessa& destino) {
    return gravaPlanilhaVisilog(planilhaClientesVisilog(clientes), "CLI", clientes.count(), destino);
}

}  // namespace kavro::routing
