#pragma once
// The monitoring operations without the screen: a context whose progress panel records each line
// with its colour, as the screen's log shows it, and keeps the risk-management request's copy.
#include "monitoring/core/ContextoMonitoramento.h"
#include "monitoring/core/LinhasLog.h"
#include "monitoring/core/LogProgresso.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kavro::test::monitoramento {

class PainelGravado : public monitoring::PainelProgresso {
public:
    void acrescentaLinha(const QString& texto, const QColor& cor) override { m_linhas.emplace_back(texto, cor); }
    // As a rich-text log reads back: a line break (or a carriage return) starts a paragraph.
    QString textoDasLinhas() const override {
        QStringList textos;
        for (const auto& [texto, cor] : m_linhas) textos << paragrafos(texto).join(u'\n');
        return textos.join(u'\n');
    }
    void defineCopiaRequisicao(const QString& requisicao) override { m_copia = requisicao; }
    QString copiaRequisicao() const override { return m_copia; }

    // The lines as the screen shows them: one per paragraph, the empty ones left out, in the
    // format the screen writes them in.
    std::vector<LinhaTela> linhas() const {
        std::vector<LinhaTela> resultado;
        for (const auto& [texto, cor] : m_linhas) {
            const QTextCharFormat formato = monitoring::formatoLinhaProgresso(cor);
            for (const QString& p : paragrafos(texto))
                if (!p.isEmpty())
                    resultado.push_back({p, formato.foreground().color().name(), formato.fontWeight() >= QFont::Bold});
        }
        return resultado;
    }
    void limpa() { m_linhas.clear(); }

private:
    static QStringList paragrafos(QString texto) {
        texto.replace(u'\r', u'\n').replace(QChar::ParagraphSeparator, u'\n');
        return texto.split(u'\n');
    }
    std::vector<std::pair<QString, QColor>> m_linhas;
    QString m_copia;
};

class ContextoGravado : public PainelGravado, public monitoring::ContextoMonitoramento {
public:
    ContextoGravado() : ContextoMonitoramento(static_cast<PainelGravado&>(*this)) {}
};

}  // namespace kavro::test::monitoramento
