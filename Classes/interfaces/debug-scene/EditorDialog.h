#pragma once

// The developer's state editor over the table: the four seats' hands in four
// panels (a finished seat's panel hidden) and the free pool of the cards no
// seat holds. Cards are selected by tap or drag; a panel's buttons send its
// selected cards to the pool or gather every selected card into it. The
// moves go through `EditorHands`, so the hands and the pool always hold the
// 52 cards once each.
//
// The edits are not applied: `getState` answers the state given to
// `setState`, and the dialog says so on its face. The control panel opens
// it and refreshes the game when it hides. Its body is the scene file
// "debug-scene/EditorDialog".

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "engine/thirteen/State.hpp"
#include "interfaces/debug-scene/EditorHands.h"
#include "stage/scenefile/OwnerHooks.h"

#include <array>
#include <memory>

namespace kartoval {

class CardSpriteCollection;
class PlayerInfo;

class EditorDialog : public ux::dialog::Dialog,
                     public ux::BackButtonListener<EditorDialog>,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::MemberAssigner,
                     public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "debug-scene/EditorDialog";
    static constexpr unsigned SeatCount = EditorHands::SeatCount;
    // How long the panels take to lay out moved cards.
    static constexpr float MoveSeconds = 0.5f;

    // The dialog read from its scene file, or null (logged).
    static EditorDialog* openNode();
    static EditorDialog* create();
    EditorDialog();
    ~EditorDialog() override;
    // The editor covers the window: 52 cards need its width.
    bool init() override;

    // Keeps a copy of the state and shows its hands.
    virtual void setState(const engine::thirteen::State& state);
    // The state given to setState (null before): the edits do not change it.
    const engine::thirteen::State* getState() const { return state_.get(); }
    // The edits are not written back into a state.
    void updateState() {}
    bool verify() const { return true; }
    void updateCollections();

    // What the panels and the pool hold now.
    const EditorHands& getHands() const { return hands_; }
    PlayerInfo* getPlayerInfo(unsigned seat) const { return playerInfos_.at(seat); }
    CardSpriteCollection* getFreeCollection() const { return freeCollection_; }

    // The buttons of seat's panel.
    void moveSelectedToPool(unsigned seat);
    void gatherSelectedInto(unsigned seat);

    void onSettingButtonPressed();
    void onBackButtonPressed() override;

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void rearrangePool(float duration);

    std::array<PlayerInfo*, SeatCount> playerInfos_{};
    CardSpriteCollection* freeCollection_ = nullptr;
    std::unique_ptr<engine::thirteen::State> state_;
    EditorHands hands_;
};

} // namespace kartoval
