#pragma once
#include <QDateTime>
#include <QString>
#include <QVector>

namespace kavro::routing {

// One order (or route, with order 0) that a file import could not place.
struct Inconsistencia {
    double idInconsistencia = 0;   // from KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON
    double sequencialRomaneio = 0; // the load list being built
    double sequencialPedido = 0;   // 0 for the route itself
    QString descricao;             // at most kTamanhoDescricao characters
    int codigoEmpresa = 0;
    QDateTime dataImportacao;      // server date and time
    QString placa;                 // the route's plate
};

// The inconsistencies of one file import, in the order they were raised. Held in memory only:
// a file import with inconsistencies is rolled back whole, so the list is all that remains of
// it for the user to read.
class ListaInconsistencias {
public:
    static constexpr int kTamanhoDescricao = 250;

    void limpa() { m_linhas.clear(); }
    // Keeps the first kTamanhoDescricao characters of the message.
    void adiciona(Inconsistencia linha);
    const QVector<Inconsistencia>& linhas() const { return m_linhas; }
    int tamanho() const { return m_linhas.size(); }

private:
    QVector<Inconsistencia> m_linhas;
};

}  // namespace kavro::routing
