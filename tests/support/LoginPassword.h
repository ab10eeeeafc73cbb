#pragma once
#include <QString>
#include <optional>

namespace kavro::test {

// The password of the tests' login role, as the cluster's pass file holds it
// (host:port:database:user:password); nothing when the file cannot be read.
std::optional<QString> loginPassword();

}  // namespace kavro::test
