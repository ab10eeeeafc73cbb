#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace kavro::routing {

// The NF-e kit as the registry query uses it: configured, then asked for one taxpayer's
// registry XML. Any component that answers with the registry's XML for a CNPJ and state can
// stand in (tests use a scripted one).
class KitNFe {
public:
    virtual ~KitNFe() = default;

    bool DiagnosticMode = true;
    bool AtualizarArquivoServidores = true;
    QString CNPJ;  // the issuing company's own CNPJ and state
    QString UF;
    QString CaminhoCertificado;
    QString SenhaCertificado;  // a secret: handed to the kit only
    int TempoLimiteMs = 12000;

    // Loads the kit's configuration file.
    virtual void LoadConfig(const QString& arquivo) = 0;
    // The registry's XML about `documento` (of kind `tipoDocumento`, "CNPJ") in state `uf`.
    // Throws AppError with the reason when there is no answer.
    virtual QString ConsultarCadastro(const QString& documento, const QString& tipoDocumento, const QString& uf) = 0;
};

// Makes the kit a query uses (one per query).
using FabricaKitNFe = std::function<std::unique_ptr<KitNFe>()>;

// The product's kit: a small client of the local NF-e service whose address (with its scheme)
// is the "Endereco" of the "[Servico]" section of "nfeConfig.ini". The certificate stays with
// that service: the client sends neither its path nor its password.
class ClienteKitNFe : public KitNFe {
public:
    void LoadConfig(const QString& arquivo) override;
    QString ConsultarCadastro(const QString& documento, const QString& tipoDocumento, const QString& uf) override;

    const QString& endereco() const { return m_endereco; }

private:
    QString m_endereco;
};

std::unique_ptr<KitNFe> criaClienteKitNFe();

// "nfeConfig.ini" in the folder of the host's executable.
QString arquivoConfiguracaoKitNFe();

}  // namespace kavro::routing
