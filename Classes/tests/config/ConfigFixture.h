#pragma once

// The remote configuration on a clean slate: a fresh writable folder (the
// picture cache), the desktop Java side with a configuration of the test's
// choice, no answer taken yet, and every seam of the web service restored
// when the test ends.

#include "Pictures.h"
#include "config/Config.h"
#include "config/WebService.h"
#include "files/FilesFixture.h"
#include "stage/base/Ref.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/JavaSide.h"

#include <fstream>
#include <string>

namespace configtest {

class ConfigTest : public stagetest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        installJavaSide({});
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::WebService::gI()->reset();
    }

    void TearDown() override {
        kartoval::WebService::gI()->reset();
        kartoval::Config::getInstance()->resetAnswer();
        stage::setJavaSide(nullptr);
        // Pictures decoded outside a frame are autoreleased like in one.
        stage::AutoreleasePool::getInstance().clear();
        FilesTest::TearDown();
    }

    void installJavaSide(stage::DesktopConfiguration configuration) {
        javaSide = stage::DesktopJavaSide::install(std::move(configuration));
    }

    static kartoval::Config& config() { return *kartoval::Config::getInstance(); }
    static kartoval::WebService& service() { return *kartoval::WebService::gI(); }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::shared_ptr<stage::DesktopJavaSide> javaSide;
};

} // namespace configtest
