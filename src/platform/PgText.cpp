#include "platform/PgText.h"

#include "platform/ValueText.h"

#include <QDate>
#include <QSqlResult>
#include <QDateTime>
#include <QTime>

namespace kavro::platform {

namespace {
// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26, kXid = 28, kCid = 29,
    kFloat4 = 700, kFloat8 = 701, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
    kTimeTz = 1266, kNumeric = 1700
};

QMetaType metaTypeOf(Oid type) {
    switch (type) {
    case kBool: return QMetaType(QMetaType::Bool);
    case kInt8: return QMetaType(QMetaType::LongLong);
    case kInt2: case kInt4: case kOid: case kRegproc: case kXid: case kCid: return QMetaType(QMetaType::Int);
    case kNumeric: case kFloat4: case kFloat8: return QMetaType(QMetaType::Double);
    case kDate: return QMetaType(QMetaType::QDate);
    case kTime: case kTimeTz: return QMetaType(QMetaType::QTime);
    case kTimestamp: case kTimestampTz: return QMetaType(QMetaType::QDateTime);
    case kBytea: return QMetaType(QMetaType::QByteArray);
    default: return QMetaType(QMetaType::QString);
    }
}

// The field's text as a byte array over the result's own memory: no copy for a reading that
// only parses it.
QByteArray campo(const char* text) { return QByteArray::fromRawData(text, qsizetype(qstrlen(text))); }

QVariant decimal(const char* text) {
    bool ok = false;
    const double d = campo(text).toDouble(&ok);
    if (ok) return d;
    const QByteArray t = campo(text);
    if (t == "NaN") return qQNaN();
    if (t == "Infinity") return qInf();
    if (t == "-Infinity") return -qInf();
    return QVariant(QMetaType(QMetaType::Double));
}

QByteArray bytes(const char* text) {
    size_t length = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(length));
    PQfreemem(raw);
    return out;
}

QByteArray asText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? "t" : "f";
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return value.toTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default: return valueText(value).toUtf8();
    }
}

bool startsName(QChar c) { return c.isLetter() || c == u'_'; }
bool inName(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

QVariant paramValue(const QVariantMap& params, const QString& name) {
    if (params.contains(name)) return params.value(name);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return QVariant();
}

// The end of a quoted text or name that starts at `from` (its closing quote included).
qsizetype quotedEnd(const QString& sql, qsizetype from) {
    const QChar quote = sql[from];
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) { i += 2; continue; }
            return i + 1;
        }
        ++i;
    }
    return i;
}
}  // namespace

PgStatement pgStatement(const QString& sql, const QVariantMap& params) {
    PgStatement statement;
    QStringList names;
    QString text;
    text.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = quotedEnd(sql, i);
            text += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u':' && i + 1 < sql.size() && sql[i + 1] == u':') {
            text += u"::";
            i += 2;
        } else if (c == u':' && i + 1 < sql.size() && startsName(sql[i + 1])) {
            qsizetype end = i + 1;
            while (end < sql.size() && inName(sql[end])) ++end;
            const QString name = sql.mid(i, end - i);
            qsizetype n = names.indexOf(name, 0);
            if (n < 0) {
                names << name;
                n = names.size() - 1;
                const QVariant value = paramValue(params, name);
                statement.nulls << value.isNull();
                statement.values << (value.isNull() ? QByteArray() : asText(value));
            }
            text += u'$' + QString::number(n + 1);
            i = end;
        } else {
            text += c;
            ++i;
        }
    }
    statement.text = text.toUtf8();
    return statement;
}

QVariant pgValue(const PGresult* result, int row, int column) {
    const Oid type = PQftype(result, column);
    if (PQgetisnull(result, row, column)) return QVariant(metaTypeOf(type));
    const char* text = PQgetvalue(result, row, column);
    switch (type) {
    case kBool: return QVariant(text[0] == 't');
    case kInt8: return QVariant(campo(text).toLongLong());
    case kInt2: case kInt4: case kRegproc: case kXid: case kCid: return QVariant(campo(text).toInt());
    case kOid: return QVariant(int(campo(text).toUInt()));
    case kNumeric: case kFloat4: case kFloat8: return decimal(text);  // as a double, as the driver gives it
    case kDate: return QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
    case kTime: case kTimeTz: return QVariant(QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs));
    case kTimestamp: case kTimestampTz: return QVariant(QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs));
    case kBytea: return QVariant(bytes(text));
    default: return QVariant(QString::fromUtf8(text));
    }
}

namespace {
bool dataOuHora(Oid type) {
    return type == kDate || type == kTime || type == kTimeTz || type == kTimestamp || type == kTimestampTz;
}
// Past this many different texts a column's values are read each time (no list shares them).
constexpr qsizetype kMaximoLembradas = 4096;
}  // namespace

PgResultReader::PgResultReader(const PGresult* result) : m_result(result) {
    const int colunas = PQnfields(result);
    m_colunas.resize(colunas);
    for (int c = 0; c < colunas; ++c) {
        m_colunas[c].tipo = PQftype(result, c);
        m_colunas[c].data = dataOuHora(m_colunas[c].tipo);
        // An integer or a flag is read faster than it is looked up.
        const Oid tipo = m_colunas[c].tipo;
        m_colunas[c].lembra = !(tipo == kBool || tipo == kInt2 || tipo == kInt4 || tipo == kInt8 || tipo == kOid);
    }
}

QVariant PgResultReader::le(int row, int column) const {
    // The driver reads a bigint that is not negative as unsigned.
    if (m_colunas[column].tipo == kInt8) {
        const char* texto = PQgetvalue(m_result, row, column);
        if (texto[0] != '-') return QVariant(campo(texto).toULongLong());
    }
    return pgValue(m_result, row, column);
}

QVariant PgResultReader::value(int row, int column) {
    if (PQgetisnull(m_result, row, column)) return pgValue(m_result, row, column);
    Coluna& coluna = m_colunas[column];
    if (!coluna.lembra) return le(row, column);
    // The key is the text inside the result, which lives as long as this reader reads it.
    const QByteArray chave =
        QByteArray::fromRawData(PQgetvalue(m_result, row, column), qsizetype(PQgetlength(m_result, row, column)));
    // A list sorted by order often repeats the row above's text (the same customer, town, state).
    if (coluna.temUltima && chave == coluna.ultimaChave) {
        ++coluna.repetidas;
        return coluna.ultimoValor;
    }
    const auto achada = coluna.lidas.constFind(chave);
    if (achada != coluna.lidas.cend()) {
        ++coluna.repetidas;
        coluna.ultimaChave = chave;
        coluna.ultimoValor = *achada;
        coluna.temUltima = true;
        return *achada;
    }
    const QVariant valor = le(row, column);
    coluna.ultimaChave = chave;
    coluna.ultimoValor = valor;
    coluna.temUltima = true;
    if (coluna.lidas.size() < kMaximoLembradas) {
        coluna.lidas.insert(chave, valor);
    } else if (!coluna.data && coluna.repetidas < coluna.lidas.size()) {
        // As many different texts as the bound allows, and fewer repeats than that: the
        // column's values hardly repeat (a key), so the rest are read without a look-up.
        coluna.lembra = false;
        coluna.lidas.clear();
    }
    return valor;
}

const PGresult* pgResult(const QSqlQuery& query) {
    const QSqlResult* resultado = query.result();
    if (!resultado || !query.isSelect() || query.isForwardOnly()) return nullptr;
    const QVariant handle = resultado->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGresult*") != 0 && qstrcmp(handle.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<const PGresult* const*>(handle.constData());
}

}  // namespace kavro::platform
