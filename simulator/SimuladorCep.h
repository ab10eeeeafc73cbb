#pragma once
#include "simulator/ServidorFalso.h"

#include <optional>
#include <string>
#include <vector>

namespace kavro::simulator {

// One address the postal-code fake knows (texts in UTF-8, the postal code as eight digits).
struct EnderecoCep {
    std::string cep;
    std::string codMunic;
    std::string endereco;
    std::string bairro;
    std::string nomeMunic;
    std::string uf;
};

struct ConfiguracaoCep {
    std::vector<EnderecoCep> enderecos;
    // The authentication text the service expects in pHashAut; empty: any is accepted.
    std::string hashAut;
    // Arrays written as SOAP-encoding references (href="#n" to elements after the response),
    // as some servers of this kind answer, instead of inline.
    bool usaReferencias = false;
};

// The postal-code table of the demo (db/demo/cep/ceps.tsv: a header line, then "cep, cod_munic,
// endereco, bairro, nome_munic, uf" separated by tabs). Throws std::runtime_error when the file
// cannot be read or a line is not six fields.
std::vector<EnderecoCep> leTabelaCep(const std::string& arquivo);

// The suite maker's postal-code service on the loopback fake: POST on its SOAP path, rpc/encoded.
// ConsultaCep answers the address of the eight digits asked (an empty array when unknown);
// ConsultaEndereco the addresses whose state equals `uf` and whose city, street and district
// contain the texts asked (ignoring case), at most `limit` of them (0: no limit). A wrong
// pHashAut, an unknown operation or a request that is no envelope is answered with a SOAP
// fault and status 500.
class SimuladorCep {
public:
    static constexpr const char* kCaminho = "/WS/ConsultaCepWS.dll/soap/IJQZCep";

    explicit SimuladorCep(ConfiguracaoCep configuracao);

    // The reply to one request (the handler given to ServidorFalso::trata); other paths pass.
    std::optional<RespostaRoteirizada> atende(const RequisicaoRecebida& requisicao) const;

    // Makes `servidor` answer as this simulator (the simulator must outlive it).
    void instala(ServidorFalso& servidor) const;

private:
    ConfiguracaoCep m_configuracao;
};

}  // namespace kavro::simulator
