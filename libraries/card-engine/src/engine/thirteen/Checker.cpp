#include "engine/thirteen/Checker.hpp"

namespace engine::thirteen {
namespace {

using core::CardRank;

// The list is ascending, so the same rank at both ends means one rank for all.
bool isSameRank(CardVector const& cards, SizeType count) noexcept {
    return cards.size() == count && cards.front().getRank() == cards.back().getRank();
}

bool hasTopBelowTwo(CardVector const& cards) noexcept {
    return cards.back().getRank() != CardRank::Two;
}

bool isEightCardDoubleSequence(CardVector const& cards) noexcept {
    return cards.size() == 8 && Checker::isDoubleSequence(cards);
}

bool isSixCardDoubleSequence(CardVector const& cards) noexcept {
    return cards.size() == 6 && Checker::isDoubleSequence(cards);
}

bool isSameKindAndLower(CardVector const& a, CardVector const& b) noexcept {
    using Test = bool (*)(CardVector const&) noexcept;
    constexpr Test kinds[] = {Checker::isSingle,      Checker::isPair,     Checker::isTriple,
                              Checker::isFourOfAKind, Checker::isSequence, Checker::isDoubleSequence};
    for (Test isKind : kinds) {
        if (isKind(a) && isKind(b)) {
            return a.back() < b.back();
        }
    }
    return false;
}

bool isChop(CardVector const& a, CardVector const& b) noexcept {
    if (Checker::isSingle(a)) {
        return a.front().getRank() == CardRank::Two &&
               (Checker::isFourOfAKind(b) || Checker::isDoubleSequence(b));
    }
    if (Checker::isPair(a)) {
        return a.front().getRank() == CardRank::Two &&
               (Checker::isFourOfAKind(b) || (b.size() >= 8 && Checker::isDoubleSequence(b)));
    }
    if (Checker::isFourOfAKind(b) && isSixCardDoubleSequence(a)) {
        return true;
    }
    return isEightCardDoubleSequence(b) && (Checker::isFourOfAKind(a) || isSixCardDoubleSequence(a));
}

} // namespace

bool Checker::isSingle(CardVector const& cards) noexcept { return cards.size() == 1; }

bool Checker::isPair(CardVector const& cards) noexcept { return isSameRank(cards, 2); }

bool Checker::isTriple(CardVector const& cards) noexcept { return isSameRank(cards, 3); }

bool Checker::isFourOfAKind(CardVector const& cards) noexcept { return isSameRank(cards, 4); }

bool Checker::isSequence(CardVector const& cards) noexcept {
    if (cards.size() < 3 || not hasTopBelowTwo(cards)) {
        return false;
    }
    for (SizeType k = 1; k < cards.size(); ++k) {
        if (cards[k].getRank() - cards[k - 1].getRank() != 1) {
            return false;
        }
    }
    return true;
}

bool Checker::isDoubleSequence(CardVector const& cards) noexcept {
    if (cards.size() < 6 || cards.size() % 2 != 0 || not hasTopBelowTwo(cards)) {
        return false;
    }
    for (SizeType k = 0; k < cards.size(); k += 2) {
        if (cards[k].getRank() != cards[k + 1].getRank()) {
            return false;
        }
        if (k > 0 && cards[k].getRank() - cards[k - 2].getRank() != 1) {
            return false;
        }
    }
    return true;
}

bool Checker::isCombination(CardVector const& cards) noexcept {
    return isSingle(cards) || isPair(cards) || isTriple(cards) || isFourOfAKind(cards) ||
           isSequence(cards) || isDoubleSequence(cards);
}

bool Checker::isCombination(core::CardCollection const& collection) {
    return isCombination(getCards<MaxCardsPerPlayer>(collection));
}

bool Checker::isBomb(core::CardCollection const& collection) {
    auto const cards = getCards<MaxCardsPerPlayer>(collection);
    return isFourOfAKind(cards) || isDoubleSequence(cards);
}

bool Checker::isTwos(core::CardCollection const& collection) {
    // Twos are the highest rank, so a lowest card that is a Two means Twos only.
    if (collection.isEmpty() || collection[0].getRank() != CardRank::Two) {
        return false;
    }
    auto const cards = getCards<MaxCardsPerPlayer>(collection);
    return isSingle(cards) || isPair(cards);
}

bool Checker::isLessThan(core::CardCollection const& a, core::CardCollection const& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    auto const tableCards = getCards<MaxCardsPerPlayer>(a);
    auto const playCards = getCards<MaxCardsPerPlayer>(b);
    if (tableCards.size() == playCards.size()) {
        return isSameKindAndLower(tableCards, playCards);
    }
    return isChop(tableCards, playCards);
}

} // namespace engine::thirteen
