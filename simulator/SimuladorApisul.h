#pragma once
#include "simulator/SimuladorComEstado.h"

#include <map>
#include <optional>
#include <string>

namespace kavro::simulator {

struct ConfiguracaoApisul {
    // Plates (as sent: no blanks nor "-") whose SMP the service refuses, with the reason.
    std::map<std::string, std::string> placasRecusadas;
    // The year the SMPs are numbered in; 0: this machine's current year.
    int ano = 0;
};

// What the demo's ApisulLog company (6, db/demo/40_demo_viagens.sql) meets: the tractor of its
// second demo load list is refused.
ConfiguracaoApisul configuracaoApisulDemonstracao();

// ApisulLog's risk-management SOAP service on the loopback fake: SOAP 1.1 POSTs on
// "/ApisulLog.Integracao.SMP.svc" with the SOAPAction "http://tempuri.org/ISMP/<operation>".
// InsereSMP registers an SMP (number and year), BuscaSMP tells its status ("Aprovada" or
// "Cancelada"), CancelaSMP cancels it. A refusal is a reply with TransacaoOk false and its
// MensagensErro; a request it cannot take (other path is passed on; other action, a token that
// is not a whole number, another operation) is a SOAP fault with status 500, as the service does.
// The SMPs and the next number and id are its state (kept by whoever `gravaCom` hands them to;
// in memory only otherwise).
class SimuladorApisul : public SimuladorComEstado {
public:
    static constexpr const char* kCaminho = "/ApisulLog.Integracao.SMP.svc";

    explicit SimuladorApisul(ConfiguracaoApisul configuracao);

    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) override;
    void instala(ServidorFalso& servidor);

    // The SMP's status ("Aprovada", "Cancelada") by number and year; empty when unknown.
    std::string statusDaSmp(int numero, int ano) const;

private:
    EstadoJson escreveEstado() const override;
    void leEstado(const EstadoJson& estado) override;
    RespostaRoteirizada responde(const std::string& operacao, const std::string& corpo);
    RespostaRoteirizada insere(const std::string& corpo);
    RespostaRoteirizada busca(const std::string& corpo);
    RespostaRoteirizada cancela(const std::string& corpo);
    int ano() const;

    ConfiguracaoApisul m_config;
    int m_proximoNumero = 45001;
    long long m_proximoId = 9100000001;
    std::map<std::pair<int, int>, std::string> m_smps;  // (number, year) -> status
};

}  // namespace kavro::simulator
