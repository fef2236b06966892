/*
 * Looks up texts in one nested table, by key and then by language, and passes language changes on
 * to the registered holders. The table starts empty and is filled by loadDictionary, so initialize
 * has to run before the first lookup or the lookup ends in MissingText. The current language is
 * not a field here: it is read from and written to the ux data, and getText answers for whichever
 * language its caller passes.
 */
#include "common/LanguageSwitcher.h"

#include "UXAssert.h"
#include "UXData.h"
#include "common/MultilingualDelegate.h"
#include "stage/base/Log.h"
#include "stage/base/PropertyList.h"
#include "stage/base/Value.h"

namespace kartoval {

const std::string LanguageSwitcher::NullKey = "_______this_is_a_null_key___";

LanguageSwitcher& LanguageSwitcher::getInstance() {
    static LanguageSwitcher instance;
    return instance;
}

void LanguageSwitcher::initialize() {
    loadDictionary();
}

void LanguageSwitcher::loadDictionary() {
    loadDictionary(Language::English, codeOf(Language::English));
    loadDictionary(Language::Vietnamese, codeOf(Language::Vietnamese));
}

void LanguageSwitcher::loadDictionary(Language language, const std::string& code) {
    const std::string path = dictionaryPath(code);
    const stage::Value table = stage::readPropertyList(path);
    if (table.getType() != stage::Value::Type::Map) {
        stage::logAt(stage::LogLevel::Error,
                     "LanguageSwitcher: no dictionary in %s; its texts read \"%s\"", path.c_str(),
                     MissingText);
        return;
    }
    // Both languages share the outer entry of a key: the first table creates it and the second
    // adds its text beside it. A key found in one table only therefore has no text in the other
    // language.
    for (const auto& [key, text] : table.asValueMap()) {
        dictionary_[key][language] = text.asString();
    }
}

Language LanguageSwitcher::getCurrentLanguage() const {
    const Language stored = ux::get<LanguageInfo>();
    // A stored number such as 7 would match no inner entry of dictionary_. Only the answer is
    // replaced; the stored value stays as it is.
    if (stored != Language::Vietnamese && stored != Language::English) {
        stage::logAt(stage::LogLevel::Error,
                     "LanguageSwitcher: stored language %d is none of ours; Vietnamese",
                     static_cast<int>(stored));
        return Language::Vietnamese;
    }
    return stored;
}

void LanguageSwitcher::changeLanguage(Language language) {
    // Stored before the walk, because a holder created during it is not in the copy and gets no
    // setLanguage call from here.
    ux::set<LanguageInfo>(language);
    // A holder's setText may make or destroy holders: walk a copy, and skip
    // the ones that left meanwhile. Holders made meanwhile read the new
    // language at construction.
    const std::vector<std::pair<MultilingualDelegate*, std::uint64_t>> walk(delegates_.begin(),
                                                                            delegates_.end());
    for (const auto& [delegate, registration] : walk) {
        const auto live = delegates_.find(delegate);
        // The pointer is only compared until both checks pass, since its holder may be gone. If
        // the copy holds number 5 and a new holder at the same address got 9, the numbers differ
        // and it is skipped.
        if (live != delegates_.end() && live->second == registration) {
            delegate->setLanguage(language);
        }
    }
}

std::string LanguageSwitcher::getText(Language language, const std::string& key) const {
    if (key == NullKey) {
        return NullKeyText;
    }
    const auto entry = dictionary_.find(key);
    if (entry != dictionary_.end()) {
        const auto text = entry->second.find(language);
        if (text != entry->second.end()) {
            return text->second;
        }
    }
    stage::logAt(stage::LogLevel::Error, "LanguageSwitcher: no %s text for the key \"%s\"",
                 codeOf(language), key.c_str());
    UX_ASSERT(false);
    return MissingText;
}

std::string LanguageSwitcher::getText(Language language, const std::string& key,
                                      const std::vector<std::string>& arguments) const {
    const std::string text = getText(language, key);
    std::string result;
    result.reserve(text.size());
    size_t next = 0;
    // One pass over the text: arguments are appended and not scanned again, so a '%' inside an
    // argument stays. With the argument "5", "% of 100%%" becomes "5 of 100%". Arguments left over
    // are ignored.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            result += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            result += '%';
            ++i;
        } else if (next < arguments.size()) {
            result += arguments[next++];
        } else {
            // More placeholders than arguments: the placeholder stays.
            stage::logAt(stage::LogLevel::Error,
                         "LanguageSwitcher: \"%s\" has more placeholders than its %zu arguments",
                         key.c_str(), arguments.size());
            UX_ASSERT(false);
            result += '%';
        }
    }
    return result;
}

void LanguageSwitcher::addDelegate(MultilingualDelegate* delegate) {
    // Adding a registered holder again keeps its first number, though the counter still advances;
    // numbers may have gaps but do not repeat.
    delegates_.try_emplace(delegate, ++registrations_);
}

void LanguageSwitcher::removeDelegate(MultilingualDelegate* delegate) {
    delegates_.erase(delegate);
}

bool LanguageSwitcher::hasDelegate(MultilingualDelegate* delegate) const {
    return delegates_.count(delegate) != 0;
}

const char* LanguageSwitcher::codeOf(Language language) {
    return language == Language::English ? "en" : "vi";
}

std::string LanguageSwitcher::dictionaryPath(const std::string& code) {
    return "configs/" + code + ".lproj/strings.plist";
}

} // namespace kartoval
