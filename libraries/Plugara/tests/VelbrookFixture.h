#pragma once

#include "VelbrookPluginManager.h"
#include "stage/plugin/DesktopJavaSide.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Each test gets a fresh stand-in of the Java side and a fresh manager.
class VelbrookTest : public ::testing::Test {
protected:
    void SetUp() override { javaSide = stage::DesktopJavaSide::install(configuration()); }
    void TearDown() override {
        velbrook::plugin::VelbrookPluginManager::end();
        stage::setJavaSide(nullptr);
    }
    virtual stage::DesktopConfiguration configuration() const { return {}; }

    velbrook::plugin::VelbrookPluginManager* manager() {
        return velbrook::plugin::VelbrookPluginManager::getInstance();
    }
    // The names of the methods called on a plugin so far, in order.
    std::vector<std::string> methodsOf(const std::string& plugin) const {
        std::vector<std::string> methods;
        for (const auto& call : javaSide->callsTo(plugin)) {
            methods.push_back(call.method);
        }
        return methods;
    }

    std::shared_ptr<stage::DesktopJavaSide> javaSide;
};
