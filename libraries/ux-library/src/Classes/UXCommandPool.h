#pragma once

// The commands of the developer console that take the same argument types.
// A command is a pattern of upper-case words and a handler; the pattern word
// "%" takes any word, which becomes the next argument after conversion by
// ux::DataTraits. The first command whose pattern has the line's length,
// whose fixed words match byte for byte and whose arguments convert, runs.

#include "UXDataTraits.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ux {
namespace detail {

class CommandPoolBase {
public:
    virtual ~CommandPoolBase() = default;
    // True when a command matched and ran.
    virtual bool process(const std::vector<std::string>& words) = 0;
};

// The words at the pattern's "%" places, or none when the pattern does not
// match the line.
std::optional<std::vector<std::string>> matchPattern(const std::vector<std::string>& pattern,
                                                     const std::vector<std::string>& words);

} // namespace detail

template <typename... Args>
class CommandPool : public detail::CommandPoolBase {
public:
    using Pattern = std::vector<std::string>;
    using Handler = std::function<void(const Args&...)>;

    void addCommand(Pattern pattern, Handler handler) {
        commands_.emplace_back(std::move(pattern), std::move(handler));
    }

    bool process(const std::vector<std::string>& words) override {
        for (const auto& [pattern, handler] : commands_) {
            const auto collected = detail::matchPattern(pattern, words);
            if (!collected) {
                continue;
            }
            auto arguments = convert(*collected, std::index_sequence_for<Args...>());
            if (!arguments) {
                continue;
            }
            std::apply(handler, *arguments);
            return true;
        }
        return false;
    }

private:
    // Too few words, or a word that is not a value of its type: no match.
    template <std::size_t... Index>
    static std::optional<std::tuple<Args...>> convert(const std::vector<std::string>& collected,
                                                      std::index_sequence<Index...>) {
        if (collected.size() < sizeof...(Args)) {
            return std::nullopt;
        }
        try {
            return std::tuple<Args...>(DataTraits<Args>::load(collected[Index])...);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    std::vector<std::pair<Pattern, Handler>> commands_;
};

} // namespace ux
