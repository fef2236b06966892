#pragma once

// The menus' and dialogs' tests over the shipped dialogs' stage: stand-ins
// for the analytics and ad services that write down what the screens
// report, a fixture with the analytics journal in place, and helpers that
// press a widget the way the player does: a click on a button's handler, a
// tap at a node's centre through the director (one point is one pixel on
// the 480 x 320 window).

#include "DialogsFixture.h"
#include "UXDialog.h"
#include "services/AdsInterface.h"
#include "services/NullAnalytics.h"
#include "services/ServiceLocator.h"
#include "stage/events/Event.h"
#include "stage/scene/Director.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gametest {

using Strings = std::vector<std::string>;

// "screen <name>" and "event <category>/<action>/<label>/<value>".
class AnalyticsJournal : public kartoval::NullAnalytics {
public:
    explicit AnalyticsJournal(Strings* journal) : journal_(journal) {}
    void trackScreen(const std::string& name) const override {
        journal_->push_back("screen " + name);
    }
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override {
        journal_->push_back("event " + category + "/" + action + "/" + label + "/" +
                            std::to_string(static_cast<int>(value)));
    }

private:
    Strings* journal_;
};

// "<network> show banner" and "<network> hide banner".
class BannerJournal : public kartoval::AdsInterface {
public:
    BannerJournal(std::string network, Strings* journal)
        : network_(std::move(network)), journal_(journal) {}
    void showBannerAd() override { journal_->push_back(network_ + " show banner"); }
    void hideBannerAd() override { journal_->push_back(network_ + " hide banner"); }
    void showNativeExpressAd(float, float, float, float) override {}
    void hideNativeExpressAd() override {}
    void showInterstitialAd(std::function<void()> callback) override {
        if (callback) {
            callback();
        }
    }
    bool hasInterstitialAd() const override { return false; }
    void showRewardedVideo(std::function<void(bool)> callback) override {
        if (callback) {
            callback(false);
        }
    }
    bool hasRewardedVideo() const override { return false; }
    stage::Size getBannerAdSize() override { return {}; }

private:
    std::string network_;
    Strings* journal_;
};

inline void click(stage::ui::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->getClickListener());
    widget->getClickListener()(widget);
}

// A tap (down and up) at a point of the 480 x 320 window, y up.
inline void tapAt(stage::Vec2 point) {
    const stage::Vec2 pixel(point.x, 320 - point.y);
    stage::Director::getInstance().handleTouch(stage::TouchPhase::Began, 1, pixel);
    stage::Director::getInstance().handleTouch(stage::TouchPhase::Ended, 1, pixel);
}

inline stage::Vec2 centreOf(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

// The shipped dialogs' stage with the analytics journal registered.
class MenusTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<AnalyticsJournal>(&journal));
    }
    void TearDown() override {
        kartoval::ServiceLocator::deregisterAnalytics();
        DialogsTest::TearDown();
    }

    // The dialog shown at the top and settled; null stays null (a failure).
    template <typename T>
    stage::RefPtr<T> shown(T* dialog) {
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            dialog->show(ux::dialog::Dialog::TopLevel);
            runFrames(30);
        }
        return stage::RefPtr<T>(dialog);
    }

    Strings journal;
};

} // namespace gametest
