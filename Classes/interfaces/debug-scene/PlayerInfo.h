#pragma once

// One seat's panel in the state editor: the seat's cards, selectable by tap
// or drag, with two buttons: one sends the selected cards to the free pool,
// the other gathers every selected card of the editor into this seat. The
// editor sets what the buttons do. Made from a "PlayerInfo" node of
// "debug-scene/EditorDialog".

#include "engine/core/CardCollection.hpp"
#include "stage/scene/Node.h"
#include "stage/scenefile/NodeLoader.h"
#include "stage/scenefile/OwnerHooks.h"

#include <functional>

namespace stage::ui {
class Button;
}

namespace kartoval {

class CardSpriteCollection;

class PlayerInfo : public stage::Node,
                   public stage::scenefile::NodeLoadedListener,
                   public stage::scenefile::MemberAssigner,
                   public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = stage::scenefile::NodeLoader;
    using Callback = std::function<void()>;
    // How far a selected card stands out of the row, and how fast.
    static constexpr float LiftPoints = 15;
    static constexpr float LiftSeconds = 0.1f;

    static PlayerInfo* create();

    // The card view's operation, then a sorted re-layout over `duration`.
    void setCollection(const engine::core::CardCollection& cards, float duration);
    void addCollection(const engine::core::CardCollection& cards, float duration);
    bool removeCollection(const engine::core::CardCollection& cards, float duration);
    engine::core::CardCollection getCollection() const;
    engine::core::CardCollection getSelectedCollection() const;

    void setAddCallback(Callback callback) { addCallback_ = std::move(callback); }
    void setRemoveCallback(Callback callback) { removeCallback_ = std::move(callback); }
    void onAddButtonPressed();
    void onRemoveButtonPressed();

    CardSpriteCollection* getCardSpriteCollection() const { return cardSpriteCollection_; }
    stage::ui::Button* getAddButton() const { return addButton_; }
    stage::ui::Button* getRemoveButton() const { return removeButton_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void rearrange(float duration);

    stage::ui::Button* addButton_ = nullptr;
    stage::ui::Button* removeButton_ = nullptr;
    CardSpriteCollection* cardSpriteCollection_ = nullptr;
    Callback addCallback_;
    Callback removeCallback_;
};

} // namespace kartoval
