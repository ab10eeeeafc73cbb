#pragma once
// A scripted stand-in for the registry query: answers by CNPJ as the test wrote, records every
// query it was asked, and throws for the CNPJs the test says fail.
#include "platform/Errors.h"
#include "routing/registry/CadastroContribuinte.h"

#include <QMap>
#include <QStringList>

namespace kavro::test {

struct RespostaCadastro {
    int resultado = routing::kContribuinteHabilitado;
    QString xml;
    QString motivo;
    bool falha = false;  // the query throws
};

class ConsultaRoteirizada : public routing::ConsultaCadastroContribuinte {
public:
    // Shared by the test and every stand-in the factory hands out.
    struct Roteiro {
        QMap<QString, RespostaCadastro> respostas;  // by CNPJ; an unknown CNPJ is enabled
        QStringList consultas;                      // "company|CNPJ|UF", in order
        int criadas = 0;
    };

    explicit ConsultaRoteirizada(Roteiro& roteiro) : m_roteiro(roteiro) { ++m_roteiro.criadas; }

    int ConsultaCNPJ(double codigoEmpresa, const QString& cnpj, const QString& uf) override {
        m_roteiro.consultas << QString("%1|%2|%3").arg(codigoEmpresa).arg(cnpj, uf);
        const RespostaCadastro resposta = m_roteiro.respostas.value(cnpj);
        if (resposta.falha) throw AppError("falha simulada da consulta");
        m_cadastro = {};
        m_cadastro.XML = resposta.xml;
        m_cadastro.MotivoRetorno = resposta.motivo;
        return resposta.resultado;
    }
    const routing::TXMLCadastro& cadastro() const override { return m_cadastro; }
    // The stand-in sends no credential: there is nothing to mask in its reason.
    QString motivoMostrado() const override { return m_cadastro.MotivoRetorno; }

private:
    Roteiro& m_roteiro;
    routing::TXMLCadastro m_cadastro;
};

}  // namespace kavro::test
