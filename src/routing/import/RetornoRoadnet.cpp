/*
 * Reads semicolon-separated lines, one order each, and groups them into routes. A line is split
 * into trimmed fields and converted in full before it joins the current route or opens a new one.
 * A missing field, or a malformed number or date, throws ArquivoRetornoRecusado naming the line
 * and the field, so the caller gets either the whole result or none. Byte input passes through
 * linhasRetorno and then takes the same path as ready-made lines.
 */
#include "routing/import/RetornoRoadnet.h"

#include "routing/import/CamposRetorno.h"
#include "routing/import/NumeroRetorno.h"

#include <QDate>

namespace kavro::routing {

namespace {

constexpr int kCampos = 6;

// A field by its position, as it reads in a sentence.
struct CampoRetornoRoadnet {
    const char* nome;  // with its article
    int numero;        // from 1
};

constexpr CampoRetornoRoadnet kPlaca{"a placa", 1};
constexpr CampoRetornoRoadnet kDistanciaRetornoRoadnet{"a distância", 2};
constexpr CampoRetornoRoadnet kOrdem{"a ordem de carregamento", 3};
constexpr CampoRetornoRoadnet kData{"a data", 4};
constexpr CampoRetornoRoadnet kPedido{"o pedido", 5};
constexpr CampoRetornoRoadnet kRota{"o número da rota", 6};

// "Linha 7: a data (campo 4)"
QString descricaoRetornoRoadnet(int numeroLinha, const CampoRetornoRoadnet& campo) {
    return QString("Linha %1: %2 (campo %3)").arg(numeroLinha).arg(QString::fromUtf8(campo.nome)).arg(campo.numero);
}

// The line's fields, each trimmed; fewer than six when the line has fewer.
class CamposLinha {
public:
    CamposLinha(const QString& linha, int numeroLinha) : m_numeroLinha(numeroLinha) {
        for (QStringView campo : QStringView(linha).split(u';')) {
            // Whatever follows the sixth field is ignored, so a trailing ";" does no harm.
            if (m_campos.size() == kCampos) break;
            m_campos.append(aparado(campo));
        }
    }

    int numeroLinha() const { return m_numeroLinha; }

    const QString& texto(const CampoRetornoRoadnet& campo) const {
        // A short line fails only when a field it lacks is asked for: with four fields, the plate
        // can be read but the order number, field 5, throws.
        if (campo.numero > m_campos.size())
            throw ArquivoRetornoRecusado(QString("Linha %1: a linha termina antes d%2 (campo %3).")
                                             .arg(m_numeroLinha)
                                             .arg(QString::fromUtf8(campo.nome))
                                             .arg(campo.numero));
        return m_campos.at(campo.numero - 1);
    }

    // It never returns, so callers can dereference their optional right after the check that calls
    // it.
    [[noreturn]] void recusa(const CampoRetornoRoadnet& campo, const char* motivo) const {
        throw ArquivoRetornoRecusado(descricaoRetornoRoadnet(m_numeroLinha, campo) + " " + QString::fromUtf8(motivo));
    }

private:
    int m_numeroLinha;
    QStringList m_campos;
};

double distancia(const CamposLinha& campos) {
    QString texto = campos.texto(kDistanciaRetornoRoadnet);
    // Both decimal marks are accepted: "12,5" and "12.5" give 12.5. A grouped "1.234,5" turns into
    // "1.234.5" and is refused.
    texto.replace(u',', u'.');
    const auto valor = numeroRetorno(texto);
    if (!valor) campos.recusa(kDistanciaRetornoRoadnet, "não é um número.");
    return *valor;
}

qint64 inteiroRetornoRoadnet(const CamposLinha& campos, const CampoRetornoRoadnet& campo) {
    const QString& texto = campos.texto(campo);
    if (!numeroRetorno(texto)) campos.recusa(campo, "não é um número.");
    const auto valor = inteiroRetorno(texto);
    if (!valor) campos.recusa(campo, "não é um número inteiro.");
    return *valor;
}

// A part of the date: digits only (the "-" between the parts leaves no room for a sign).
std::optional<int> parteData(QStringView texto) {
    // Nine digits at most keep toInt within range, as 999999999 still fits an int.
    if (texto.isEmpty() || texto.size() > 9) return std::nullopt;
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return std::nullopt;
    return texto.toInt();
}

// The date is checked but not kept, so a bad one refuses the file although no route or order
// carries it. Year, month and day need no zero padding: "2024-2-5" passes, while "2024-02-30"
// fails as a calendar date.
void validaData(const CamposLinha& campos) {
    const QList<QStringView> partes = QStringView(campos.texto(kData)).split(u'-');
    if (partes.size() != 3) campos.recusa(kData, "não é uma data válida.");
    const auto ano = parteData(partes[0]);
    const auto mes = parteData(partes[1]);
    const auto dia = parteData(partes[2]);
    if (!ano || !mes || !dia || *ano < 1 || *ano > 9999 || !QDate::isValid(*ano, *mes, *dia))
        campos.recusa(kData, "não é uma data válida.");
}

struct LinhaRoadnet {
    PedidoRoadnet pedido;
    double distancia = 0;
    qint64 rota = 0;
};

LinhaRoadnet leLinha(const QString& texto, int numeroLinha) {
    const CamposLinha campos(texto, numeroLinha);
    LinhaRoadnet linha;
    linha.pedido.linha = numeroLinha;
    linha.pedido.placa = campos.texto(kPlaca);
    linha.distancia = distancia(campos);
    linha.pedido.ordemCarregamento = inteiroRetornoRoadnet(campos, kOrdem);
    validaData(campos);
    linha.pedido.pedido = inteiroRetornoRoadnet(campos, kPedido);
    linha.rota = inteiroRetornoRoadnet(campos, kRota);
    return linha;
}

// The route takes its plate and distance from the line that opens it. Later lines must still have
// a valid distance, but theirs is dropped; their plates stay on their own orders.
RotaRoadnet novaRota(const LinhaRoadnet& linha) {
    RotaRoadnet rota;
    rota.linha = linha.pedido.linha;
    rota.numero = linha.rota;
    rota.placa = linha.pedido.placa;
    rota.distancia = linha.distancia;
    return rota;
}

}  // namespace

// Numbers come in file order, and an order that appears on two lines is listed twice.
QVector<qint64> RetornoRoadnet::pedidos() const {
    QVector<qint64> todos;
    for (const RotaRoadnet& rota : rotas)
        for (const PedidoRoadnet& pedido : rota.pedidos) todos.append(pedido.pedido);
    return todos;
}

// A line is compared with the latest route only, so the route numbers 7, 7, 8, 7 give three
// routes, the last one a second route numbered 7. Lines of one route must be adjacent to end up
// together.
RetornoRoadnet interpretaLinhasRoadnet(const QStringList& linhas) {
    RetornoRoadnet retorno;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaRoadnet linha = leLinha(linhas.at(i), i + 1);
        // The first line always starts a route, whatever its number (0 included).
        if (retorno.rotas.isEmpty() || retorno.rotas.last().numero != linha.rota)
            retorno.rotas.append(novaRota(linha));
        retorno.rotas.last().pedidos.append(linha.pedido);
    }
    return retorno;
}

RetornoRoadnet interpretaRetornoRoadnet(const QByteArray& bytes) { return interpretaLinhasRoadnet(linhasRetorno(bytes)); }

}  // namespace kavro::routing
