#pragma once
#include <QString>
#include <optional>

namespace kavro::routing {

// The NF-e parameters of the database connection's current company: where its electronic-document
// manager answers and how to reach it. EDOC_SENHA and SENHA_CERTIFICADO are secrets: they travel
// only to where they are used and are never shown, logged or put in a message.
struct ParametrosNFe {
    QString cnpj;  // the company's own CNPJ (EMPRESA.CGC)
    QString edocHost;
    QString edocPorta;
    QString edocGrupo;
    QString edocUsuario;
    QString edocSenha;
    QString mensageiro;  // "M": the manager's API with its headers and basic authentication; "N": the NF-e kit
    QString caminhoCertificado;
    QString senhaCertificado;
    QString uf;
    int codigoEmpresa = 0;
};

// The current company's row; none when the company has no NF-e parameters (or none is current).
std::optional<ParametrosNFe> leParametrosNFe();

// The manager's base address: "http://" + host + ":" + port when the trimmed host does not begin
// with "http", else host + ":" + port (also when the port is empty).
QString enderecoBaseEdoc(const QString& edocHost, const QString& edocPorta);

}  // namespace kavro::routing
