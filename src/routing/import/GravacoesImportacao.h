#pragma once
#include "monitoring/core/Roteirizador.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

namespace kavro::routing {

// Key lists of a file import: the inconsistencies raised, the load lists created, the orders
// of the route being read.
inline constexpr int kChaveInconsistencias = 1;
inline constexpr int kChaveRomaneios = 2;
inline constexpr int kChavePedidosDaRota = 3;

// An accepted order's link: its plan-order row, its order columns and its entry in key list 3.
struct VinculoPedido {
    qint64 pedido = 0;
    double romaneio = 0;
    QString placa;                 // the plate given for the order
    qint64 ordemCarregamento = 0;  // also the order's loading and delivery order for Roadnet
    std::optional<RotaMonitoramento> monitoramento;
};

// Where a planner's coordinates go.
enum class DestinoCoordenadas { LocalEntrega, Cliente };

// The writes of a file import that nothing of the import reads back before its end: key lists,
// plan orders, order links, stored inconsistencies deleted and coordinates. Held while `adia`
// is on, then written by `grava` in a few statements over all the rows (the plan orders get
// their ids from the sequence in the order they were accepted), ending as the same rows as
// writing each one at once. Outside an import each write is made at once.
class GravacoesImportacao {
public:
    GravacoesImportacao(int codigoEmpresa, Roteirizador roteirizador)
        : m_codigoEmpresa(codigoEmpresa), m_roteirizador(roteirizador) {}

    // The plan and database user the links are written with; `adia` holds every write from now
    // until `grava`.
    void configura(double idPlano, const QString& usuario, bool adia);
    // Drops what is held and writes at once from now on (the import was rolled back).
    void descarta();
    bool temPendentes() const;
    // Writes what is held. A failure throws the database's error and drops what was held (the
    // import then ends in a rollback).
    void grava();

    void limpaChave(int chave);
    void insereChave(int chave, double numero);
    // Deletes the order's stored inconsistencies of earlier imports.
    void limpaInconsistencias(qint64 pedido);
    void vincula(const VinculoPedido& vinculo);
    void coordenadas(DestinoCoordenadas destino, qint64 chave, const QString& latitude, const QString& longitude);

private:
    struct Coordenadas {
        QString latitude;
        QString longitude;
    };

    void gravaChaves();
    void gravaInconsistenciasLimpas();
    void gravaPlanoPedidos();
    void gravaPedidos();
    void gravaPedidos(const QVector<const VinculoPedido*>& vinculos, bool comMonitoramento);
    void gravaCoordenadas(DestinoCoordenadas destino);

    void vinculaAgora(const VinculoPedido& vinculo);
    static void coordenadasAgora(DestinoCoordenadas destino, qint64 chave, const Coordenadas& valores);

    int m_codigoEmpresa;
    Roteirizador m_roteirizador;
    double m_idPlano = 0;
    QString m_usuario;
    bool m_adia = false;

    QSet<int> m_chavesLimpas;               // key lists cleared since the last write
    QMap<int, QList<double>> m_chaves;      // entries added since their list's last clearing
    QVector<qint64> m_inconsistenciasLimpas;
    QVector<VinculoPedido> m_vinculos;
    // The last coordinates given for each place or customer, in the order first given.
    QHash<qint64, Coordenadas> m_coordenadas[2];
    QVector<qint64> m_ordemCoordenadas[2];
};

}  // namespace kavro::routing
