#pragma once

namespace kavro::frame {

// After the shared connection was lost and reopened, the new session gets the company the
// library's statements expect (pkg_kavro.get_empresa): the handed-over DEFAULT COMPANY, the one
// the host set, or 1 without it, as a connection the data module opens itself. No role is
// enabled: the library never enables one on the host's session.
void instalaRestauracaoSessao();

}  // namespace kavro::frame
