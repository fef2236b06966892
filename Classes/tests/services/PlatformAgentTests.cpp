// The platform agent through the plugin bridge's desktop stand-in of the
// Java side, which records every call it hears.

#include "services/PlatformAgent.h"
#include "stage/base/Log.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/PluginManager.h"
#include "stage/scene/Director.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kartoval::PlatformAgent;

class Platform : public ::testing::Test {
protected:
    void SetUp() override { javaSide = stage::DesktopJavaSide::install(); }
    // Leaves neither the plugins nor the Java side of this test in place for the next one.
    void TearDown() override {
        stage::PluginManager::end();
        stage::setJavaSide(nullptr);
    }
    // Method names in the order they were called, repeats included, so a test can check both the
    // sequence and the count.
    std::vector<std::string> platformMethods() const {
        std::vector<std::string> methods;
        for (const auto& call : javaSide->callsTo("Platform")) {
            methods.push_back(call.method);
        }
        return methods;
    }

    const PlatformAgent& agent = PlatformAgent::getInstance();
    std::shared_ptr<stage::DesktopJavaSide> javaSide;
};

TEST_F(Platform, QueriesReachTheJavaSideAndPassItsAnswersThrough) {
    // The stand-in's own answers: a first launch on the desktop has a version.
    EXPECT_FALSE(agent.getVersionCode().empty());
    EXPECT_FLOAT_EQ(agent.getDipScale(), 1.0f);

    stage::DesktopConfiguration configuration;
    configuration.dipScale = 2.5f;
    configuration.versionCode = "42";
    configuration.versionName = "4.2";
    configuration.installedApps = {"com.example.other"};
    javaSide = stage::DesktopJavaSide::install(configuration);
    EXPECT_FLOAT_EQ(agent.getDipScale(), 2.5f);
    EXPECT_EQ(agent.getVersionCode(), "42");
    EXPECT_EQ(agent.getVersionName(), "4.2");
    EXPECT_TRUE(agent.isAppInstalled("com.example.other"));
    EXPECT_FALSE(agent.isAppInstalled("com.example.missing"));
    agent.openApplication("com.example.other");
    // Two isAppInstalled calls match the two direct queries, so openApplication makes no such call
    // of its own.
    EXPECT_EQ(platformMethods(),
              (std::vector<std::string>{"getDipScale", "getVersionCode", "getVersionName",
                                        "isAppInstalled", "isAppInstalled", "openApplication"}));
    const auto calls = javaSide->callsTo("Platform");
    EXPECT_EQ(calls.back().params, (std::vector<stage::PluginParam>{"com.example.other"}));
}

TEST_F(Platform, ExitFinishesTheActivityThenEndsTheSceneManager) {
    int finished = 0;
    // The hook refers to a local counter, so the previous hook must be put back before the test
    // returns.
    auto previous = stage::setActivityFinishedHook([&] { ++finished; });
    agent.exitApplication();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(platformMethods(), std::vector<std::string>{"finishActivity"});
    // Exit only requests the end; the director carries it out in the next frame, which is why one
    // is run before hasEnded is checked.
    EXPECT_TRUE(stage::Director::getInstance().isEndRequested());
    stage::Director::getInstance().runFrame(1.0f / 60);
    EXPECT_TRUE(stage::Director::getInstance().hasEnded());
    stage::setActivityFinishedHook(std::move(previous));
}

TEST_F(Platform, ATargetThatIsNotAPackageLaunchesNothingWithALogLine) {
    // The targets cover an empty name, empty segments, a leading digit, an address, a space and a
    // line break. The last is made of letters alone, so it can be refused only for its length of
    // 300.
    for (const std::string& target :
         {std::string(), std::string("."), std::string("com..example"), std::string("com.example."),
          std::string("1com.example"), std::string("https://example.com/app"),
          std::string("com.exa mple"), std::string("com.example\n"), std::string(300, 'a')}) {
        // Captures afresh for each target, so the two lines are one from openApplication and one
        // from isAppInstalled.
        stage::LogCapture log;
        agent.openApplication(target);
        EXPECT_FALSE(agent.isAppInstalled(target));
        EXPECT_EQ(log.lines().size(), 2u) << target;
        // The target is logged escaped: it cannot end the line.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
    // The names are refused before the bridge, so the Java side hears of none of them.
    EXPECT_TRUE(platformMethods().empty());
    // A single segment is enough, and digits, underscores and capitals are allowed after the first
    // letter.
    for (const char* name : {"com.example.game", "a", "org.example_2.App"}) {
        EXPECT_TRUE(PlatformAgent::isPackageName(name)) << name;
    }
}

TEST_F(Platform, OnlyWebAddressesAreOpened) {
    // The last address has an accepted scheme but a space in its host, so the scheme alone does
    // not decide.
    for (const char* url : {"", "market://details?id=com.example", "file:///etc/passwd",
                            "javascript:alert(1)", "https://exa mple.com"}) {
        stage::LogCapture log;
        EXPECT_FALSE(agent.openURL(url)) << url;
        EXPECT_EQ(log.lines().size(), 1u) << url;
    }
    EXPECT_TRUE(agent.openURL("https://play.example.com/store/apps/details?id=com.example"));
    EXPECT_TRUE(agent.openURL("http://example.com/"));
}

} // namespace
