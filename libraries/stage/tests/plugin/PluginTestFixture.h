#pragma once

#include "stage/plugin/DesktopJavaSide.h"
#include "stage/plugin/PluginManager.h"

#include <gtest/gtest.h>

// Each test gets a fresh stand-in of the Java side and a fresh manager.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override { javaSide = stage::DesktopJavaSide::install(); }
    void TearDown() override {
        stage::PluginManager::end();
        stage::setJavaSide(nullptr);
    }

    std::shared_ptr<stage::DesktopJavaSide> javaSide;
    stage::PluginManager* manager = stage::PluginManager::getInstance();
};
