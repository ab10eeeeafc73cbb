#pragma once
#include "platform/Errors.h"

#include <QSet>

namespace kavro::routing {

// An export met orders (or, for Visilog, customers) that another user's run recorded as sent
// after they were listed, or in the same instant: the export records nothing and publishes no
// file, and its message names them.
class JaEnviadosPorOutro : public AppError {
public:
    enum Tipo { Pedidos, Clientes };
    JaEnviadosPorOutro(Tipo tipo, const QSet<qint64>& numeros);
    Tipo tipo() const { return m_tipo; }
    const QSet<qint64>& numeros() const { return m_numeros; }

private:
    Tipo m_tipo;
    QSet<qint64> m_numeros;
};

}  // namespace kavro::routing
