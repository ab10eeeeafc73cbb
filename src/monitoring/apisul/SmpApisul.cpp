/*
 * Assembles the SMP request by walking the data sets opened through the ConsultasApisul functions
 * and copying their columns into the service's model types. montaSmpDoRomaneio drives the work: it
 * reads the load list first, then the operation type, the company's parameters, and the plates,
 * driver and stops. Whole numbers pass through inteiroDaColuna and then a range-checked conversion
 * to the field's width, so a bad value raises before the request exists. The sender calls this
 * ahead of the SOAP call and reports such an error itself.
 */
#include "monitoring/apisul/SmpApisul.h"

#include "monitoring/apisul/ConsultasApisul.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/ValoresJson.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "services/ApisulSmpValores.h"

#include <cmath>

namespace kavro::monitoring {

using namespace kavro::services;

namespace {

// A text field takes the column's text, empty for null.
QString texto(const platform::DataSet& ds, const char* coluna) { return textoDaColuna(ds.field(QLatin1String(coluna))); }

// The column name doubles as the field name in the error, so a failure points at the query's
// column.
qint64 inteiro(const platform::DataSet& ds, const char* coluna) {
    return inteiroDaColuna(ds.field(QLatin1String(coluna)), QLatin1String(coluna));
}

// The company's parameters as the context holds them; opened here when it has not yet.
QString cnpjEmbarcador(ContextoMonitoramento& contexto) {
    // This data set belongs to the context and may already be open; it is then read at its current
    // row, neither reopened nor moved.
    platform::DataSet& parametros = *contexto.Q_Parametros;
    if (!parametros.isOpen()) {
        parametros.setParam(QStringLiteral(":codigo_empresa"), contexto.vCodigoEmpresa);
        parametros.open();
        parametros.first();
    }
    if (parametros.eof()) return {};
    return texto(parametros, "cnpj_embarcador_apisullog");
}

std::vector<VeiculoModeloIntegracao> veiculos(ContextoMonitoramento& contexto) {
    platform::DataSet& ds = abreVeiculoApisul(contexto);
    std::vector<VeiculoModeloIntegracao> lista;
    for (ds.first(); !ds.eof(); ds.next()) {
        // The plate's type decides both the classification and the tracker: "PLACA_VEICULO" gives
        // 1 with a tracker, "PLACA_CARRETA" gives 2 without one. The query repeats the tracker
        // columns on the trailer rows too, so without this test each trailer would be sent with
        // the tractor's tracker.
        const bool cavalo = texto(ds, "tipo") == QLatin1String("PLACA_VEICULO");
        VeiculoModeloIntegracao v;
        v.EmitenteCNPJ = texto(ds, "transportadora_cnpj");
        v.IdTipoClassificacao = qint16(cavalo ? 1 : 2);
        v.TipoVeiculo = texto(ds, "tipofrota");
        v.IdPerfil = qint16(1);
        v.IdTipoFaturamento = quint8(2);
        v.Placa = texto(ds, "placa");
        v.Autonomo = true;
        // Only the tractor carries the tracker.
        if (cavalo) {
            RastreadorModeloIntegracao r;
            r.IdFabricante = toXsInt(inteiro(ds, "id_fabricante"), QStringLiteral("IdFabricante"));
            r.EmitenteCNPJ = texto(ds, "transportadora_cnpj");
            r.Numero = texto(ds, "rastreador");
            r.IdTipoComunicacao = toXsUnsignedByte(inteiro(ds, "id_tipo_comunicacao"), QStringLiteral("IdTipoComunicacao"));
            v.Rastreadores = std::vector{r};
        }
        lista.push_back(std::move(v));
    }
    return lista;
}

std::vector<MotoristaModeloIntegracao> motoristas(ContextoMonitoramento& contexto) {
    platform::DataSet& ds = abreMotoristaApisul(contexto);
    std::vector<MotoristaModeloIntegracao> lista;
    for (ds.first(); !ds.eof(); ds.next()) {
        MotoristaModeloIntegracao m;
        m.Nome = texto(ds, "motorista_nome");
        m.IdTipoMotorista = qint16(1);
        m.NumeroDocumento = texto(ds, "cpf_cnpj_moto");
        // The column's 1 or 2 tells a person from a company, so it fills the document type; the
        // driver type above stays fixed at 1.
        m.IdTipoDocumento = toXsShort(inteiro(ds, "tipomotorista"), QStringLiteral("IdTipoDocumento"));
        lista.push_back(std::move(m));
    }
    return lista;
}

// The company is stop 0 (where the trip starts, no cargo); every customer after it carries its
// cargo.
std::vector<SMPPontoModeloIntegracao> pontos(ContextoMonitoramento& contexto) {
    platform::DataSet& ds = abreLocalEntregaApisul(contexto);
    std::vector<SMPPontoModeloIntegracao> lista;
    for (ds.first(); !ds.eof(); ds.next()) {
        // True for the first row alone, as each pass appends one stop. This relies on the query
        // returning the company first: a customer in that place would be sent as the origin and
        // lose its cargo.
        const bool origem = lista.empty();
        SMPPontoModeloIntegracao p;
        p.Identificador = texto(ds, "codigo_cliente") + QStringLiteral(" - ") + texto(ds, "nome_fantasia");
        p.Apelido = texto(ds, "nome_fantasia");
        // The company's street and number come in separate columns, while a customer's address
        // already ends in its number; joining them again would repeat it.
        p.Endereco = origem ? texto(ds, "endereco") + QLatin1Char(',') + texto(ds, "numero") : texto(ds, "endereco");
        p.Cidade = texto(ds, "municipio");
        p.Estado = texto(ds, "estado");
        p.Pais = QStringLiteral("BR");
        p.CEP = texto(ds, "cep");
        p.TempoPermanencia = 1;
        p.IdTipoPontoSMP = quint8(origem ? 1 : 2);
        if (!origem) {
            SMPPontoCargaModeloIntegracao carga;
            carga.Projeto = texto(ds, "projeto");
            carga.TipoCarga = texto(ds, "tipo_carga");
            carga.ValorCarga = valorDaCarga(ds.field(QStringLiteral("valor")));
            p.Cargas = std::vector{carga};
        }
        lista.push_back(std::move(p));
    }
    return lista;
}

}  // namespace

// An empty text, a decimal such as "12.0" or a number beyond 64 bits gives nothing rather than 0,
// so callers reading the token or the SMP's number and year can tell a bad text from a real zero.
std::optional<qint64> inteiroDoTexto(const QString& texto) {
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return valor;
}

// The value's type picks the path: integers directly, floating point if it has no fraction,
// anything else through its text. A value that fits no path falls through to the error at the end.
qint64 inteiroDaColuna(const QVariant& valor, const QString& campo) {
    if (!valor.isValid() || valor.isNull()) return 0;
    const auto tipo = valor.typeId();
    if (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::UInt ||
        tipo == QMetaType::ULongLong || tipo == QMetaType::Short || tipo == QMetaType::UShort)
        return valor.toLongLong();
    if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
        const double d = valor.toDouble();
        // The bound lies just below the 64-bit limit of about 9.22e18, beyond which the cast would
        // be undefined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return static_cast<qint64>(d);
    } else if (const auto numero = inteiroDoTexto(valor.toString())) {
        // Integer text is returned without passing through a double, which would round large
        // values: 9007199254740993 would become 9007199254740992.
        return *numero;
    } else {
        // A numeric column may come as the text of a decimal with only zeros after the point.
        bool ok = false;
        // For example, "15.00" fails as an integer text but gives 15 here, while "15.50" differs
        // from its truncation and raises.
        const double d = valor.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18) return static_cast<qint64>(d);
    }
    throw AppError(QStringLiteral("O valor de %1 não é um número inteiro.").arg(campo));
}

