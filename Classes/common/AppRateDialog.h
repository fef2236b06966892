#pragma once

// The question whether to rate the app, read from "common/AppRateDialog"
// over the shared backdrop. Its three buttons rate (and open the store
// page), remind later or decline, each after the click; the back key only
// closes it, so the question can come again.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "common/AppRateManager.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

namespace kartoval {

class AppRateDialog : public ux::dialog::Dialog,
                      public ux::BackButtonListener<AppRateDialog>,
                      public stage::scenefile::NodeLoadedListener,
                      public stage::scenefile::MemberAssigner,
                      public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/AppRateDialog";
    static constexpr const char* ScreenName = "App rate dialog";

    static AppRateDialog* openNode();
    static AppRateDialog* create();
    AppRateDialog();
    bool init() override;
    void onEnter() override;

    void onRateButtonPressed();
    void onRemindButtonPressed();
    void onDeclineButtonPressed();

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;
    void onBackButtonPressed() override;

private:
    // The click, the answer stored, and the dialog closed.
    void answer(AppRate rate);
};

} // namespace kartoval
