#pragma once

// Objects made to live until the process ends and never freed on purpose. Once the library
// that made one is unloaded nothing points to it any more; the leak checker of the sanitized
// build is told that this is intended, so that it reports only real leaks.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRO_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRO_LEAK_CHECKER 1
#endif
#endif

#ifdef KAVRO_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace kavro::platform {

template <class T>
T* keptUntilProcessEnds(T* object) {
#ifdef KAVRO_LEAK_CHECKER
    __lsan_ignore_object(object);
#endif
    return object;
}

}  // namespace kavro::platform
