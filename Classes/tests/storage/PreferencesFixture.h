#pragma once

#include "StorageFixture.h"
#include "UXData.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace gametest {

// A save key of the tests' own; the build's keys never appear in a test.
inline const std::string testSaveKey = "the tests' save key";

// A store over a fresh writable folder; launch() starts it again as a new
// launch of the app would, reading the file from disk.
class PreferencesTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        cipher.setKeys("", "", testSaveKey);
        launch();
    }

    void TearDown() override {
        store.reset();
        StorageTest::TearDown();
    }

    void launch() {
        store.reset();
        store = std::make_unique<kartoval::Preferences>(cipher);
        store->initialize();
    }

    std::string savePath() const { return writable() + kartoval::Preferences::SaveFileName; }
    std::string keptCopy(int number) const { return savePath() + ".damaged-" + std::to_string(number); }

    // The save file's bytes once every write so far has landed.
    std::string savedBytes() const {
        store->waitForWrites();
        return readFile(savePath());
    }
    // Whether the save file is there once every write so far has landed.
    bool saveFileExists() const {
        store->waitForWrites();
        return std::filesystem::exists(savePath());
    }
    // The save file's plain text, and the document in it.
    std::string fileText() const { return cipher.getDecryptSave(savedBytes()); }
    nlohmann::json fileDocument() const { return nlohmann::json::parse(fileText()); }
    // Writes a save file holding the text, scrambled as the app does.
    void writeSaveText(const std::string& text) const {
        writeFile(savePath(), cipher.getEncryptSave(text));
    }

    kartoval::FileCipher cipher;
    std::unique_ptr<kartoval::Preferences> store;
};

} // namespace gametest