QDateTime inicioDaViagem(const QVariant& data, const QVariant& hora) {
    const QDate dia = (data.isNull() || !data.toDateTime().isValid()) ? QDate(1899, 12, 30) : data.toDateTime().date();
    const QTime horario = (hora.isNull() || !hora.toDateTime().isValid()) ? QTime(0, 0) : hora.toDateTime().time();
    // Rebuilding the time from its parts drops the milliseconds: 14:30:15.250 becomes 14:30:15.
    return QDateTime(dia, QTime(horario.hour(), horario.minute(), horario.second()));
}

XsDecimal valorDaCarga(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return XsDecimal();
    const QString texto = comPontoDecimal(valor);
    const auto decimal = XsDecimal::fromText(texto);
    if (!decimal) throw AppError(QStringLiteral("O valor da carga de uma entrega não é um número decimal."));
    return *decimal;
}

SMPModeloIntegracao montaSmpDoRomaneio(ContextoMonitoramento& contexto) {
    platform::DataSet& romaneio = abreRomaneioApisul(contexto);
    // Checked before any field is read, since everything below needs a current row.
    if (romaneio.eof())
        throw AppError(QStringLiteral("Romaneio %1 não encontrado na empresa %2.")
                           .arg(numeroCurto(contexto.vSequencialRomaneio))
                           .arg(contexto.vCodigoEmpresa));

    SMPModeloIntegracao smp;
    smp.DataInicioViagem = inicioDaViagem(romaneio.field(QStringLiteral("data_saida")),
                                          romaneio.field(QStringLiteral("horario_saida")));
    const platform::DataSet& tipo =
        abreTipoOperacaoApisul(contexto, romaneio.field(QStringLiteral("id_tipo_operacao_transp")));
    // An operation type without a row gives 0, the same as a row whose code is null.
    smp.IdTipoOperacao =
        toXsShort(tipo.eof() ? 0 : inteiro(tipo, "codigo_integracao_apisullog"), QStringLiteral("IdTipoOperacao"));
    smp.CNPJEmbarcador = cnpjEmbarcador(contexto);
    smp.CNPJTransportadora = texto(romaneio, "transportadora_cnpj");
    smp.Observacao = texto(romaneio, "observacoes");

    // Each list is assigned only when it has entries, which leaves the optional field unset
    // otherwise; assigning an empty list would make it present.
    if (auto lista = veiculos(contexto); !lista.empty()) smp.Veiculos = std::move(lista);
    if (auto lista = motoristas(contexto); !lista.empty()) smp.Motoristas = std::move(lista);
    if (auto lista = pontos(contexto); !lista.empty()) smp.Pontos = std::move(lista);
    return smp;
}

}  // namespace kavro::monitoring
