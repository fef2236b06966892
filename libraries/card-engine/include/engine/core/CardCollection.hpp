#pragma once

// A set of cards as one 64-bit mask, bit i for card index i. Every operation
// is one or two mask instructions; listing the cards walks the lowest set
// bit, so every card list of the engine is in ascending index order.

#include "engine/core/Bits.hpp"
#include "engine/core/Card.hpp"
#include "engine/utility/StaticVector.hpp"

#include <concepts>
#include <cstdint>

namespace engine::core {

// A card, a rank (its four cards), a suit (its thirteen cards) or a collection.
template <class T>
concept CardMasked = requires(T const& value) {
    { value.getMask() } -> std::same_as<std::uint64_t>;
};

namespace detail {

class CardCollectionBase {
public:
    constexpr explicit CardCollectionBase(std::uint64_t mask = 0) noexcept : mask_(mask) {}

    constexpr std::uint64_t getMask() const noexcept { return mask_; }
    constexpr void setMask(std::uint64_t mask) noexcept { mask_ = mask; }
    constexpr void clear() noexcept { mask_ = 0; }

    constexpr bool isEmpty() const noexcept { return mask_ == 0; }
    constexpr SizeType getSize() const noexcept { return mask_ == 0 ? 0 : bitPopCount(mask_); }

private:
    std::uint64_t mask_;
};

} // namespace detail

namespace ordered {

template <class RankOrder, class SuitOrder>
class CardCollection : public detail::CardCollectionBase {
public:
    using CardType = Card<RankOrder, SuitOrder>;

    constexpr CardCollection() noexcept = default;
    constexpr explicit CardCollection(std::uint64_t mask) noexcept : CardCollectionBase(mask) {}
    template <CardMasked... Xs>
        requires(sizeof...(Xs) > 0)
    constexpr explicit CardCollection(Xs const&... values) noexcept {
        insert(values...);
    }

    template <CardMasked... Xs>
    constexpr CardCollection& insert(Xs const&... values) noexcept {
        setMask((getMask() | ... | values.getMask()));
        return *this;
    }
    template <CardMasked X>
    constexpr CardCollection& erase(X const& value) noexcept {
        setMask(getMask() & ~value.getMask());
        return *this;
    }
    // An empty value is always contained; a rank only when all four are.
    template <CardMasked X>
    constexpr bool contain(X const& value) const noexcept {
        return (getMask() | value.getMask()) == getMask();
    }
    template <CardMasked X>
    constexpr CardCollection intersect(X const& value) const noexcept {
        return CardCollection(getMask() & value.getMask());
    }
    constexpr CardCollection combine(CardType card) const noexcept {
        return CardCollection(getMask() | card.getMask());
    }

    // The card at position index in ascending order; index below the size.
    constexpr CardType operator[](SizeType index) const noexcept {
        std::uint64_t mask = getMask();
        for (SizeType skipped = 0; skipped < index; ++skipped) {
            mask = clearLowestBit(mask);
        }
        return CardType(bitScanForward(mask));
    }

    template <SizeType N>
    StaticVector<CardType, N> getCards() const;

    constexpr bool operator==(CardCollection const& other) const noexcept {
        return getMask() == other.getMask();
    }
};

} // namespace ordered

using CardCollection = ordered::CardCollection<ThirteenRankOrder, ThirteenSuitOrder>;

} // namespace engine::core

namespace engine {

// The collection's cards in ascending index order. More than N cards breaks
// the vector's capacity assertion.
template <SizeType N, class RankOrder, class SuitOrder>
StaticVector<core::ordered::Card<RankOrder, SuitOrder>, N>
getCards(core::ordered::CardCollection<RankOrder, SuitOrder> const& collection) {
    StaticVector<core::ordered::Card<RankOrder, SuitOrder>, N> cards;
    for (std::uint64_t mask = collection.getMask(); mask != 0; mask = clearLowestBit(mask)) {
        cards.emplace_back(bitScanForward(mask));
    }
    return cards;
}

template <class RankOrder, class SuitOrder>
StaticVector<core::ordered::Card<RankOrder, SuitOrder>, 52>
getAllCards(core::ordered::CardCollection<RankOrder, SuitOrder> const& collection) {
    return getCards<52>(collection);
}

// The ascending cards of one hand or one combination.
using CardVector = StaticVector<core::Card, MaxCardsPerPlayer>;

} // namespace engine

template <class RankOrder, class SuitOrder>
template <engine::SizeType N>
engine::StaticVector<engine::core::ordered::Card<RankOrder, SuitOrder>, N>
engine::core::ordered::CardCollection<RankOrder, SuitOrder>::getCards() const {
    return engine::getCards<N>(*this);
}
