#pragma once

#include "engine/core/CardOrder.hpp"

#include <compare>
#include <cstdint>

namespace engine::core {
namespace ordered {

// A rank by its play-order index: 0 is the lowest rank.
template <class RankOrder>
class CardRank {
public:
    static const CardRank Three;
    static const CardRank Four;
    static const CardRank Five;
    static const CardRank Ace;
    static const CardRank Two;

    constexpr explicit CardRank(SizeType index) noexcept : index_(index) {}

    constexpr SizeType getIndex() const noexcept { return index_; }
    // The four cards of the rank.
    constexpr std::uint64_t getMask() const noexcept { return std::uint64_t{0xF} << (4 * index_); }

    constexpr bool operator==(CardRank const&) const noexcept = default;
    constexpr auto operator<=>(CardRank const&) const noexcept = default;

    // Consecutive ranks differ by 1.
    constexpr int operator-(CardRank other) const noexcept {
        return static_cast<int>(index_) - static_cast<int>(other.index_);
    }
    // No range check: the move generator walks ranks with it.
    constexpr CardRank operator+(SizeType n) const noexcept { return CardRank(index_ + n); }
    constexpr CardRank& operator++() noexcept {
        ++index_;
        return *this;
    }

private:
    SizeType index_;
};

template <class RankOrder>
inline constexpr CardRank<RankOrder> CardRank<RankOrder>::Three{0};
template <class RankOrder>
inline constexpr CardRank<RankOrder> CardRank<RankOrder>::Four{1};
template <class RankOrder>
inline constexpr CardRank<RankOrder> CardRank<RankOrder>::Five{2};
template <class RankOrder>
inline constexpr CardRank<RankOrder> CardRank<RankOrder>::Ace{11};
template <class RankOrder>
inline constexpr CardRank<RankOrder> CardRank<RankOrder>::Two{12};

} // namespace ordered

using CardRank = ordered::CardRank<ThirteenRankOrder>;

} // namespace engine::core
