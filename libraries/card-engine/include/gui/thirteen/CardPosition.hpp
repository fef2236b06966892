#pragma once

#include "engine/core/Card.hpp"
#include "gui/core/TransformationProtocol.hpp"

namespace engine::thirteen::xform {

// Asks a seat where one of its cards is placed.
class CardPosition : public core::TransformationArgumentProtocol {
public:
    explicit CardPosition(core::Card const& card) noexcept : card_(card) {}

    core::Card const& getCard() const noexcept { return card_; }

private:
    core::Card card_;
};

} // namespace engine::thirteen::xform
