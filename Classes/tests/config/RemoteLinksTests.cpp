// Links and promoted apps of the answer open only when they are web
// addresses or packages of the promotions list.

#include "ConfigFixture.h"
#include "config/RemoteLinks.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

using configtest::ConfigTest;

class RemoteLinks : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        stage::DesktopConfiguration device;
        device.installedApps = {"com.example.brex", "com.example.other"};
        // This replaces the Java side the base fixture installed, and launched() reads the calls
        // of the new one.
        installJavaSide(device);
        // The raw string needs the delimiter json because alert(1) followed by a quote would end a
        // plain R"( literal. Promotion 7 is installed, 8 is not but has a web page, 9 has neither
        // a well-formed package name nor a web link, and 10 has no package at all.
        ASSERT_TRUE(config().onUpdate(R"json({"Code": 1, "Info": {
            "Events": [{"ID": 1, "BundleId": "com.example.other"}],
            "Promotes": [
              {"ID": 7, "BundleId": "com.example.brex", "Link": "https://example.com/brex"},
              {"ID": 8, "BundleId": "com.example.zorin", "Link": "https://example.com/zorin"},
              {"ID": 9, "BundleId": "not a package; rm -rf", "Link": "javascript:alert(1)"},
              {"ID": 10, "Link": "intent://x#Intent;end"}]}})json"));
    }

    std::vector<std::string> launched() const {
        std::vector<std::string> names;
        for (const stage::PluginCall& call : javaSide->callsTo("Platform")) {
            if (call.method == "openApplication") {
                // A call without parameters is kept as an empty name, so an unexpected launch
                // still shows up in the comparison.
                names.push_back(call.params.empty() ? "" : call.params[0].getText());
            }
        }
        return names;
    }
};

TEST_F(RemoteLinks, OnlyPackagesOfThePromotionsListLaunch) {
    EXPECT_TRUE(kartoval::isPromotedPackage("com.example.brex"));
    EXPECT_FALSE(kartoval::isPromotedPackage("com.example.other")); // an announcement's
    // This text does stand in the promotions list, as the BundleId of 9, so being listed is not
    // enough: it must also have the form of a package name.
    EXPECT_FALSE(kartoval::isPromotedPackage("not a package; rm -rf"));
    EXPECT_FALSE(kartoval::isPromotedPackage(""));
    stage::LogCapture log;
    EXPECT_FALSE(kartoval::openPromotedApp("com.example.other"));
    EXPECT_TRUE(log.contains("not promoted"));
    EXPECT_TRUE(kartoval::openPromotedApp("com.example.brex"));
    EXPECT_EQ(launched(), (std::vector<std::string>{"com.example.brex"}));
}

TEST_F(RemoteLinks, APromotionOpensItsInstalledAppElseItsWebLink) {
    const struct {
        int id;
        bool opened;
        const char* logged;
    } cases[] = {
        {7, true, nullptr},                              // installed: the app
        {8, true, "open URL https://example.com/zorin"}, // not installed: the page
        {9, false, "no web address"},                    // neither is acceptable
        {10, false, "no web address"},
        {11, false, "no promotion 11"},
    };
    for (const auto& [id, opened, logged] : cases) {
        SCOPED_TRACE(id);
        stage::LogCapture log;
        EXPECT_EQ(kartoval::openPromotion(id), opened);
        if (logged) {
            EXPECT_TRUE(log.contains(logged));
        }
    }
    // The cases share one Java side, so this covers all of them together: only promotion 7 reached
    // the platform, and the others launched nothing on their way to a web page or a refusal.
    EXPECT_EQ(launched(), (std::vector<std::string>{"com.example.brex"}));
}

TEST_F(RemoteLinks, OnlyWebAddressesOpen) {
    // Besides other schemes, a web address with a blank in it and an empty link are refused, and
    // each refusal is logged.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "market://details?id=x",
                             "https://ok.example/a b", ""}) {
        stage::LogCapture log;
        EXPECT_FALSE(kartoval::openRemoteLink(link)) << link;
        EXPECT_TRUE(log.contains("no web address")) << link;
    }
    EXPECT_TRUE(kartoval::openRemoteLink("https://example.com/news"));
    EXPECT_TRUE(kartoval::openRemoteLink("http://example.com/news"));
}

} // namespace
