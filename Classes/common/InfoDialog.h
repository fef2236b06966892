#pragma once

// The game's message dialog: a multilingual text and up to two buttons, each
// with a text key and a callback, over the shared backdrop. Its body is the
// scene file "common/InfoDialog".
//
//     InfoDialog::openNode()->setContent("info_dialog_abort_game", {"10,000"})
//         ->addButton("info_dialog_yes", [] { ... })
//         ->addButton("info_dialog_no", nullptr) // closes the dialog
//         ->show(ux::dialog::Dialog::TopLevel);
//
// A button's callback that should close the dialog calls `hide()` itself;
// a button added without one closes it. The back key plays the click and
// closes it. A member the file did not bind is skipped by every operation.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ux::detail {
class ButtonEx;
}

namespace kartoval {

class MultilingualDelegate;
class MultilingualLabel;

class InfoDialog : public ux::dialog::Dialog,
                   public ux::BackButtonListener<InfoDialog>,
                   public stage::scenefile::NodeLoadedListener,
                   public stage::scenefile::MemberAssigner,
                   public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    using ButtonCallback = std::function<void()>;
    static constexpr const char* SceneFile = "common/InfoDialog";
    static constexpr unsigned MaxButtons = 2;

    // The dialog read from its scene file, or null when the file is missing
    // or its root is not an info dialog.
    static InfoDialog* openNode();
    static InfoDialog* create();
    InfoDialog();
    bool init() override;

    InfoDialog* setContent(const std::string& key);
    InfoDialog* setContent(const std::string& key, const std::vector<std::string>& arguments);
    // The first call fills the left button, the second the right; a third
    // is logged and changes nothing.
    InfoDialog* addButton(const std::string& key, ButtonCallback callback);
    void onButtonPressed(unsigned index);

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;
    void onBackButtonPressed() override;

    unsigned getButtonCount() const { return buttonCount_; }
    ux::detail::ButtonEx* getButton(unsigned index) const;
    MultilingualLabel* getButtonLabel(unsigned index) const;
    MultilingualDelegate* getDescription() const { return descriptionLabel_; }

    // Where the buttons stand for a count of two and of one, in their
    // parent's space.
    static constexpr float ButtonSpacing = 45;
    static constexpr float ButtonHeight = 30;

private:
    void layOutButtons();

    unsigned buttonCount_ = 0;
    std::array<ux::detail::ButtonEx*, MaxButtons> buttons_{};
    std::array<MultilingualLabel*, MaxButtons> labels_{};
    std::array<ButtonCallback, MaxButtons> callbacks_{};
    MultilingualDelegate* descriptionLabel_ = nullptr;
};

} // namespace kartoval
