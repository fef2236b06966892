/*
 * Shows the cards of an EditorHands in four panels and a pool, and turns the panels' buttons into
 * moves between them. assignMember binds the views named in the scene file, and onNodeLoaded,
 * which needs them bound, sets up the pool and the panels' callbacks. setState fills the hands and
 * the views. From then on each move changes hands_ first and applies the cards it answers to the
 * views, which keeps the two alike. A view that was not bound stays null and is skipped.
 */
#include "interfaces/debug-scene/EditorDialog.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "common/BackgroundSprite.h"
#include "common/ClickSelectors.h"
#include "common/DialogBackdrop.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "interfaces/debug-scene/PlayerInfo.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "stage/scene/Director.h"

#include <string>

namespace kartoval {

using engine::core::CardCollection;

namespace {

constexpr const char* ClassName = "EditorDialog";
constexpr float PoolMaxDistance = 20;

// Builds the scene file's names for the panels, "playerInfo0" to "playerInfo3".
std::string playerInfoMember(unsigned seat) {
    return "playerInfo" + std::to_string(seat);
}

} // namespace

EditorDialog* EditorDialog::openNode() {
    // Each custom class the scene file may name needs its loader registered here before the file
    // is read.
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    registerEngineWidgetLoaders(library);
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    library->registerLoader("EditorDialog", SceneFileLoader<EditorDialog>::loader());
    library->registerLoader("CardSpriteCollection",
                            SceneFileLoader<CardSpriteCollection>::loader());
    library->registerLoader("PlayerInfo", SceneFileLoader<PlayerInfo>::loader());
    library->registerLoader("BackgroundSprite",
                            SceneFileLoader<BackgroundSprite>::loader(stage::ResolutionPolicy(1)));
    return readSceneFileAs<EditorDialog>(library, SceneFile);
}

EditorDialog* EditorDialog::create() {
    auto* dialog = stage::create<EditorDialog>();
    if (dialog) {
        DialogBackdrop::attachTo(dialog);
    }
    return dialog;
}

EditorDialog::EditorDialog() : BackButtonListener(this) {}

EditorDialog::~EditorDialog() = default;

bool EditorDialog::init() {
    // Set before the base init, so that whatever runs there already finds the flag off.
    autoScale_ = false;
    return Dialog::init();
}

void EditorDialog::setState(const engine::thirteen::State& state) {
    // The copy keeps the editor independent of the caller's state, which may change or go away
    // while the dialog is open.
    state_ = std::make_unique<engine::thirteen::State>(state);
    updateCollections();
}

void EditorDialog::updateCollections() {
    if (!state_) {
        return;
    }
    // The hands are rebuilt from the kept state, so calling this again throws away every move made
    // since setState.
    hands_ = EditorHands(*state_);
    // The test comes before the decrement, so the unsigned counter visits 3, 2, 1, 0 and the body
    // never sees a wrapped value.
    for (unsigned seat = SeatCount; seat-- > 0;) {
        if (PlayerInfo* info = playerInfos_[seat]) {
            info->setCollection(hands_.getHand(seat), 0);
            // Only the panel is hidden: cards the state still gives a finished seat stay in that
            // hand and do not show up in the pool.
            info->setVisible(!state_->isFinished(seat));
        }
    }
    if (freeCollection_) {
        freeCollection_->setCardCollection(hands_.getPool());
    }
    rearrangePool(0);
}

void EditorDialog::rearrangePool(float duration) {
    if (freeCollection_) {
        freeCollection_->rearrange(duration, CardSpriteCollection::getDefaultCardComparator(),
                                   true);
    }
}

void EditorDialog::moveSelectedToPool(unsigned seat) {
    // at() throws for a seat above 3, before anything has been changed.
    PlayerInfo* info = playerInfos_.at(seat);
    if (!info) {
        return;
    }
    // The answer may be smaller than the selection, since cards the hand no longer holds are left
    // out. The panel and the pool both use the answer, not the selection.
    const CardCollection moved = hands_.moveToPool(seat, info->getSelectedCollection());
    info->removeCollection(moved, MoveSeconds);
    if (freeCollection_) {
        freeCollection_->addCollection(moved);
    }
    rearrangePool(MoveSeconds);
}

void EditorDialog::gatherSelectedInto(unsigned seat) {
    PlayerInfo* target = playerInfos_.at(seat);
    if (!target) {
        return;
    }
    // All selections are read before any card moves, because the removals below change the very
    // views they come from.
    EditorHands::Hands selected{};
    for (unsigned each = 0; each < SeatCount; ++each) {
        if (playerInfos_[each]) {
            selected[each] = playerInfos_[each]->getSelectedCollection();
        }
    }
    const CardCollection inPool =
        freeCollection_ ? freeCollection_->getSelectedCardCollection() : CardCollection();
    // The target's own selected cards are gathered too and come back to it. With one card selected
    // in seat 0, one in seat 2 and two in the pool, gathering into seat 2 answers four cards, and
    // that hand grows by three.
    const EditorHands::Gathered gathered = hands_.gather(seat, selected, inPool);
    for (unsigned each = 0; each < SeatCount; ++each) {
        if (playerInfos_[each]) {
            playerInfos_[each]->removeCollection(gathered.fromHands[each], MoveSeconds);
        }
    }
    if (freeCollection_) {
        freeCollection_->removeCollection(gathered.fromPool);
    }
    rearrangePool(MoveSeconds);
    // Adding comes last: the loop above also takes the target's own selected cards out of its
    // panel, and would remove them again if they had already been added.
    target->addCollection(gathered.all(), MoveSeconds);
}

void EditorDialog::onSettingButtonPressed() {
    playClickSound();
    if (SettingsDialog* settings = SettingsDialog::openNode()) {
        settings->show(TopLevel);
    }
}

void EditorDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

void EditorDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (freeCollection_) {
        freeCollection_->setMaxDelta(PoolMaxDistance);
        freeCollection_->setMaxWidth(stage::Director::getInstance().getWinSize().width);
        freeCollection_->setTouchEnabled(true);
    }
    for (unsigned seat = SeatCount; seat-- > 0;) {
        if (PlayerInfo* info = playerInfos_[seat]) {
            // The seat is captured by value, so each panel's buttons keep acting on their own seat
            // after the loop has ended.
            info->setRemoveCallback([this, seat] { moveSelectedToPool(seat); });
            info->setAddCallback([this, seat] { gatherSelectedInto(seat); });
        }
    }
}

bool EditorDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    // False tells the caller that the name was not taken here; other targets and unknown names
    // both end that way.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("freeCollection_", name)) {
        return bindMember<CardSpriteCollection>(freeCollection_, node, name, ClassName);
    }
    for (unsigned seat = 0; seat < SeatCount; ++seat) {
        if (name == playerInfoMember(seat)) {
            return bindMember<PlayerInfo>(playerInfos_[seat], node, name, ClassName);
        }
    }
    return false;
}

stage::scenefile::ClickHandler EditorDialog::resolveClickSelector(stage::Ref* target,
                                                                  std::string_view selector) {
    // An empty handler is the answer for a target other than this dialog.
    if (target != this) {
        return {};
    }
    static constexpr ClickSelector<EditorDialog> handlers[] = {
        {"onSettingButtonPressed", &EditorDialog::onSettingButtonPressed},
        {"onBackButtonPressed", &EditorDialog::onBackButtonPressed},
    };
    return resolveClickSelectorIn(this, selector, handlers);
}

} // namespace kartoval
