/*
 * Adds decimal weights as whole hundredths held in integers, then writes the total back as text in
 * the database's form. One unreadable weight raises out of the loop, so no partial sum is
 * returned.
 */
#include "monitoring/ravex/PesoPedido.h"

#include "platform/Errors.h"

#include <QRegularExpression>

namespace kavro::monitoring {

namespace {

// "12.50", ".50", "-.50", "3" or "3.5" as hundredths.
qint64 centesimos(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d*)(?:[.,](\\d{0,2}))?$"));
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty()) return 0;  // a product whose items carry no quantity weighs nothing
    const QRegularExpressionMatch m = forma.match(limpo);
    // Both digit groups are optional in the pattern, so "-" and "." match it; at least one must
    // hold a digit.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        throw AppError(QString("Peso do produto inválido no pedido: \"%1\".").arg(texto));
    const qint64 inteiros = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    // Padding on the right makes "3.5" read as 3 and "50", 350 hundredths, not 305.
    const qint64 fracao = m.captured(3).leftJustified(2, u'0').toLongLong();
    const qint64 valor = inteiros * 100 + fracao;
    return m.captured(1).isEmpty() ? valor : -valor;
}

// -50 gives "-.50", 5 gives ".05" and 0 gives ".00".
QString textoDoBanco(qint64 centesimos) {
    const bool negativo = centesimos < 0;
    const qint64 absoluto = negativo ? -centesimos : centesimos;
    const qint64 inteiros = absoluto / 100;
    QString texto = negativo ? QStringLiteral("-") : QString();
    if (inteiros > 0) texto += QString::number(inteiros);
    return texto + u'.' + QString::number(absoluto % 100).rightJustified(2, u'0');
}

}  // namespace

QString somaPesosPedido(const QStringList& pesos) {
    if (pesos.isEmpty()) return {};
    qint64 total = 0;
    for (const QString& peso : pesos) total += centesimos(peso);
    return textoDoBanco(total);
}

}  // namespace kavro::monitoring
