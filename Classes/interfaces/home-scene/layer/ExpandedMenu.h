#pragma once

// The drop-down menu under a scene's menu button: settings, leaderboard,
// achievements, more games, fan page, rating and help. It opens by growing
// vertically from height 0 (the anchor point its scene file gives decides
// the direction) and closes by shrinking back; while it is open a dimming
// layer lies behind it and a touch anywhere outside its buttons closes it.
// The host toggles it with `showMenu` and `hideMenu`, asking `isShowed`.
// An entry that does nothing here (its scene file disables it, or its link
// is empty in this build) shows greyed and takes no touch.
//
// Ownership: the host owns the menu as a child. The menu makes its dim
// layer and its outside-touch listener once, on its first entry, and keeps
// both for its life: the layer sits in the menu's parent (moved along when
// the menu changes parent), the listener on the menu node. A show or hide
// replaces one still running, so a press during either sequence never
// leaves the menu open without its layer, and never runs a show twice.

#include "UXUiWidgetLoader.h"
#include "stage/actions/Action.h"
#include "stage/base/Ref.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {
class ColorLayer;
class EventListenerTouchOneByOne;
} // namespace stage

namespace kartoval {

class ExpandedMenu : public stage::ui::Widget,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::MemberAssigner,
                     public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/ExpandedMenu";
    static constexpr float ScaleDuration = 0.05f;
    // The delay before a link opens; the menu closes meanwhile.
    static constexpr float LinkDelay = 0.1f;
    static constexpr unsigned char DimOpacity = 100;
    // The show and the hide run under this tag, one at a time.
    static constexpr int SequenceTag = 0x6d656e75;
    // Between the menu button and the top of the open menu, in points.
    static constexpr float ButtonGap = 2;

    // The menu read from its scene file, or null (logged).
    static ExpandedMenu* createNode();
    static ExpandedMenu* create();
    ~ExpandedMenu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Hangs the menu under the host's menu button, its outer side flush with
    // the button's, so that it opens inside the window from whichever corner
    // the button is in, and adds it to the host above everything the host
    // shows (its dim layer comes right under it).
    void attachUnder(const stage::Node* button, stage::Node* host);

    void showMenu();
    void hideMenu();
    bool isShowed() const { return showed_; }

    void onButtonSettingsPressed();
    void onButtonLeaderboardPressed();
    void onButtonAchivementPressed();
    void onButtonMoreGamesPressed();
    void onButtonFacebookPressed();
    void onButtonRatingPressed();
    void onButtonHelpPressed();
    void onButtonOutsidePressed();
    // Opens the link after the delay while the menu closes; an empty link,
    // or one that is not a web address, opens nothing (logged).
    void openLink(const char* entry, const std::string& url);

    stage::ColorLayer* getDimLayer() const { return dimLayer_.get(); }
    stage::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

    // When true (the home scene's menu), closing the menu by a touch outside
    // it, or closing the settings dialog opened from it, shows the first ad
    // service's banner again.
    bool restoresBanner_ = false;

private:
    void initTouchListener();
    void placeDimLayer();
    void runMenuSequence(stage::FiniteTimeAction* sequence);
    void setTouchListenerEnabled(bool enabled);
    void setDimLayerVisible(bool visible);
    void greyUnavailableEntries();

    bool showed_ = false;
    stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
    stage::RefPtr<stage::ColorLayer> dimLayer_;
};

} // namespace kartoval
