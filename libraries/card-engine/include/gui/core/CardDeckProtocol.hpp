#pragma once

#include "engine/core/CardCollection.hpp"
#include "engine/core/Types.hpp"

#include <array>
#include <functional>

namespace engine::core {

// The game's deck: deals the four hands of a new state to the seat players
// and calls `completion` when the deal is over.
template <class CardT>
class CardDeckProtocol {
public:
    using Completion = std::function<void()>;
    using Hands = std::array<CardCollection, 4>;

    static constexpr float DefaultCardDuration = 0.4f;
    static constexpr float DefaultDelay = 0.01f;

    virtual ~CardDeckProtocol() = default;

    // Both forms are virtual: a deck may implement either or both, and is
    // reached through the protocol whichever it implements. Without an
    // override this one deals with the default timings.
    virtual void dealCards(Completion const& completion, SizeType firstPlayerIndex,
                           Hands const& hands) {
        dealCards(completion, firstPlayerIndex, hands, DefaultCardDuration, DefaultDelay);
    }

    virtual void dealCards(Completion const& completion, SizeType firstPlayerIndex,
                           Hands const& hands, float cardDuration, float delay) = 0;
};

} // namespace engine::core
