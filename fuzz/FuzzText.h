#pragma once
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the harnesses share: the fuzzer's bytes read as the UTF-8 text a user typed or a file
// held, and a property check that stops the run with the failing text.
namespace kavro::fuzz {

inline QString textOf(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken property is a fault like a crash: abort so that libFuzzer keeps the input.
inline void require(bool holds, const char* property, const QString& input) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\ninput: \"%s\"\n", property, input.toUtf8().constData());
    std::abort();
}

}  // namespace kavro::fuzz
