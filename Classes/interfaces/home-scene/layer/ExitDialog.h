#pragma once

// Asks whether to leave the app; the home scene opens it from the back key.
// Yes leaves, No or the back key close it, each after the click. Its body is
// the scene file "common/ExitDialog", over the shared backdrop; the file has
// an area meant for a native ad ("adsSpace", with "reservedForAds" sized
// like it), which nothing fills in this configuration.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "stage/math/Geometry.h"
#include "stage/scenefile/OwnerHooks.h"

namespace kartoval {

class ExitDialog : public ux::dialog::Dialog,
                   public ux::BackButtonListener<ExitDialog>,
                   public stage::scenefile::NodeLoadedListener,
                   public stage::scenefile::MemberAssigner,
                   public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/ExitDialog";
    static constexpr const char* ScreenName = "Exit dialog";
    // The native ad's bounds in dp, and the dialog's margins around it in points.
    static constexpr float AdMinWidthDp = 280;
    static constexpr float AdMaxWidthDp = 1200;
    static constexpr float AdMinHeightDp = 132;
    static constexpr float AdMaxHeightDp = 600;
    static constexpr float MarginWidth = 30;
    static constexpr float MarginHeight = 100;
    static constexpr float MinWidth = 250;

    // The dialog read from its scene file, or null (logged).
    static ExitDialog* openNode();
    static ExitDialog* create();
    ExitDialog();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onYesButtonPressed();
    void onNoButtonPressed();
    void onBackButtonPressed() override;

    // Sizes the ad space within the ad's dp bounds, grows the dialog around
    // it and asks the default ad service for a native ad there. Nothing calls
    // it in this configuration.
    void calculateAdsSpace();

    stage::Node* getAdsSpace() const { return adsSpace_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void resizeAdsSpace(const stage::Size& size);
    void resize(stage::Size size);

    stage::Node* backgroundSprite_ = nullptr;
    stage::Node* adsSpace_ = nullptr;
    stage::Node* reservedForAds_ = nullptr;
};

} // namespace kartoval
