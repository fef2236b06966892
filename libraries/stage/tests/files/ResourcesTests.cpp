/*
 * Checks the order in which the resources folder is chosen: a folder set in code, then
 * STAGE_RESOURCE_ROOT, then the place beside the executable. Both overrides belong to the whole
 * process, so they are cleared before and after each test.
 */
#include "stage/platform/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Each case starts and ends with no override in code or in the environment.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        // An empty string means no override, not a folder with an empty name.
        stage::setResourcesFolder("");
        ::unsetenv("STAGE_RESOURCE_ROOT");
    }
};

TEST_F(ResourcesTest, TheLayersResourcesAreFoundBesideTheExecutable) {
    // The tests run from build/<config>/bin, as every program of the build does.
    const fs::path expected =
        (fs::path(stage::executableFolder()) / ".." / "resources").lexically_normal();
    // Appending an empty part gives the expected path a trailing slash, which path comparison
    // takes into account.
    EXPECT_EQ(fs::path(stage::resourcesFolder()), expected / "");
    EXPECT_EQ(stage::gameResourcesFolder(), stage::resourcesFolder() + "game/");
    const std::string font = stage::stageResourcePath("fonts/DejaVuSans.ttf");
    EXPECT_EQ(font, stage::resourcesFolder() + "stage/fonts/DejaVuSans.ttf");
    EXPECT_TRUE(fs::is_regular_file(font)) << font;
}

TEST_F(ResourcesTest, TheEnvironmentAndThenCodeOverrideThePlace) {
    ::setenv("STAGE_RESOURCE_ROOT", "/opt/thirteen/resources", 1);
    EXPECT_EQ(stage::resourcesFolder(), "/opt/thirteen/resources/");
    EXPECT_EQ(stage::stageResourcePath("fonts/a.ttf"), "/opt/thirteen/resources/stage/fonts/a.ttf");
    stage::setResourcesFolder("/tmp/fixture");
    EXPECT_EQ(stage::gameResourcesFolder(), "/tmp/fixture/game/");
    // Taking the code's override away brings the environment's folder back, so an earlier answer
    // must not be remembered.
    stage::setResourcesFolder("");
    EXPECT_EQ(stage::resourcesFolder(), "/opt/thirteen/resources/");
}

} // namespace
