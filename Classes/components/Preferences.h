#pragma once

// The one handler of the toolkit's data layer that persists. It keeps every
// stored value in one JSON object, the save document, keyed by the data id
// and its sub-key ("0", "16", "19___0"), each value a JSON string; it answers
// reads from it with per-id defaults, and rewrites the whole save file after
// every write (scrambled with the save key, replaced atomically). The user's
// chip balance carries a tag that detects a hand-edited amount. It also holds
// the saved games, one per point mode.
//
// The file is read once, on the first read or write. A damaged file never
// stops the app: what cannot be read reads as its id's default, and the file
// is kept aside beside the new one before the first write. A write that
// fails is logged; the values stay in memory and go out with the next write.
// Main thread only.

#include "components/FileCipher.h"
#include "components/GameData.h"
#include "components/SaveFile.h"
#include "engine/thirteen/PointMode.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

namespace ux {
class DataHandler;
}

namespace kartoval {

class Preferences {
public:
    static constexpr const char* SaveFileName = "thirteen-solo-save.dx";

    // The app's store, built on first use.
    static Preferences& getInstance();
    // A store of its own over the save file in the writable folder, with the
    // given cipher's save key; tests make one per simulated launch.
    explicit Preferences(const FileCipher& cipher = FileCipher::getInstance());
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Registers the data handler at priority 0 and loads the saved games.
    void initialize();

    void onSaving(unsigned int dataId, const std::string& key, const std::string& text);
    bool onLoading(unsigned int dataId, const std::string& key, std::string& text);
    void onRemoving(unsigned int dataId, const std::string& key);

    // Merges the changes into the document and writes the file.
    void flush(const nlohmann::json& changes);
    // A copy of the document, reading the file first when it has not been read.
    nlohmann::json getGameData();
    void setGameData(const nlohmann::json& document);
    const std::string& getSaveFilePath();

    // The tag of a balance of seat 0: SHA-1 over the shuffled first salt,
    // the amount's text and the shuffled second salt.
    static std::string makeMoneyTag(const std::string& amount);
    // The tag's shuffle: Fisher-Yates from the last position down, each
    // index drawn as the generator's next number modulo the positions left,
    // so that tags are the same with every standard library.
    static void shuffleSalt(std::string& salt, std::mt19937& generator);

    bool hasSavedGame(engine::thirteen::PointMode mode) const;
    void clearSavedGame(engine::thirteen::PointMode mode);
    // Holds a copy; stores the text of modes 0 and 2 (mode 2 also raises id 20).
    void saveGame(engine::thirteen::PointMode mode, const GameData& game);
    // Null when none is held; valid until the next save or clear of the mode.
    const GameData* getLastSavedGame(engine::thirteen::PointMode mode) const;
    // Holds the stored games that can be continued; when no count-card game
    // can, the waiting flag (data id 20) is cleared.
    void loadLastSavedGame();

    // Groups writes so that the file is replaced once: while a batch is open
    // every write changes the document only, and the outermost batch writes
    // the file when it closes. A value written inside a batch is on disk once
    // the batch has closed, not before; outside a batch every write is.
    class Batch {
    public:
        explicit Batch(Preferences& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Preferences& store_;
    };

private:
    // The document from the file, once; a file that is not clean is kept
    // aside before the first write.
    void ensureLoaded();
    std::optional<nlohmann::json> readDocument();
    void dropUnreadableValues(nlohmann::json& document, bool textWasRepaired);
    std::string answerStored(unsigned int dataId, const std::string& documentKey,
                             const std::string& stored);
    std::string answerMoney(const nlohmann::json* value);
    void reportOnce(const std::string& documentKey, const char* problem);
    SaveFile& saveFile();

    const FileCipher& cipher_;
    bool initialized_ = false;
    bool devModeEnabled_ = false;
    std::unordered_map<engine::thirteen::PointMode, std::unique_ptr<GameData>> savedGames_;
    std::unique_ptr<ux::DataHandler> handler_;
    // The save document: null until the file has been read, then an object.
    nlohmann::json dataJson_;
    std::optional<SaveFile> saveFile_;
    std::set<std::string> reported_;
    int openBatches_ = 0;
    bool writeHeld_ = false;
};

} // namespace kartoval
