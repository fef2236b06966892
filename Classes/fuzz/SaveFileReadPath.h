#pragma once

// The save file's whole read path as the app takes it at start-up: the bytes
// as the save file, read once scrambled with a save key and once without,
// each time through a fresh store: unscrambling, parsing, the saved games
// and a typed read of every stored value. Shared by the fuzz target and the
// test that reads its corpus back. Nothing here may throw or crash.

#include "UXData.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "stage/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace gamefuzz {

// The key the corpus files are scrambled with; not a key of the app.
inline const std::string fuzzSaveKey = "the fuzz target's own save key";

inline void readEveryValue() {
    namespace data = kartoval::data;
    std::string text;
    for (unsigned int id = 0; id <= data::LastId + 1; ++id) {
        ux::detail::get0(id, "", text);
    }
    for (unsigned int seat = 0; seat < 4; ++seat) {
        ux::get<data::MoneyInfo>(seat);
    }
    ux::get<data::BackgroundInfo>();
    ux::get<data::CardFrontStyleInfo>();
    ux::get<data::CardBackStyleInfo>();
    ux::get<data::ShowCardCountsInfo>();
    ux::get<data::WinsInfo>();
    ux::get<data::AvatarInfo>();
    ux::get<data::DifficultyInfo>();
    ux::get<data::ChosenTableInfo>();
    ux::get<data::RatingReferenceTimeInfo>();
    ux::get<data::BestPointsInfo>();
    ux::get<data::DailyRewardDaysInfo>();
    ux::get<data::LastDailyRewardTimeInfo>();
}

inline void readThroughTheStore(std::string_view bytes, const std::string& folder,
                                const std::string& saveKey) {
    stage::FileUtils::getInstance().setWritablePath(folder);
    // A new file each time: truncating one makes the file system flush it on close.
    const std::string path = folder + kartoval::Preferences::SaveFileName;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::ofstream(path, std::ios::binary).write(bytes.data(),
                                                static_cast<std::streamsize>(bytes.size()));
    kartoval::FileCipher cipher;
    cipher.setKeys("", "", saveKey);
    kartoval::Preferences store(cipher);
    store.initialize();
    readEveryValue();
    for (auto mode : {engine::thirteen::PointMode::Score, engine::thirteen::PointMode::CountCard}) {
        if (const kartoval::GameData* game = store.getLastSavedGame(mode)) {
            game->toString();
        }
    }
}

inline void readSaveFile(std::string_view bytes, const std::string& folder) {
    readThroughTheStore(bytes, folder, fuzzSaveKey);
    readThroughTheStore(bytes, folder, "");
}

} // namespace gamefuzz
