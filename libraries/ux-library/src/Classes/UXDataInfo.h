#pragma once

// The compile-time descriptor of one stored value: its data id, its value
// type, the types of its key arguments, and the value it reads as when no
// handler answers or the stored text is not a value of its type. The app
// names each stored value by one descriptor:
//
//     struct Money : ux::DataInfo<3, long long> {
//         static long long defaultValue() { return 20000; }
//     };
//     struct BestScore : ux::DataInfo<7, int, unsigned> {}; // one per mode
//
// A descriptor without its own `defaultValue` reads as the value type's
// zero (false, 0, the empty text).

#include "UXToString.h"

#include <functional>
#include <string>

namespace ux {

// Builds the key text from the key arguments: nothing for a plain value,
// otherwise "___" followed by each argument's text, in argument order.
template <typename... Keys>
struct DataFormat {
    static std::string createKey(const Keys&... keys) {
        if constexpr (sizeof...(Keys) == 0) {
            return std::string();
        } else {
            return (std::string() + ... + ("___" + toString(keys)));
        }
    }
};

template <unsigned DataId, typename Value, typename... Keys>
struct DataInfo {
    static constexpr unsigned Id = DataId;
    using ValueType = Value;
    using FormatType = DataFormat<Keys...>;
    using SetterType = std::function<void(Value&)>;

    static Value defaultValue() { return Value(); }
};

} // namespace ux
