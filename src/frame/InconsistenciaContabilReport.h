#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

class QPrinter;

namespace kavro::frame {

// One accounting inconsistency as the report prints it.
struct InconsistenciaContabil {
    QVariant codigoEmpresa;
    QVariant data;
    QVariant chave;
    QString especie;
    QString documento;
    QString descricaoErro;  // in full: the report's memo grows with it
};

// The printed list of accounting inconsistencies, A4: the header (title, company, period and
// column captions) and the footer (suite title, issue time, page number) on every page; the
// description in full, wrapped, continued on the next page when it does not fit.
class InconsistenciaContabilReport {
public:
    InconsistenciaContabilReport(QVector<InconsistenciaContabil> rows, QString empresa, QString periodo,
                                 QDateTime emissao);
    void paint(QPrinter& printer) const;

    static constexpr const char* kTitulo = "Relação Inconsistências Contabilização";
    static constexpr const char* kTituloSuite = "KAVRO - Sistema de Gestão Empresarial";  // footer

private:
    QVector<InconsistenciaContabil> m_rows;
    QString m_empresa;
    QString m_periodo;
    QDateTime m_emissao;
};

}  // namespace kavro::frame
