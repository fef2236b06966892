#pragma once

// The toolkit's checks. A failed check is logged at error level, with the
// message first when there is one, and the program goes on: the toolkit
// runs inside a live app, where a logged fault beats a crash. Only the few
// invariants whose breach would corrupt memory use UX_FATAL_ASSERT, which
// logs the same way and aborts.

namespace ux::detail {

// Logs "Assert failed: <message>" (when message is not null), then
// "<file> function:<function> line:<line>".
void reportFailedCheck(const char* file, const char* function, int line, const char* message);
[[noreturn]] void reportFatalCheck(const char* file, const char* function, int line,
                                   const char* expression);

} // namespace ux::detail

#define UX_ASSERT(condition)                                                                       \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::ux::detail::reportFailedCheck(__FILE__, __func__, __LINE__, nullptr);                \
        }                                                                                          \
    } while (false)

#define UX_ASSERT_MSG(condition, message)                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::ux::detail::reportFailedCheck(__FILE__, __func__, __LINE__, (message));              \
        }                                                                                          \
    } while (false)

#define UX_FATAL_ASSERT(condition)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::ux::detail::reportFatalCheck(__FILE__, __func__, __LINE__, #condition);              \
        }                                                                                          \
    } while (false)
