#pragma once

// Where the user picks the table of a count-card game: four rooms of three
// tables, the room choice first, then the chosen room's tables. A table
// whose stake is above the user's chips is disabled, and choosing one
// (`select`, whatever the path) re-checks the chips, so no game the user
// cannot pay for starts. Choosing a table stores its index (data id 18) and
// opens the table. Its body is the scene file "common/BettingDialog", over
// the shared backdrop.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "common/Money.h"
#include "stage/base/Ref.h"
#include "stage/scenefile/OwnerHooks.h"

#include <array>
#include <string>

namespace stage::ui {
class Button;
class Text;
} // namespace stage::ui

namespace kartoval {

class BettingDialog : public ux::dialog::Dialog,
                      public ux::BackButtonListener<BettingDialog>,
                      public stage::scenefile::NodeLoadedListener,
                      public stage::scenefile::MemberAssigner,
                      public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/BettingDialog";
    static constexpr const char* ScreenName = "Betting dialog";
    static constexpr unsigned RoomCount = 4;
    static constexpr unsigned TablesPerRoom = 3;

    static BettingDialog* openNode(bool fromTable);
    static BettingDialog* create(bool fromTable);
    BettingDialog();
    bool init() override { return initWithParams(false); }
    bool init(bool fromTable) { return initWithParams(fromTable); }
    bool initWithParams(bool fromTable);

    void onEnter() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    // Shows room 1 to 4; 0 shows the room choice.
    void showRoom(unsigned room);
    // The table choice without the click.
    void select(unsigned int index);
    void onBackButtonPressed() override;

    // "btnRoom<r>Table<t>" to its index, or -1.
    static int tableIndexOf(std::string_view name);

    bool isFromTable() const { return fromTable_; }
    stage::ui::Button* getTableButton(unsigned index) const { return tableButtons_[index].get(); }
    stage::Node* getRoomNode(unsigned room) const;
    stage::Node* getMainNode() const { return nodeMain_; }
    stage::ui::Button* getReturnButton() const { return btnReturn_; }
    stage::ui::Text* getMoneyLabel() const { return moneyLabel_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void updateTableButtons();

    bool fromTable_ = false;
    stage::ui::Text* moneyLabel_ = nullptr;
    stage::ui::Button* btnReturn_ = nullptr;
    stage::Node* nodeMain_ = nullptr;
    stage::Node* nodeNghiepDu_ = nullptr;
    stage::Node* nodeChuyenNghiep_ = nullptr;
    stage::Node* nodeDaiGia_ = nullptr;
    stage::Node* nodeTiPhu_ = nullptr;
    std::array<stage::RefPtr<stage::ui::Button>, StakeCount> tableButtons_{};
};

} // namespace kartoval
