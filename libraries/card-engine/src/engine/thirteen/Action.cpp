/*
 * Builds plays from card collections and prints an action as text, either PASS or the described
 * cards.
 */
#include "engine/thirteen/Action.hpp"

#include "engine/core/Description.hpp"
#include "engine/utility/Assert.hpp"

#include <ostream>

namespace engine::thirteen {

Action Action::createPlayAction(core::CardCollection const& collection) {
    // A play needs at least one card.
    ENGINE_ASSERT(not collection.isEmpty());
    return Action(collection);
}

void Action::dump(std::ostream& stream) const {
    if (getType() == Type::Pass) {
        stream << "PASS";
    } else {
        stream << "PLAY: " << getDescription(collection_);
    }
}

} // namespace engine::thirteen
