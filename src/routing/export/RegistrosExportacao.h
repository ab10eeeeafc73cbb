#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <memory>
#include <utility>
#include <vector>

namespace kavro::routing {

// Records of one export or re-send run: fields only. A field the run does not fill stays empty
// or zero.

// An order of the generic planner and of Pathfind.
class TPedidoRoteirizador {
public:
    QString FIdCliente;           // CODIGO_CLIENTE right-aligned in 15
    QString FNumeroPedido;        // SEQUENCIAL_PEDIDO right-aligned in 15
    QString FPedidoInativo;       // "S" for a cancelled order, else a blank
    QString FPeso;                // TOTAL_PESO as 000000000,000000
    QString FVolume;              // TOTAL_QTDE as 000000000,000000
    QString FSituacaoPedido;      // SITUACAO when exported
    QString FSituacaoIntegracao;  // "E"
};

// A customer of the generic planner.
class TClienteRoteirizador {
public:
    QString FId;        // right-aligned in 15
    QString FNome;      // left-aligned in 60
    QString FEndereco;  // left-aligned in 50
    QString FCidade;    // left-aligned in 30
    QString FEstado;    // left-aligned in 20
    QString FCep;       // right-aligned in 10
    QString FTelefone;  // right-aligned in 20
    QString FFax;       // right-aligned in 20
};

// An order line of the Visilog orders workbook; the workbook's 24 columns are the first 24 fields.
class TPedidoRastreador {
public:
    QString FDocumento;
    QString FCNPJCliente;
    QString FNome;
    QString FDTRegistro;
    QDateTime FDTPrevistaOperacao;  // invalid when the order has no delivery date
    double FPeso = 0;
    double FVolume = 0;
    double FValor = 0;
    double FTempoServico = 0;
    double FInicioJanela = 0;
    double FFimJanela = 0;
    QString FEndereco;
    QString FNumero;
    QString FBairro;
    QString FCidade;
    QString FEstadoUF;
    QString FCEP;
    QString FComplemento;
    QString FReferencia;
    double FLongitude = 0;
    double FLatitude = 0;
    QString FObs;
    QString FTipoTrans;
    QString FTipoOperacao;
    QString FSituacaoPedido;
    QString FSituacaoIntegracao;
};

// A customer line of the Visilog customers workbook; the workbook's 36 columns are the first 36 fields.
class TClienteRastreador {
public:
    QString FIDEntrada;  // "I" never sent, "A" marked to be sent again
    QString FCNPJ;       // the customer's code
    QString FNome;
    QString FEndereco;
    QString FNumero;
    QString FReferencia;
    QString FBairro;
    QString FCidade;
    QString FEstadoUF;
    QString FCEP;
    QString FInterface;
    QString FComplemento;
    double FLatitude = 0;
    double FLongitude = 0;
    QString FTipoTransp;
    QString FDTRegistro;
    double FInicioJanela = 0;
    double FFimJanela = 0;
    double FTempoServico = 0;
    QString FCodSetor;
    QString FDescSetor;
    QString FCodSubSetor;
    QString FDescSubSetor;
    QString FCodRegiao;
    QString FDescRegiao;
    QString FObs;
    QString FEndereTransp;
    QString FNumTransp;
    QString FCepTransp;
    QString FBairroTransp;
    QString FCidadeTransp;
    QString FEstadoUFTransp;
    QString FComplemTransp;
    QString FNomeTransp;
    double FLatitudeTransp = 0;
    double FLongitudeTransp = 0;
    QString FSituacaoIntegracao;
};

// An order of Roadnet.
class TPedidoRoadnet {
public:
    QString FNumeroPedido;
    QString FCodigoCliente;
    QString FCodigoRepresentante;
    QString FNomeRepresentante;
    QString FPeso;
    QString FQuantidade;
    QString FValor;
    QString FDataEntrega;
    QString FSituacaoPedido;
    QString FSituacaoIntegracao;
};

// The entries (key text, record) of one run, in the order they were added. The list owns its
// records; a key is held once.
template <typename Registro>
class ListaExportacao {
public:
    bool contem(const QString& chave) const { return m_indice.contains(chave); }
    // Adds the record under the key; false (and the record dropped) when the key is already held.
    bool adiciona(const QString& chave, std::unique_ptr<Registro> registro) {
        if (contem(chave)) return false;
        m_indice.insert(chave, m_entradas.size());
        m_entradas.push_back({chave, std::move(registro)});
        return true;
    }
    int count() const { return int(m_entradas.size()); }
    bool isEmpty() const { return m_entradas.empty(); }
    const QString& chave(int i) const { return m_entradas.at(i).first; }
    const Registro& registro(int i) const { return *m_entradas.at(i).second; }

private:
    std::vector<std::pair<QString, std::unique_ptr<Registro>>> m_entradas;
    QHash<QString, int> m_indice;
};

using ListaPedidosRoteirizador = ListaExportacao<TPedidoRoteirizador>;
using ListaClientesRoteirizador = ListaExportacao<TClienteRoteirizador>;
using ListaPedidosRastreador = ListaExportacao<TPedidoRastreador>;
using ListaClientesRastreador = ListaExportacao<TClienteRastreador>;
using ListaPedidosRoadnet = ListaExportacao<TPedidoRoadnet>;

// Frees every record of the list and the list itself; a missing list is ignored.
template <typename Registro>
void liberaLista(std::unique_ptr<ListaExportacao<Registro>>& lista) noexcept {
    lista.reset();
}

}  // namespace kavro::routing
