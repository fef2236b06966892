#pragma once

// The card engine's assertion. It stays active in every build, release
// included, because a broken rule invariant must never let a game go on in a
// corrupt state: the failure is reported with the source file, line, full
// function signature and expression text, and the process aborts.

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

[[noreturn]] [[gnu::cold]] [[gnu::noinline]] inline void
assertionFailed(char const* expression, char const* file, unsigned line, char const* function) {
    std::fprintf(stderr, "%s:%u: %s: Assertion `%s' failed.\n", file, line, function, expression);
    std::fflush(stderr);
    std::abort();
}

} // namespace engine::detail

#define ENGINE_ASSERT(expression)                                                                  \
    (__builtin_expect(static_cast<bool>(expression), 1)                                            \
         ? static_cast<void>(0)                                                                    \
         : ::engine::detail::assertionFailed(#expression, __FILE__, __LINE__, __PRETTY_FUNCTION__))
