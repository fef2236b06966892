#pragma once

#include "engine/core/Card.hpp"
#include "gui/core/CardPlayerProtocol.hpp"

namespace engine::thirteen {

// The Thirteen seat player: answers the generic placement query for a card
// position by the per-card one.
class CardPlayerProtocol : public core::CardPlayerProtocol<core::Card> {
public:
    // Throws std::runtime_error "card_player_protocol" for any argument that
    // is not an `xform::CardPosition`.
    core::Transformation
    getTransformation(core::TransformationArgumentProtocol const& argument) const override;
};

} // namespace engine::thirteen
