/*
 * Presents the table choice and turns a press into a table index. While the scene file is read,
 * `assignMember` collects the nodes and the table buttons, and `resolveClickSelector` makes the
 * handlers; both rely on `tableIndexOf`, so button names and selectors share one numbering. On
 * entry the balance is written and each button is enabled by what the chips cover. A press then
 * either switches the visible room through `showRoom` or passes its index to `openTableAt`.
 */
#include "interfaces/home-scene/layer/BettingDialog.h"

#include "common/DialogBackdrop.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "interfaces/home-scene/TableEntry.h"
#include "interfaces/home-scene/layer/DialogLoaders.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

namespace kartoval {

namespace {
// Entry r - 1 belongs to room r, so the order must match the cases of `getRoomNode`.
constexpr const char* RoomSelectors[BettingDialog::RoomCount] = {
    "onButtonNghiepDuPressed", "onButtonChuyenNghiepPressed", "onButtonDaiGiaPressed",
    "onButtonTiPhuPressed"};
}

BettingDialog* BettingDialog::openNode(bool fromTable) {
    stage::scenefile::LoaderLibrary* library = makeDialogLoaderLibrary();
    library->registerLoader("BettingDialog", SceneFileLoader<BettingDialog>::loader(fromTable));
    return readSceneFileAs<BettingDialog>(library, SceneFile);
}

BettingDialog* BettingDialog::create(bool fromTable) {
    return stage::create<BettingDialog>(fromTable);
}

BettingDialog::BettingDialog() : BackButtonListener(this) {}

bool BettingDialog::initWithParams(bool fromTable) {
    if (!Dialog::init()) {
        return false;
    }
    fromTable_ = fromTable;
    DialogBackdrop::attachTo(this);
    return true;
}

// The balance and the buttons are refreshed on every entry, so chips won or spent since the last
// one count. A label missing from the scene file is skipped.
void BettingDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
    if (moneyLabel_) {
        moneyLabel_->setString(formatBalance(userBalance()));
    }
    updateTableButtons();
}

void BettingDialog::onExit() {
    Dialog::onExit();
}

void BettingDialog::onExitTransitionDidStart() {
    Dialog::onExitTransitionDidStart();
}

void BettingDialog::updateTableButtons() {
    for (unsigned index = 0; index < tableButtons_.size(); ++index) {
        if (tableButtons_[index]) {
            tableButtons_[index]->setEnabled(canAffordTable(index));
        }
    }
}

// Room 0 and any number above 4 give the main node, which holds the room choice.
stage::Node* BettingDialog::getRoomNode(unsigned room) const {
    switch (room) {
    case 1:
        return nodeNghiepDu_;
    case 2:
        return nodeChuyenNghiep_;
    case 3:
        return nodeDaiGia_;
    case 4:
        return nodeTiPhu_;
    default:
        return nodeMain_;
    }
}

void BettingDialog::showRoom(unsigned room) {
    // Runs from 0 to `RoomCount` inclusive, five nodes in all, so that the room choice is hidden
    // when a room shows. A number above 4 matches none of them and leaves everything hidden but
    // the return button.
    for (unsigned each = 0; each <= RoomCount; ++each) {
        if (stage::Node* node = getRoomNode(each)) {
            node->setVisible(each == room);
        }
    }
    if (btnReturn_) {
        btnReturn_->setVisible(room != 0);
    }
}

// The result is dropped: when the table is refused the dialog simply stays as it is.
void BettingDialog::select(unsigned int index) {
    openTableAt(index);
}

void BettingDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

int BettingDialog::tableIndexOf(std::string_view name) {
    constexpr std::string_view prefix = "btnRoom";
    constexpr std::string_view middle = "Table";
    // The exact length is checked first, which keeps the later character reads inside the name.
    // "btnRoom2Table3" has 7 + 1 + 5 + 1 = 14 characters.
    if (name.size() != prefix.size() + 1 + middle.size() + 1 || !name.starts_with(prefix) ||
        name.substr(prefix.size() + 1, middle.size()) != middle) {
        return -1;
    }
    const char room = name[prefix.size()];
    const char table = name.back();
    if (room < '1' || room > '4' || table < '1' || table > '3') {
        return -1;
    }
    // Rooms follow one another in steps of three: "btnRoom2Table3" gives 3 * 1 + 2 = 5, and the
    // whole range is 0 to 11.
    return static_cast<int>(TablesPerRoom) * (room - '1') + (table - '1');
}

void BettingDialog::onNodeLoaded(stage::Node* /*node*/,
                                 stage::scenefile::NodeLoader* /*loader*/) {}

bool BettingDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    if (const int index = tableIndexOf(name); index >= 0) {
        // Bound through a local pointer because the array holds counted references. The name is
        // reported as handled whatever the binding gives, and a null entry is skipped by
        // `updateTableButtons`.
        stage::ui::Button* button = nullptr;
        bindMember<stage::ui::Button>(button, node, name, "BettingDialog");
        tableButtons_[index] = button;
        return true;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("moneyLabel_", name)) {
        return bindMember<stage::ui::Text>(moneyLabel_, node, name, "BettingDialog");
    }
    if (isMemberNamed("btnReturn_", name)) {
        return bindMember<stage::ui::Button>(btnReturn_, node, name, "BettingDialog");
    }
    // The two arrays run in parallel, so a node added to one needs its name at the same place in
    // the other.
    stage::Node** nodes[] = {&nodeMain_, &nodeNghiepDu_, &nodeChuyenNghiep_, &nodeDaiGia_,
                             &nodeTiPhu_};
    const char* names[] = {"nodeMain_", "nodeNghiepDu_", "nodeChuyenNghiep_", "nodeDaiGia_",
                           "nodeTiPhu_"};
    for (unsigned each = 0; each < std::size(names); ++each) {
        if (isMemberNamed(names[each], name)) {
            return bindMember<stage::Node>(*nodes[each], node, name, "BettingDialog");
        }
    }
    return false;
}

stage::scenefile::ClickHandler BettingDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                   std::string_view selector) {
    if (selector == "onBackButtonPressed") {
        return parkClickHandler([this] { onBackButtonPressed(); });
    }
    if (selector == "onReturnButtonPressed") {
        return parkClickHandler([this] {
            playClickSound();
            showRoom(0);
        });
    }
    for (unsigned room = 1; room <= RoomCount; ++room) {
        if (selector == RoomSelectors[room - 1]) {
            // The room is captured by value, since the handler runs long after this loop has
            // ended.
            return parkClickHandler([this, room] {
                playClickSound();
                showRoom(room);
            });
        }
    }
    constexpr std::string_view prefix = "onButton";
    constexpr std::string_view suffix = "Pressed";
    // The prefix and suffix cannot overlap, as no ending of "onButton" begins "Pressed", so the
    // length of the middle never wraps below zero. "onButtonRoom2Table3Pressed" leaves
    // "Room2Table3", which becomes "btnRoom2Table3" and index 5.
    if (selector.starts_with(prefix) && selector.ends_with(suffix)) {
        const std::string_view middle =
            selector.substr(prefix.size(), selector.size() - prefix.size() - suffix.size());
        if (const int index = tableIndexOf("btn" + std::string(middle)); index >= 0) {
            return parkClickHandler([this, index] {
                playClickSound();
                select(static_cast<unsigned>(index));
            });
        }
    }
    return {};
}

} // namespace kartoval
