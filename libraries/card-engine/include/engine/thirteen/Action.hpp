#pragma once

#include "engine/core/CardCollection.hpp"
#include "mcts/ActionProtocol.hpp"

#include <cstdint>

namespace engine::thirteen {

// One move: a play of a collection, or a pass, which is the empty collection.
class Action : public mcts::ActionProtocol {
public:
    enum class Type { Play = 0, Pass = 1 };

    static Action createPassAction() noexcept { return Action(core::CardCollection()); }
    static Action createPlayAction(core::CardCollection const& collection);

    // No check: an empty collection makes a pass.
    explicit Action(core::CardCollection const& collection) noexcept : collection_(collection) {}

    Type getType() const noexcept { return collection_.isEmpty() ? Type::Pass : Type::Play; }
    core::CardCollection const& getCollection() const noexcept { return collection_; }

    // The cards Three to Ten (the low 32 bits of the mask); 0 for a pass.
    std::uint32_t hash() const noexcept { return static_cast<std::uint32_t>(collection_.getMask()); }

    void dump(std::ostream& stream) const override;

private:
    core::CardCollection collection_;
};

} // namespace engine::thirteen
