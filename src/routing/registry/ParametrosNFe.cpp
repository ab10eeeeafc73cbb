/*
 * Reads the current company's NF-e parameters in one row and builds the document manager's base
 * address from two of them. The company comes from the database session through
 * pkg_kavro.get_empresa(), not from the caller.
 */
#include "routing/registry/ParametrosNFe.h"

#include "platform/Query.h"

namespace kavro::routing {

std::optional<ParametrosNFe> leParametrosNFe() {
    platform::Query q(
        "SELECT e.cgc AS cnpj, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha, p.mensageiro, "
        "       p.caminho_certificado, p.senha_certificado, e.uf, e.codigo_empresa "
        "  FROM kavro_fis.empresa e "
        "  JOIN kavro_nfe.parametros p ON p.codigo_empresa = e.codigo_empresa "
        " WHERE e.codigo_empresa = pkg_kavro.get_empresa()");
    q.exec();
    // The inner join means a company without a parameter row also ends here, with no value instead
    // of half-filled parameters.
    if (!q.next()) return std::nullopt;
    ParametrosNFe p;
    p.cnpj = q.value("cnpj").toString();
    p.edocHost = q.value("edoc_host").toString();
    p.edocPorta = q.value("edoc_porta").toString();
    p.edocGrupo = q.value("edoc_grupo").toString();
    p.edocUsuario = q.value("edoc_usuario").toString();
    p.edocSenha = q.value("edoc_senha").toString();
    p.mensageiro = q.value("mensageiro").toString();
    p.caminhoCertificado = q.value("caminho_certificado").toString();
    p.senhaCertificado = q.value("senha_certificado").toString();
    p.uf = q.value("uf").toString();
    p.codigoEmpresa = q.value("codigo_empresa").toInt();
    return p;
}

QString enderecoBaseEdoc(const QString& edocHost, const QString& edocPorta) {
    const QString host = edocHost.trimmed();
    if (!host.startsWith("http")) return "http://" + host + ":" + edocPorta;
    return host + ":" + edocPorta;
}

}  // namespace kavro::routing
