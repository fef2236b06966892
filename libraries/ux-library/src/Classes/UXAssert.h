#pragma once

// The toolkit's checks. A failed check is a programming error that the
// toolkit survives: it logs at error level ("Assert failed: <message>", then
// "<file> function:<function> line:<line>") and goes on.

namespace ux::detail {

// Logs one failed check; `message` may be null.
void reportFailedCheck(const char* message, const char* file, const char* function, int line);

} // namespace ux::detail

#define UX_ASSERT(condition)                                                           \
    do {                                                                               \
        if (!(condition)) {                                                            \
            ::ux::detail::reportFailedCheck(nullptr, __FILE__, __func__, __LINE__);    \
        }                                                                              \
    } while (false)

#define UX_ASSERT_MSG(condition, message)                                              \
    do {                                                                               \
        if (!(condition)) {                                                            \
            ::ux::detail::reportFailedCheck((message), __FILE__, __func__, __LINE__);  \
        }                                                                              \
    } while (false)
