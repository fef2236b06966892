#pragma once

// The one handler of the toolkit's data layer that persists. It keeps every
// stored value in one JSON object, the save document, keyed by the data id
// and its sub-key ("0", "16", "19___0"), each value a JSON string; it answers
// reads from it with per-id defaults, and replaces the whole save file after
// every write (scrambled with the save key, replaced atomically, the file
// before it kept beside it). The user's chip balance carries a tag that
// detects a hand-edited amount. It also holds the saved games, one per point
// mode.
//
// Writes: the document changes at once, so every later read sees the value;
// the file's new text goes to the store's writer thread (SaveWriter), which
// replaces the file in the order of the writes, a newer text taking the
// place of one still waiting. A value is durable once the replacement that
// carries it has completed; `waitForWrites` waits for that. The store waits
// for its last replacement when it goes.
//
// The file is read once, on the first read or write. A damaged file never
// stops the app: when the file cannot be used as a whole the previous one is
// read instead (losing at most the last write before the damage); what
// neither holds readably reads as its id's default, and the user is told
// once. A damaged file is kept aside before the first write. A write that
// fails is logged; the values stay in memory and go out with the next write.
// Main thread only (but for the writer's own thread).

#include "components/FileCipher.h"
#include "components/GameData.h"
#include "components/SaveFile.h"
#include "components/SaveWriter.h"
#include "engine/thirteen/PointMode.hpp"

#include <cstdint>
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
    // Hands the document's text to the writer (held while a batch is open).
    void setGameData(const nlohmann::json& document);
    const std::string& getSaveFilePath();

    // Blocks until every replacement handed to the writer has completed;
    // true when the last one landed, so that the file holds every value
    // written outside an open batch. The app calls it when it goes to the
    // background and at exit.
    bool waitForWrites();
    // While set, each write returns only once its replacement has completed:
    // the app in the background may be ended without a word.
    void setWritesWaitedFor(bool waited) { writesWaitedFor_ = waited; }
    // Replacements of the file handed to the writer so far.
    std::uint64_t getReplacementCount() const;
    // True once after a load that had to read stored values as their
    // defaults (the file and the one before it damaged): the user is told.
    bool takeValuesResetNotice();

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
    void loadLastSavedGame();

    // Groups writes so that the file is replaced once: while a batch is open
    // every write changes the document only, and the outermost batch hands
    // the file's text to the writer when it closes. The values written
    // inside land in one replacement, whole or not at all; none of them goes
    // to the writer before the batch has closed.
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
    // What one file on disk gave: its document without the values that
    // cannot be read, and whether every value in it reads as stored.
    struct Examined {
        bool present = false;
        std::optional<nlohmann::json> document;
        bool clean = false;
    };

    // The document from the file, or from the previous file when the current
    // one is not clean, once; a file that is not clean is kept aside before
    // the first write.
    void ensureLoaded();
    Examined examine(const SaveFile::Contents& contents, const char* name);
    std::optional<nlohmann::json> parseDocument(const std::string& text, const char* name,
                                                bool& repaired, bool& repeated);
    std::size_t dropUnreadableValues(nlohmann::json& document, bool textWasRepaired,
                                     const char* name);
    std::size_t countMisreadValues(const nlohmann::json& document, const char* name);
    std::string answerStored(unsigned int dataId, const std::string& documentKey,
                             const std::string& stored);
    std::string answerMoney(const nlohmann::json* value);
    void reportOnce(const std::string& documentKey, const char* problem);
    SaveFile& saveFile();
    SaveWriter& writer();

    const FileCipher& cipher_;
    bool initialized_ = false;
    bool devModeEnabled_ = false;
    std::unordered_map<engine::thirteen::PointMode, std::unique_ptr<GameData>> savedGames_;
    std::unique_ptr<ux::DataHandler> handler_;
    // The save document: null until the file has been read, then an object.
    nlohmann::json dataJson_;
    std::optional<SaveFile> saveFile_;
    // Declared after the file it writes, so that it goes (waiting for its
    // last replacement) first.
    std::unique_ptr<SaveWriter> writer_;
    std::set<std::string> reported_;
    int openBatches_ = 0;
    bool writeHeld_ = false;
    bool valuesReset_ = false;
    bool writesWaitedFor_ = false;
};

} // namespace kartoval
