#include "components/Preferences.h"

#include "UXAssert.h"
#include "UXData.h"
#include "UXSha1.h"
#include "components/BuildKeys.h"
#include "components/DataIds.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <array>
#include <chrono>
#include <utility>

namespace kartoval {
namespace {

using nlohmann::json;
using engine::thirteen::PointMode;

// How a stored text must read for its id, and what answers while there is none.
enum class Kind { Refused, Text, Bool, Unsigned, Int, LongLong };

struct IdRule {
    Kind kind;
    const char* fallback; // null: the current time
    unsigned int largest; // for ids read as indices; 0 when unbounded
};

// Ids 12 (memory only) and 19 (chip balances) have rules of their own; ids
// 27, 28, 31, 32 and 34 have defaults and no typed reader.
constexpr std::array<IdRule, data::LastId + 1> rules{{
    {Kind::Unsigned, "2", 0},   // 0 background
    {Kind::Unsigned, "0", 1},   // 1 card-front style
    {Kind::Unsigned, "0", 1},   // 2 card-back style
    {Kind::Bool, "1", 0},       // 3 show card counts
    {Kind::Bool, "1", 0},       // 4 sound effects
    {Kind::Text, "", 0},        // 5 saved game, score mode
    {Kind::Unsigned, "0", 0},   // 6 wins
    {Kind::Unsigned, "0", 0},   // 7 losses
    {Kind::Unsigned, "0", 0},   // 8 twos chopped
    {Kind::Unsigned, "0", 0},   // 9 instant wins
    {Kind::Bool, "1", 0},       // 10 music
    {Kind::Unsigned, "0", 5},   // 11 avatar: one of the six built-in profiles
    {Kind::Bool, "0", 0},       // 12 developer mode
    {Kind::Refused, "", 0},     // 13
    {Kind::Int, "0", 0},        // 14 language
    {Kind::Unsigned, "0", 0},   // 15 launches
    {Kind::Unsigned, "3", 0},   // 16 difficulty
    {Kind::Text, "", 0},        // 17 version seen by the rating prompt
    {Kind::Unsigned, "0", 11},  // 18 chosen table: one of the twelve stakes
    {Kind::LongLong, "0", 0},   // 19 chips of seats 1 to 3
    {Kind::Bool, "0", 0},       // 20 count-card game waiting
    {Kind::Text, "", 0},        // 21 saved game, count-card mode
    {Kind::Unsigned, "0", 0},   // 22 launches since the version changed
    {Kind::LongLong, nullptr, 0}, // 23 rating reference time
    {Kind::Int, "0", 0},        // 24 rating state
    {Kind::Refused, "", 0},     // 25
    {Kind::Int, "0", 0},        // 26 best points
    {Kind::Text, "0", 0},       // 27
    {Kind::Text, "0", 0},       // 28
    {Kind::Unsigned, "0", 0},   // 29 launches since the start-up interstitial
    {Kind::Bool, "0", 0},       // 30 double points
    {Kind::Text, "0", 0},       // 31
    {Kind::Text, nullptr, 0},   // 32
    {Kind::Refused, "", 0},     // 33
    {Kind::Text, nullptr, 0},   // 34
    {Kind::Bool, "1", 0},       // 35 daily reward ready
    {Kind::Int, "0", 0},        // 36 daily-reward days
    {Kind::LongLong, nullptr, 0}, // 37 last daily-reward claim
    {Kind::Int, "0", 0},        // 38 deals started
}};

constexpr long long firstBalance = 50000;

bool isKnown(unsigned int dataId) {
    return dataId <= data::LastId && rules[dataId].kind != Kind::Refused;
}

const std::string& userMoneyKey() {
    static const std::string key = ux::DataFormat<unsigned int>::createKey(0u);
    return key;
}

bool isUserMoney(unsigned int dataId, const std::string& key) {
    return dataId == data::Money && key == userMoneyKey();
}

std::string now() {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    return std::to_string(micros / 1000000);
}

// Whether the text reads as the kind through the toolkit's own conversions;
// the typed number, widened, for the range check.
std::optional<long long> readNumber(Kind kind, const std::string& text) {
    try {
        switch (kind) {
        case Kind::Unsigned: return ux::DataTraits<unsigned int>::load(text);
        case Kind::Int: return ux::DataTraits<int>::load(text);
        case Kind::LongLong: return ux::DataTraits<long long>::load(text);
        default: return 0;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Why a stored text does not read as stored.
enum class Problem { None, NotANumber, OutOfRange, BadTag };

// The id and sub-key of a document key ("19___0": 19 and "___0"); nothing
// for a key the store never reads.
std::optional<std::pair<unsigned int, std::string>> splitDocumentKey(const std::string& key) {
    const std::size_t digits = key.find_first_not_of("0123456789");
    const std::string id = key.substr(0, digits);
    if (id.empty() || id.size() > 2 || (id.size() > 1 && id[0] == '0')) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<unsigned int>(std::stoul(id)),
                          digits == std::string::npos ? std::string() : key.substr(digits));
}

struct ShuffledSalts {
    std::string first;
    std::string second;
};

// The generator starts afresh for every tag, so the shuffled salts are the
// same every time: they are made once.
const ShuffledSalts& shuffledSalts() {
    static const ShuffledSalts salts = [] {
        const MoneyTagSecrets& secrets = getBuildMoneyTagSecrets();
        ShuffledSalts shuffled{secrets.firstSalt, secrets.secondSalt};
        std::mt19937 generator(secrets.seed);
        Preferences::shuffleSalt(shuffled.first, generator);
        Preferences::shuffleSalt(shuffled.second, generator);
        return shuffled;
    }();
    return salts;
}

// Replaces every ill-formed UTF-8 sequence by U+FFFD, the way the JSON
// library writes such text.
std::string repairUtf8(const std::string& text) {
    const std::string quoted = json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    return json::parse(quoted).get<std::string>();
}

constexpr const char* replacementCharacter = "\xEF\xBF\xBD";

// An editor may add a newline, or a line end of another system.
std::string withoutTrailingWhitespace(const std::string& text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The tag must match the amount byte for byte.
bool isTaggedAmount(const std::string& stored) {
    const std::size_t underscore = stored.find('_');
    if (underscore == std::string::npos) {
        return false;
    }
    const std::string amount = stored.substr(0, underscore);
    return Preferences::makeMoneyTag(amount) == stored.substr(underscore + 1) &&
           readNumber(Kind::LongLong, amount).has_value();
}

// Whether the store writes the key: a stored id with no sub-key, or a
// balance with a seat's.
bool isWrittenKey(unsigned int dataId, const std::string& key) {
    if (dataId == data::Money) {
        return key.size() > 3 && key.starts_with("___") &&
               key.find_first_not_of("0123456789", 3) == std::string::npos;
    }
    return key.empty();
}

// The stored values a check of a file finds, told in one log line however
// many there are.
struct Findings {
    std::size_t count = 0;
    std::string firstKey;

    void add(const std::string& key) {
        if (count++ == 0) {
            firstKey = key.substr(0, 40);
        }
    }
    void log(const char* file, const char* what) const {
        if (count > 0) {
            stage::logAt(stage::LogLevel::Warning,
                         "Preferences: %s has %zu stored values that %s (the first is '%s')", file,
                         count, what, firstKey.c_str());
        }
    }
};

// Parses the text, noting a top-level key that comes twice (the later one
// would silently win): the store never writes one.
json parseNotingRepeatedKeys(const std::string& text, bool& repeated) {
    std::set<std::string> keys;
    return json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key && parsed.is_string() &&
            !keys.insert(parsed.get<std::string>()).second) {
            repeated = true;
        }
        return true;
    });
}

Problem problemOf(unsigned int dataId, const std::string& key, const std::string& stored) {
    if (isUserMoney(dataId, key)) {
        return isTaggedAmount(stored) ? Problem::None : Problem::BadTag;
    }
    const IdRule& rule = rules[dataId];
    const std::optional<long long> number = readNumber(rule.kind, stored);
    if (!number) {
        return Problem::NotANumber;
    }
    return rule.largest != 0 && *number > rule.largest ? Problem::OutOfRange : Problem::None;
}

} // namespace

Preferences& Preferences::getInstance() {
    static Preferences instance;
    return instance;
}

Preferences::Preferences(const FileCipher& cipher) : cipher_(cipher) {
    // Made before the store, the file layer is destroyed after it: the store's
    // writer may still be replacing the file while the statics go at exit.
    stage::FileUtils::getInstance();
}

Preferences::~Preferences() = default;

void Preferences::initialize() {
    if (initialized_) {
        UX_ASSERT(!initialized_);
        return;
    }
    handler_ = std::make_unique<ux::DataHandler>(0);
    handler_->setCallback([this](unsigned int id, const std::string& key,
                                 const std::string& text) { onSaving(id, key, text); });
    handler_->setCallback([this](unsigned int id, const std::string& key, std::string& text) {
        return onLoading(id, key, text);
    });
    handler_->setCallback(
        [this](unsigned int id, const std::string& key) { onRemoving(id, key); });
    loadLastSavedGame();
    initialized_ = true;
}

const std::string& Preferences::getSaveFilePath() { return saveFile().getPath(); }

SaveFile& Preferences::saveFile() {
    if (!saveFile_) {
        saveFile_.emplace(stage::FileUtils::getInstance().getWritablePath() + SaveFileName);
    }
    return *saveFile_;
}

void Preferences::onSaving(unsigned int dataId, const std::string& key, const std::string& text) {
    if (dataId == data::DeveloperMode) {
        devModeEnabled_ = ux::DataTraits<bool>::load(text);
        return;
    }
    if (!isKnown(dataId)) {
        UX_ASSERT(isKnown(dataId));
        return;
    }
    const std::string stored = isUserMoney(dataId, key) ? text + "_" + makeMoneyTag(text) : text;
    flush(json::object({{std::to_string(dataId) + key, stored}}));
}

bool Preferences::onLoading(unsigned int dataId, const std::string& key, std::string& text) {
    if (dataId == data::DeveloperMode) {
        text = ux::DataTraits<bool>::store(devModeEnabled_);
        return true;
    }
    if (!isKnown(dataId)) {
        UX_ASSERT(isKnown(dataId));
        return false;
    }
    ensureLoaded();
    const std::string documentKey = std::to_string(dataId) + key;
    const auto found = dataJson_.find(documentKey);
    const json* value = found == dataJson_.end() ? nullptr : &*found;
    if (value && !value->is_string()) {
        reportOnce(documentKey, "is not a text");
        value = nullptr;
    }
    if (isUserMoney(dataId, key)) {
        text = answerMoney(value);
        return true;
    }
    const char* fallback = rules[dataId].fallback;
    text = value ? answerStored(dataId, documentKey, value->get_ref<const std::string&>())
                 : (fallback ? fallback : now());
    return true;
}

std::string Preferences::answerStored(unsigned int dataId, const std::string& documentKey,
                                      const std::string& stored) {
    const IdRule& rule = rules[dataId];
    switch (problemOf(dataId, "", stored)) {
    case Problem::NotANumber:
        reportOnce(documentKey, "is not a number of its kind");
        return rule.fallback ? rule.fallback : now();
    case Problem::OutOfRange:
        reportOnce(documentKey, "is out of range and read as the largest index");
        return std::to_string(rule.largest);
    default:
        return stored;
    }
}

// A balance without its tag is the first balance, and the stored text stays
// until the balance is written again.
std::string Preferences::answerMoney(const json* value) {
    const std::string first = std::to_string(firstBalance);
    if (!value) {
        return first;
    }
    const std::string& stored = value->get_ref<const std::string&>();
    if (!isTaggedAmount(stored)) {
        reportOnce(std::to_string(data::Money) + userMoneyKey(), "has no valid tag");
        return first;
    }
    return stored.substr(0, stored.find('_'));
}

void Preferences::reportOnce(const std::string& documentKey, const char* problem) {
    if (reported_.insert(documentKey).second) {
        stage::logAt(stage::LogLevel::Warning,
                     "Preferences: the stored value '%s' %s; its default is used",
                     documentKey.c_str(), problem);
    }
}

// Removes from where the value lives: the save document (or the in-memory flag).
void Preferences::onRemoving(unsigned int dataId, const std::string& key) {
    if (dataId == data::DeveloperMode) {
        devModeEnabled_ = false;
        return;
    }
    if (!isKnown(dataId)) {
        UX_ASSERT(isKnown(dataId));
        return;
    }
    ensureLoaded();
    if (dataJson_.erase(std::to_string(dataId) + key) > 0) {
        setGameData(dataJson_);
    }
}

void Preferences::flush(const json& changes) {
    ensureLoaded();
    for (const auto& [key, value] : changes.items()) {
        dataJson_[key] = value;
    }
    setGameData(dataJson_);
}

json Preferences::getGameData() {
    ensureLoaded();
    return dataJson_;
}

Preferences::Batch::Batch(Preferences& store) : store_(store) { ++store_.openBatches_; }

Preferences::Batch::~Batch() {
    if (--store_.openBatches_ == 0 && store_.writeHeld_) {
        store_.writeHeld_ = false;
        store_.setGameData(store_.dataJson_);
    }
}

void Preferences::setGameData(const json& document) {
    if (openBatches_ > 0) {
        writeHeld_ = true;
        return;
    }
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    writer().submit(cipher_.getEncryptSave(text));
    if (writesWaitedFor_) {
        writer().waitForWrites();
    }
}

SaveWriter& Preferences::writer() {
    if (!writer_) {
        SaveFile& file = saveFile();
        writer_ = std::make_unique<SaveWriter>(
            [&file](const std::string& text) { return file.write(text); });
    }
    return *writer_;
}

bool Preferences::waitForWrites() {
    return writer_ ? writer_->waitForWrites() : true;
}

std::uint64_t Preferences::getReplacementCount() const {
    return writer_ ? writer_->getSubmitted() : 0;
}

bool Preferences::takeValuesResetNotice() {
    return std::exchange(valuesReset_, false);
}

// The current file when it reads clean; else the previous one when that
// does (a kill between its two renames leaves no current file, and a damaged
// current file loses at most its own change); else what either holds
// readably, the rest at its defaults.
void Preferences::ensureLoaded() {
    if (!dataJson_.is_null()) {
        return;
    }
    Examined current = examine(saveFile().readCurrent(), "the save file");
    if (current.clean) {
        dataJson_ = std::move(*current.document);
        return;
    }
    if (current.present) {
        saveFile().keepAsideBeforeWrite();
    }
    Examined previous = examine(saveFile().readPrevious(), "the previous save file");
    if (previous.clean) {
        if (current.present) {
            stage::logAt(stage::LogLevel::Warning,
                         "Preferences: the previous save file is read instead; at most the last "
                         "change is lost");
        }
        dataJson_ = std::move(*previous.document);
        return;
    }
    valuesReset_ = current.present || previous.present;
    Examined& readable = current.document ? current : previous;
    if (readable.document) {
        stage::logAt(stage::LogLevel::Warning,
                     "Preferences: the values that cannot be read read as their defaults");
        dataJson_ = std::move(*readable.document);
        return;
    }
    if (valuesReset_) {
        stage::logAt(stage::LogLevel::Error, "Preferences: every value reads as its default");
    }
    dataJson_ = json::object();
}

Preferences::Examined Preferences::examine(const SaveFile::Contents& contents, const char* name) {
    using State = SaveFile::Contents::State;
    Examined examined;
    examined.present = contents.state != State::Missing;
    if (contents.state == State::Unusable) {
        stage::logAt(stage::LogLevel::Error, "Preferences: %s %s", name, contents.problem.c_str());
    }
    if (contents.state != State::Read) {
        return examined;
    }
    bool repaired = false;
    bool repeated = false;
    examined.document =
        parseDocument(withoutTrailingWhitespace(contents.text), name, repaired, repeated);
    if (examined.document) {
        if (repeated) {
            stage::logAt(stage::LogLevel::Warning, "Preferences: %s holds a key twice", name);
        }
        const std::size_t dropped = dropUnreadableValues(*examined.document, repaired, name);
        const std::size_t misread = countMisreadValues(*examined.document, name);
        examined.clean = !repaired && !repeated && dropped == 0 && misread == 0;
    }
    return examined;
}

// The file's document; nothing (logged) when the text does not unscramble,
// parse or hold a JSON object.
std::optional<json> Preferences::parseDocument(const std::string& scrambled, const char* name,
                                               bool& repaired, bool& repeated) {
    const char* damage = nullptr;
    std::string text;
    if (scrambled.empty()) {
        damage = "is empty";
    } else if (cipher_.scramblesSave() &&
               (scrambled.size() % 2 != 0 || !FileCipher::isHexText(scrambled))) {
        damage = "does not unscramble";
    } else {
        text = cipher_.getDecryptSave(scrambled);
    }
    json document;
    if (!damage) {
        try {
            document = parseNotingRepeatedKeys(text, repeated);
        } catch (const json::exception&) {
            try {
                repeated = false;
                document = parseNotingRepeatedKeys(repairUtf8(text), repeated);
                repaired = true;
            } catch (const json::exception&) {
                damage = "is not JSON";
            }
        }
    }
    if (!damage && !document.is_object()) {
        damage = "is not a JSON object";
    }
    if (damage) {
        stage::logAt(stage::LogLevel::Error, "Preferences: %s %s", name, damage);
        return std::nullopt;
    }
    return document;
}

// Values the app cannot have written (not a text, or text that was not
// UTF-8) go. One log line, however many there are.
std::size_t Preferences::dropUnreadableValues(json& document, bool textWasRepaired,
                                              const char* name) {
    Findings dropped;
    for (auto entry = document.begin(); entry != document.end();) {
        const bool unreadable =
            !entry->is_string() ||
            (textWasRepaired &&
             entry->get_ref<const std::string&>().find(replacementCharacter) != std::string::npos);
        if (!unreadable) {
            ++entry;
            continue;
        }
        dropped.add(entry.key());
        entry = document.erase(entry);
    }
    dropped.log(name, "cannot be read");
    return dropped.count;
}

// Keys the store does not write, and texts that do not read as their id's
// kind (or the user's balance without its tag). They stay; each reads as its
// default when it is read.
std::size_t Preferences::countMisreadValues(const json& document, const char* name) {
    Findings misread;
    for (const auto& [documentKey, value] : document.items()) {
        const auto split = splitDocumentKey(documentKey);
        const bool readsAsStored =
            split && split->first != data::DeveloperMode && isKnown(split->first) &&
            isWrittenKey(split->first, split->second) &&
            problemOf(split->first, split->second, value.get_ref<const std::string&>()) ==
                Problem::None;
        if (!readsAsStored) {
            misread.add(documentKey);
        }
    }
    misread.log(name, "do not read as stored");
    return misread.count;
}

void Preferences::shuffleSalt(std::string& salt, std::mt19937& generator) {
    for (std::size_t i = salt.size(); i > 1; --i) {
        const std::size_t j = generator() % i;
        std::swap(salt[i - 1], salt[j]);
    }
}

std::string Preferences::makeMoneyTag(const std::string& amount) {
    const ShuffledSalts& salts = shuffledSalts();
    return ux::generateSha1(salts.first + amount + salts.second);
}

bool Preferences::hasSavedGame(PointMode mode) const { return savedGames_.contains(mode); }

void Preferences::clearSavedGame(PointMode mode) { savedGames_.erase(mode); }

void Preferences::saveGame(PointMode mode, const GameData& game) {
    savedGames_[mode] = std::make_unique<GameData>(game);
    switch (mode) {
    case PointMode::CountCard:
        ux::set<data::SavedCountCardGameInfo>(game.toString());
        ux::set<data::CountCardGameWaitingInfo>(true);
        break;
    case PointMode::Score: ux::set<data::SavedScoreGameInfo>(game.toString()); break;
    case PointMode::Casino: break; // held in memory only
    }
}

const GameData* Preferences::getLastSavedGame(PointMode mode) const {
    const auto found = savedGames_.find(mode);
    return found == savedGames_.end() ? nullptr : found->second.get();
}

void Preferences::loadLastSavedGame() {
    const auto load = [this](PointMode mode, const std::string& text) {
        auto game = std::make_unique<GameData>();
        if (game->parseThirteen(text)) {
            savedGames_[mode] = std::move(game);
        } else if (!text.empty()) {
            stage::logAt(stage::LogLevel::Warning,
                         "Preferences: the saved game of point mode %u cannot be continued; it is "
                         "dropped (the chips stay)",
                         static_cast<unsigned int>(mode));
        }
    };
    load(PointMode::Score, ux::get<data::SavedScoreGameInfo>());
    load(PointMode::CountCard, ux::get<data::SavedCountCardGameInfo>());
}

} // namespace kartoval
