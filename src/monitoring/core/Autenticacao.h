#pragma once
#include <QString>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The authorisation a context's client sends with every call, as the authentication left it.
struct AutorizacaoCliente {
    enum class Tipo { Nenhuma, Basica, Portador };
    Tipo tipo = Tipo::Nenhuma;
    QString usuario;  // basic
    QString senha;    // basic; never written anywhere
    // Bearer: the token is the context's accessToken. `reutilizado`: it is the stored token,
    // not one obtained by this context; a call answered 401 then gets one new token.
    bool reutilizado = false;
    double idApi = 0;       // the API and resource the token was obtained for
    QString recurso;
};

// Minutes a stored token is reused after its resource's pointer.
inline constexpr int kValidadeTokenMinutos = 120;

// Asks for a new token now (the stored one was refused) with the API and resource of the
// context's authorisation, stores it and puts it on the client. True when a token was obtained;
// false after its failure was reported (red line, failure row), as a failed request of
// `Autenticacao` is.
bool renovaToken(ContextoMonitoramento& contexto);

}  // namespace kavro::monitoring
