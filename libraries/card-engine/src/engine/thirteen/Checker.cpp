#include "engine/thirteen/Checker.hpp"

#include "CardMasks.hpp"

namespace engine::thirteen {
namespace {

using detail::CombinationKind;

// The lists are ascending and hold each card once, so their masks say it all.
CombinationKind kindOf(CardVector const& cards) noexcept {
    std::uint64_t mask = 0;
    for (auto const& card : cards) {
        mask |= card.getMask();
    }
    return detail::combinationKind(mask);
}

CombinationKind kindOf(core::CardCollection const& collection) noexcept {
    return detail::combinationKind(collection.getMask());
}

bool isBombKind(CombinationKind kind) noexcept {
    return kind == CombinationKind::FourOfAKind || kind == CombinationKind::DoubleSequence;
}

bool isDoubleSequenceOf(CombinationKind kind, core::CardCollection const& collection,
                        SizeType size) noexcept {
    return kind == CombinationKind::DoubleSequence && collection.getSize() == size;
}

// Twos are chopped by a four or a double sequence (a pair of Twos only by
// one of four pairs or more); a three-pair double sequence by a four or by
// four pairs; a four by four pairs.
bool isChop(core::CardCollection const& a, CombinationKind table, core::CardCollection const& b,
            CombinationKind play) noexcept {
    if (table == CombinationKind::Single) {
        return detail::isTwosOnly(a) && isBombKind(play);
    }
    if (table == CombinationKind::Pair) {
        return detail::isTwosOnly(a) &&
               (play == CombinationKind::FourOfAKind ||
                (play == CombinationKind::DoubleSequence && b.getSize() >= 8));
    }
    if (play == CombinationKind::FourOfAKind && isDoubleSequenceOf(table, a, 6)) {
        return true;
    }
    return isDoubleSequenceOf(play, b, 8) &&
           (table == CombinationKind::FourOfAKind || isDoubleSequenceOf(table, a, 6));
}

} // namespace

bool Checker::isSingle(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::Single;
}

bool Checker::isPair(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::Pair;
}

bool Checker::isTriple(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::Triple;
}

bool Checker::isFourOfAKind(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::FourOfAKind;
}

bool Checker::isSequence(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::Sequence;
}

bool Checker::isDoubleSequence(CardVector const& cards) noexcept {
    return kindOf(cards) == CombinationKind::DoubleSequence;
}

bool Checker::isCombination(CardVector const& cards) noexcept {
    return kindOf(cards) != CombinationKind::None;
}

bool Checker::isCombination(core::CardCollection const& collection) {
    return kindOf(collection) != CombinationKind::None;
}

bool Checker::isBomb(core::CardCollection const& collection) {
    return isBombKind(kindOf(collection));
}

bool Checker::isTwos(core::CardCollection const& collection) {
    return not collection.isEmpty() && detail::isTwosOnly(collection) && collection.getSize() <= 2;
}

bool Checker::isLessThan(core::CardCollection const& a, core::CardCollection const& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    auto const table = kindOf(a);
    auto const play = kindOf(b);
    if (a.getSize() == b.getSize()) {
        // The same kind and size: the higher top card wins.
        return table == play && table != CombinationKind::None &&
               detail::highestCard(a.getMask()) < detail::highestCard(b.getMask());
    }
    return isChop(a, table, b, play);
}

} // namespace engine::thirteen
