#pragma once

// The user's four game counters (wins, losses, twos chopped, instant wins;
// data ids 6 to 9), one row each: the counter's name on the left, its value
// as stored, an unsigned decimal, on the right. The frame, title and close
// button come from the scene file "home-scene/layers/StatisticsDialog"; the
// rows are made in code, afresh each time the dialog enters, so they show
// the values of that moment. The names follow language changes; the numbers
// do not change while the dialog is open.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>
#include <utility>
#include <vector>

namespace stage::ui {
class Text;
}

namespace kartoval {

class MultilingualLabel;

class StatisticsDialog : public ux::dialog::Dialog,
                         public ux::BackButtonListener<StatisticsDialog>,
                         public stage::scenefile::NodeLoadedListener,
                         public stage::scenefile::MemberAssigner,
                         public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    using Row = std::pair<MultilingualLabel*, stage::ui::Text*>;
    static constexpr const char* SceneFile = "home-scene/layers/StatisticsDialog";
    static constexpr const char* ScreenName = "Statistics dialog";
    static constexpr const char* FontName = "MyriadPro-BoldCond.ttf";
    static constexpr float FontSize = 20;
    static constexpr float RowSpacing = 40;
    // The names start this far left of the centre, the numbers end this far right.
    static constexpr float ColumnOffset = 150;

    // The dialog read from its scene file, or null (logged).
    static StatisticsDialog* openNode();
    static StatisticsDialog* create();
    StatisticsDialog();
    ~StatisticsDialog() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Rebuilds the rows from the stored values.
    void updateStats();
    template <typename Info>
    void addStats(const std::string& key);

    const std::vector<Row>& getRows() const { return rows_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;
    void onBackButtonPressed() override;

private:
    void appendRow(const std::string& key, unsigned value);
    void layOutRows();

    std::vector<Row> rows_;
};

} // namespace kartoval
