#pragma once

#include "engine/core/Types.hpp"
#include "gui/core/PlayerIndexProtocol.hpp"
#include "gui/core/TransformationProtocol.hpp"

namespace engine::core {
namespace detail {

// A seat player as the controller manager registers it, whatever its card type.
class CardPlayerProtocolBase : public PlayerIndexProtocol, public TransformationProtocol {
public:
    // The deck starts and ends dealing to every seat player.
    virtual void onDealingCardStarted() = 0;
    virtual void onDealingCardFinished() = 0;
};

} // namespace detail

template <class CardT>
class CardPlayerProtocol : public detail::CardPlayerProtocolBase {
public:
    using CardType = CardT;

    virtual Transformation getCardTransformation(CardType const& card) const = 0;

    // Called on every seat player for every card dealt; `playerIndex` is the
    // seat that receives the card.
    virtual void onCardDealt(SizeType playerIndex, CardType const& card) = 0;
};

} // namespace engine::core
