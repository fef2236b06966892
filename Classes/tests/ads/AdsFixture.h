#pragma once

// The ad and analytics adapters over the desktop stand-in of the Java side,
// on a headless 960 x 640 frame with the 480 x 320 design (2 pixels a point).

#include "StageFixture.h"
#include "VelbrookPluginManager.h"
#include "services/AdsInterface.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/plugin/DesktopJavaSide.h"

#include <string>
#include <vector>

namespace adstest {

class AdsTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        stage::DesktopConfiguration configuration;
        configuration.dipScale = 2;
        javaSide = stage::DesktopJavaSide::install(configuration);
        scene = runScene();
    }
    void TearDown() override {
        velbrook::plugin::VelbrookPluginManager::end();
        stage::MainThreadQueue::getInstance().clear();
        stage::setJavaSide(nullptr);
        StageTest::TearDown();
    }

    // One frame: the results posted so far run on the main thread.
    static void runMainThread() { director().runFrame(stagetest::frame); }

    void ready(const std::string& plugin, const std::string& method, bool isReady = true) {
        javaSide->setAnswer(plugin, method, stage::PluginValue(isReady));
    }
    // "method param, param" for each call to the plugin, in order.
    std::vector<std::string> callsTo(const std::string& plugin) const {
        std::vector<std::string> calls;
        for (const auto& call : javaSide->callsTo(plugin)) {
            std::string line = call.method;
            for (size_t i = 0; i < call.params.size(); ++i) {
                const auto& param = call.params[i];
                line += i ? ", " : " ";
                switch (param.getKind()) {
                case stage::PluginParam::Kind::Text:
                    line += param.getText();
                    break;
                case stage::PluginParam::Kind::Integer:
                    line += std::to_string(param.getInteger());
                    break;
                case stage::PluginParam::Kind::Bool:
                    line += param.getBool() ? "true" : "false";
                    break;
                case stage::PluginParam::Kind::TextMap:
                    line += "{map}";
                    break;
                }
            }
            calls.push_back(line);
        }
        return calls;
    }
    // The calls of one method only.
    std::vector<std::string> callsOf(const std::string& plugin, const std::string& method) const {
        std::vector<std::string> selected;
        for (const auto& line : callsTo(plugin)) {
            if (line == method || line.rfind(method + " ", 0) == 0) {
                selected.push_back(line);
            }
        }
        return selected;
    }

    // Both kinds of show request are answered inside the call: the
    // interstitial's callback once, the rewarded video's once without a
    // reward.
    static void expectAnsweredAtOnceWithoutAnAd(kartoval::AdsInterface& ads) {
        int ended = 0;
        std::vector<bool> earned;
        ads.showInterstitialAd([&] { ++ended; });
        ads.showRewardedVideo([&](bool reward) { earned.push_back(reward); });
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(earned, std::vector<bool>{false});
    }

    std::shared_ptr<stage::DesktopJavaSide> javaSide;
    stage::Scene* scene = nullptr;
};

// A Java side that has none of the plugins.
class JavaSideWithoutPlugins : public stage::DesktopJavaSide {
public:
    std::shared_ptr<stage::JavaPlugin> openPlugin(const std::string&) override { return nullptr; }
};

// What a rewarded-video callback was told, in order.
struct Rewards {
    std::vector<std::string> entries;
    std::function<void(bool)> callback(const std::string& name) {
        return [this, name](bool earned) {
            entries.push_back(name + (earned ? " +" : " -"));
        };
    }
};

} // namespace adstest
