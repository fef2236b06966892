/*
 * Shows the stored game counters as rows made in code over a frame from the scene file. Each entry
 * runs updateStats, which removes the old rows, reads the counters one by one through addStats and
 * appendRow, and lays the rows out last, because their positions depend on the final count. rows_
 * holds plain pointers to labels that the dialog keeps alive as its children, so the list and the
 * children must change together.
 */
#include "interfaces/home-scene/layer/StatisticsDialog.h"

#include "UXData.h"
#include "common/DialogBackdrop.h"
#include "common/FontAliases.h"
#include "common/MultilingualLabel.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "components/DataIds.h"
#include "stage/scene/Director.h"
#include "stage/ui/Text.h"

#include <string>

namespace kartoval {

namespace {

// Both labels of a row: the font, a black shadow one point down-right and a
// black outline one point wide.
void styleRowLabel(stage::ui::Text* label, stage::Vec2 anchor) {
    label->setFontName(FontAliases::resolve(StatisticsDialog::FontName));
    label->setFontSize(StatisticsDialog::FontSize);
    label->enableShadow({0, 0, 0, 255}, {1, -1}, 0);
    label->enableOutline({0, 0, 0, 255}, 1);
    label->setAnchorPoint(anchor);
}

} // namespace

StatisticsDialog* StatisticsDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    library->registerLoader("StatisticsDialog", SceneFileLoader<StatisticsDialog>::loader());
    registerMultilingualWidgetLoaders(library);
    registerEngineWidgetLoaders(library);
    return readSceneFileAs<StatisticsDialog>(library, SceneFile);
}

StatisticsDialog* StatisticsDialog::create() {
    return stage::create<StatisticsDialog>();
}

StatisticsDialog::StatisticsDialog() : BackButtonListener(this) {}

StatisticsDialog::~StatisticsDialog() = default;

bool StatisticsDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    // A tap outside the content closes the dialog (the base's inverted test).
    setTouchEnabled(true);
    return true;
}

void StatisticsDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
    updateStats();
}

void StatisticsDialog::onExit() {
    Dialog::onExit();
}

void StatisticsDialog::updateStats() {
    // rows_ is the only record of which children are rows, so they are removed before it is
    // cleared; clearing first would leave the old labels on screen under the new ones. The removed
    // labels may be freed at once, so the pointers must not be used again.
    for (const Row& row : rows_) {
        row.first->removeFromParent();
        row.second->removeFromParent();
    }
    rows_.clear();
    // The order of these calls is the order of the rows from top to bottom.
    addStats<data::WinsInfo>("statistics_dialog_wins");
    addStats<data::LossesInfo>("statistics_dialog_losses");
    addStats<data::TwosChoppedInfo>("statistics_dialog_chopped_twos");
    addStats<data::InstantWinsInfo>("statistics_dialog_instant_wins");
    layOutRows();
}

template <typename Info>
void StatisticsDialog::addStats(const std::string& key) {
    appendRow(key, ux::get<Info>());
}

// The template's body is in this file, so code elsewhere can link only to the instantiations
// listed here. A new counter type used from outside needs its own line.
template void StatisticsDialog::addStats<data::WinsInfo>(const std::string&);
template void StatisticsDialog::addStats<data::LossesInfo>(const std::string&);
template void StatisticsDialog::addStats<data::TwosChoppedInfo>(const std::string&);
template void StatisticsDialog::addStats<data::InstantWinsInfo>(const std::string&);

void StatisticsDialog::appendRow(const std::string& key, unsigned value) {
    MultilingualLabel* name = MultilingualLabel::create();
    stage::ui::Text* number = stage::ui::Text::create();
    // A row is added whole or not at all. A skipped one leaves no gap, since layOutRows counts
    // only what is in rows_.
    if (!name || !number) {
        return;
    }
    // The name is anchored at its left edge and the number at its right, so both columns stay
    // aligned at their outer edges and longer text grows towards the centre.
    styleRowLabel(name, {0, 0.5f});
    styleRowLabel(number, {1, 0.5f});
    name->setKey(key);
    number->setString(std::to_string(value));
    rows_.emplace_back(name, number);
    // Becoming a child is what keeps each label alive; the pointers in rows_ do not.
    addChild(name);
    addChild(number);
}

// Rows 40 points apart, centred on the window's middle, in the dialog's
// own coordinates (the window's centre falls on the dialog's centre).
void StatisticsDialog::layOutRows() {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    const stage::Vec2 centre(window.width / 2, window.height / 2);
    // With four rows the top one is 3 * 40 * 0.5 = 60 above the centre, and the rows fall at +60,
    // +20, -20 and -60. The size is cast to float before 1 is subtracted, so an empty list gives
    // -1 rather than a wrapped unsigned value, and the loop then does nothing.
    const float top = centre.y + (static_cast<float>(rows_.size()) - 1) * RowSpacing * 0.5f;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const float y = top - RowSpacing * static_cast<float>(i);
        rows_[i].first->setPosition({centre.x - ColumnOffset, y});
        rows_[i].second->setPosition({centre.x + ColumnOffset, y});
    }
}

void StatisticsDialog::onNodeLoaded(stage::Node* /*node*/,
                                    stage::scenefile::NodeLoader* /*loader*/) {}

// The dialog has no fields for scene file nodes, so each name is reported as not taken.
bool StatisticsDialog::assignMember(stage::Ref* /*target*/, std::string_view /*name*/,
                                    stage::Node* /*node*/) {
    return false;
}

stage::scenefile::ClickHandler StatisticsDialog::resolveClickSelector(stage::Ref* target,
                                                                      std::string_view selector) {
    // The close button shares its handler with the back key, and only a selector aimed at this
    // dialog is accepted.
    if (target != this || selector != "onBackButtonPressed") {
        return {};
    }
    return parkClickHandler([this] { onBackButtonPressed(); });
}

stage::ui::ControlHandler StatisticsDialog::resolveControlSelector(stage::Ref* /*target*/,
                                                                   std::string_view /*selector*/) {
    return {};
}

void StatisticsDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

} // namespace kartoval
