/*
 * Finds where a card is drawn: an argument that names a card position yields that card's
 * transformation, and another kind of argument throws.
 */
#include "gui/thirteen/CardPlayerProtocol.hpp"

#include "gui/thirteen/CardPosition.hpp"

#include <stdexcept>

namespace engine::thirteen {

core::Transformation
CardPlayerProtocol::getTransformation(core::TransformationArgumentProtocol const& argument) const {
    if (auto const* position = dynamic_cast<xform::CardPosition const*>(&argument)) {
        return getCardTransformation(position->getCard());
    }
    throw std::runtime_error("card_player_protocol");
}

} // namespace engine::thirteen
