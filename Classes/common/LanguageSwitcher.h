#pragma once

// Every fixed text the app shows is a text key looked up in the dictionary
// of the current language. The process-wide switcher loads both
// dictionaries ("configs/<code>.lproj/strings.plist") at start-up, answers
// lookups, fills a text's '%' placeholders with arguments ("%%" is a percent
// sign), and keeps the registry of live text holders (MultilingualDelegate),
// so that a language change re-renders every text on screen at once.
//
// Lookups never fail: the null key reads "null", a missing key or language
// "{null}" with a logged check, and a placeholder without an argument stays
// '%' as it stands (logged). Main thread only.

#include "UXDataInfo.h"
#include "components/DataIds.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kartoval {

// The interface language, stored as data id 14 (default Vietnamese).
enum class Language : int {
    Vietnamese = 0,
    English = 1,
};

using LanguageInfo = ux::DataInfo<data::Language, Language>;

class MultilingualDelegate;

class LanguageSwitcher {
public:
    // The key of a holder that has no text.
    static const std::string NullKey;
    static constexpr const char* NullKeyText = "null";
    static constexpr const char* MissingText = "{null}";

    static LanguageSwitcher& getInstance();
    LanguageSwitcher(const LanguageSwitcher&) = delete;
    LanguageSwitcher& operator=(const LanguageSwitcher&) = delete;

    void initialize();
    // English, then Vietnamese.
    void loadDictionary();
    // Stores every entry of the code's table under the language, replacing
    // earlier texts; a missing or malformed table adds nothing (logged).
    void loadDictionary(Language language, const std::string& code);

    Language getCurrentLanguage() const;
    // Stores the language, then re-renders every holder registered when the
    // walk starts and still registered when its turn comes.
    void changeLanguage(Language language);

    std::string getText(Language language, const std::string& key) const;
    std::string getText(Language language, const std::string& key,
                        const std::vector<std::string>& arguments) const;

    void addDelegate(MultilingualDelegate* delegate);
    void removeDelegate(MultilingualDelegate* delegate);
    bool hasDelegate(MultilingualDelegate* delegate) const;
    size_t getDelegateCount() const { return delegates_.size(); }

    // The language code, the table's folder name: "vi", "en".
    static const char* codeOf(Language language);
    static std::string dictionaryPath(const std::string& code);

private:
    LanguageSwitcher() = default;

    std::map<std::string, std::map<Language, std::string>> dictionary_;
    // The live holders, each with the number of its registration: a holder
    // made during a walk at the address of one destroyed during it is not
    // the one the walk saw.
    std::unordered_map<MultilingualDelegate*, std::uint64_t> delegates_;
    std::uint64_t registrations_ = 0;
};

} // namespace kartoval
