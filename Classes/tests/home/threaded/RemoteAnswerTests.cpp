// A remote-configuration answer from a real HTTP server on 127.0.0.1,
// arriving at every moment of a launch and of a trip to the table and back:
// before the splash listens, on the splash, while it fades to the home
// scene, at home, while home fades to the table, at the table and while the
// table fades back home. Whenever it comes, the home scene shown next shows
// its prompt once, and the pictures of its entries are fetched.

#include "../HomeFixture.h"
#include "UXNodeUtils.h"
#include "config/Config.h"
#include "config/Pictures.h"
#include "config/WebService.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "interfaces/home-scene/layer/NotifyDialog.h"
#include "interfaces/launch-scene/LaunchScene.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/network/HttpClient.h"
#include "stage/render/TransitionFade.h"
#include "stage/scene/TransitionScene.h"
#include "stagetest/LoopbackServer.h"
#include "stagetest/MainThreadWait.h"

#include <gtest/gtest.h>

namespace {

using kartoval::NotifyDialog;

enum class Moment {
    BeforeTheSplash,
    OnTheSplash,
    FadingToHome,
    AtHome,
    FadingToTheTable,
    AtTheTable,
    FadingBackHome,
};

class RemoteAnswer : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        resetAnswer();
        pointAtServer();
        stagetest::HttpReply picture;
        picture.body = configtest::pngBytes(40, 40);
        server.route("/event.png", picture);
        server.route("/promotion.png", picture);
        const std::string url = service().verifyUrl(service().collectFields());
        stagetest::HttpReply answer;
        answer.body = R"({"Code": 1, "Info": {"VersionCode": "2.0", "MustUpdate": true,
            "UpdateUrl": "https://example.com/update",
            "Events": [{"ID": 2, "ImgUrls": [")" +
                      server.url("/event.png") + R"("]}],
            "Promotes": [{"ID": 5, "ImgUrls": [")" +
                      server.url("/promotion.png") + R"("]}]}})";
        server.route(url.substr(url.find("/vrox/")), answer);
    }

    void TearDown() override {
        stage::MainThreadQueue::getInstance().clear();
        resetAnswer();
        HomeTest::TearDown();
    }

    static void resetAnswer() {
        kartoval::WebService::gI()->reset();
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
    }

    void pointAtServer() {
        service().setServiceBase("http://127.0.0.1:" + std::to_string(server.port()));
        service().setHttpClient(&client);
        service().setClock([] { return 1700000000123456ull; });
    }

    static kartoval::WebService& service() { return *kartoval::WebService::gI(); }
    static stage::Director& director() { return stage::Director::getInstance(); }

    static void runFor(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

    static bool fading() {
        return dynamic_cast<stage::TransitionScene*>(director().getRunningScene()) != nullptr;
    }

    // The home scene, when it is the running scene and its fade is over.
    static kartoval::HomeScene* shownHome() {
        stage::Scene* scene = director().getRunningScene();
        if (!scene || fading() || scene->getChildren().empty()) {
            return nullptr;
        }
        return dynamic_cast<kartoval::HomeScene*>(scene->getChildren().front());
    }

    static int shownPrompts() {
        int prompts = 0;
        ux::doRecursively(director().getRunningScene(), [&prompts](stage::Node* node) {
            prompts += dynamic_cast<NotifyDialog*>(node) != nullptr;
        });
        return prompts;
    }

    // The service answers now, between two frames, as the HTTP client
    // delivers it.
    void answerNow() {
        bool answered = false;
        service().getVerify([&](const stage::HttpResponse& response) {
            service().onVerify(response);
            answered = true;
        });
        ASSERT_TRUE(stagetest::pumpUntil([&] { return answered; }));
    }

    void at(Moment here) {
        if (here == arrival) {
            answerNow();
        }
    }

    // The home scene shown after the answer came: one prompt, the update's,
    // and both pictures asked for.
    void expectPromptedAndFetching() {
        ASSERT_NE(shownHome(), nullptr);
        EXPECT_EQ(shownPrompts(), 1);
        ux::dialog::Dialog* top = topDialog();
        const auto* prompt = dynamic_cast<NotifyDialog*>(top);
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->isMustUpdate());
        EXPECT_EQ(prompt->getUrl(), "https://example.com/update");
        ASSERT_TRUE(stagetest::pumpUntil([&] {
            bool event = false;
            bool promotion = false;
            for (const stagetest::HttpExchange& request : server.requests()) {
                event = event || request.path == "/event.png";
                promotion = promotion || request.path == "/promotion.png";
            }
            return event && promotion;
        }));
    }

    // A launch, the home scene, a trip to the table and back; the answer
    // arrives at `arrival`.
    void launchAndVisitTheTable() {
        at(Moment::BeforeTheSplash);
        kartoval::LaunchScene::openScene();
        runFor(1.0f);
        at(Moment::OnTheSplash);
        runFor(1.25f); // the splash ends at 2 s, then 0.5 s of fade
        ASSERT_TRUE(fading());
        at(Moment::FadingToHome);
        runFor(1.0f);
        ASSERT_NE(shownHome(), nullptr);
        at(Moment::AtHome);
        runFor(0.1f);
        if (arrival <= Moment::AtHome) {
            expectPromptedAndFetching();
            return;
        }
        EXPECT_EQ(shownPrompts(), 0);
        const stage::RefPtr<stage::Scene> table = stage::Scene::create();
        director().replaceScene(stage::TransitionFade::create(0.5f, table.get()));
        runFor(0.25f);
        ASSERT_TRUE(fading());
        at(Moment::FadingToTheTable);
        runFor(0.5f);
        ASSERT_EQ(director().getRunningScene(), table.get());
        at(Moment::AtTheTable);
        runFor(1.0f);
        kartoval::HomeScene::openScene();
        runFor(0.25f);
        ASSERT_TRUE(fading());
        at(Moment::FadingBackHome);
        runFor(1.0f);
        expectPromptedAndFetching();
    }

    stagetest::LoopbackServer server;
    stage::HttpClient client;
    Moment arrival = Moment::BeforeTheSplash;
};

TEST_F(RemoteAnswer, WhenEverItArrivesTheNextHomeSceneShowsItsPromptOnce) {
    const struct {
        const char* name;
        Moment moment;
    } rows[] = {
        {"before the splash listens", Moment::BeforeTheSplash},
        {"on the splash", Moment::OnTheSplash},
        {"while the splash fades to home", Moment::FadingToHome},
        {"at home", Moment::AtHome},
        {"while home fades to the table", Moment::FadingToTheTable},
        {"at the table", Moment::AtTheTable},
        {"while the table fades back home", Moment::FadingBackHome},
    };
    stage::LogCapture quiet;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetAnswer();
        pointAtServer();
        kartoval::HomeScene::resetFirstEntry();
        arrival = row.moment;
        launchAndVisitTheTable();
        closeDialogs();
    }
}

} // namespace
