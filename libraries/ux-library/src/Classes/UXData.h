#pragma once

// The typed front of the data layer. Callers name a stored value by its
// descriptor (UXDataInfo.h) and use only these three templates:
//
//     long long chips = ux::get<Money>();
//     ux::set<BestScore>(1200, 2u);                 // the key "___2"
//     ux::getAndSet<Money>([](long long& m) { m += 500; });
//
// A read that no handler answers (and that leaves no text behind), or whose
// stored text is not a value of the type, gives the descriptor's default and
// a log line: the stored texts come from the save file, which is outside
// input. A text that a handler left without answering is read as the value. Exceptions thrown by the
// handlers' own callbacks reach the caller.

#include "UXDataHandler.h"
#include "UXDataInfo.h"
#include "UXDataTraits.h"

#include <stdexcept>
#include <string>

namespace ux {
namespace detail {

void logUnansweredRead(unsigned dataId, const std::string& key);
void logUnreadableValue(unsigned dataId, const std::string& key, const char* why);

} // namespace detail

template <typename Info, typename Traits = DataTraits<typename Info::ValueType>,
          typename Format = typename Info::FormatType, typename... Keys>
typename Info::ValueType get(const Keys&... keys) {
    const std::string key = Format::createKey(keys...);
    std::string text;
    // A handler may write the text and still not answer: what it left is
    // read, as the next handler would have read it.
    if (!detail::get0(Info::Id, key, text) && text.empty()) {
        detail::logUnansweredRead(Info::Id, key);
        return Info::defaultValue();
    }
    try {
        return Traits::load(text);
    } catch (const std::invalid_argument& error) {
        detail::logUnreadableValue(Info::Id, key, error.what());
    } catch (const std::out_of_range& error) {
        detail::logUnreadableValue(Info::Id, key, error.what());
    }
    return Info::defaultValue();
}

template <typename Info, typename Traits = DataTraits<typename Info::ValueType>,
          typename Format = typename Info::FormatType, typename Value, typename... Keys>
void set(const Value& value, const Keys&... keys) {
    const auto converted = static_cast<typename Info::ValueType>(value);
    detail::set0(Info::Id, Format::createKey(keys...), Traits::store(converted));
}

// Reads, lets the setter change the value, and writes it back, even when the
// setter changed nothing.
template <typename Info, typename Traits = DataTraits<typename Info::ValueType>,
          typename Format = typename Info::FormatType, typename... Keys>
void getAndSet(const typename Info::SetterType& setter, const Keys&... keys) {
    auto value = get<Info, Traits, Format>(keys...);
    setter(value);
    set<Info, Traits, Format>(value, keys...);
}

} // namespace ux
