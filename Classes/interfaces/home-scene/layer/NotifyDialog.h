#pragma once

// What the remote configuration asks the app to say: a server notice (the
// answer's message and link) or an update prompt (the version block's link
// and must-update flag). Try opens the link; when the update is mandatory
// both buttons end in leaving the app. Its body is the scene file
// "common/NotifyDialog", over the shared backdrop.
//
// Callers: `openNode`, then `setUrl` and either `setDescrition` (a notice)
// or `setMustUpdate` (an update prompt), then `show(TopLevel)`. The flag
// starts true, so a notice ends the app from either button.
//
// A mandatory dialog cannot be put aside: a tap outside it does nothing, and
// the back key is kept from everything below it. Only web addresses open.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>

namespace stage::ui {
class Text;
}

namespace kartoval {

class MultilingualLabel;

class NotifyDialog : public ux::dialog::Dialog,
                     public ux::BackButtonListener<NotifyDialog>,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::MemberAssigner,
                     public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/NotifyDialog";
    static constexpr const char* ScreenName = "Notify dialog";

    // The dialog read from its scene file, or null (logged).
    static NotifyDialog* openNode();
    static NotifyDialog* create();
    NotifyDialog();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setUrl(std::string url) { url_ = std::move(url); }
    void setMustUpdate(bool mustUpdate) { mustUpdate_ = mustUpdate; }
    // Shows the raw message (no text-key lookup) instead of the file's text.
    void setDescrition(const std::string& description);

    void onTryButtonPressed();
    void onNoButtonPressed();
    void onClickedOutside() override;
    void onBackButtonPressed() override;

    const std::string& getUrl() const { return url_; }
    bool isMustUpdate() const { return mustUpdate_; }
    stage::ui::Text* getDescriptionLabel() const { return descriptionLabel_; }
    MultilingualLabel* getDescriptionLabelMulti() const { return descriptionLabelMulti_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    // Leaves the app when the update is mandatory, else closes.
    void leaveOrClose();

    std::string url_;
    bool mustUpdate_ = true;
    stage::Node* backgroundSprite_ = nullptr;
    stage::ui::Text* descriptionLabel_ = nullptr;
    MultilingualLabel* descriptionLabelMulti_ = nullptr;
};

} // namespace kartoval
