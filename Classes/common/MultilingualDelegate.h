#pragma once

// A live holder of a text given by key: it renders the key's text in its
// language, with its format arguments, through `setText`, and registers with
// the language switcher for its whole life, so a language change re-renders
// it. The widget classes supply `setText` and `getText`.

#include "common/LanguageSwitcher.h"

#include <string>
#include <vector>

namespace kartoval {

class MultilingualDelegate {
public:
    MultilingualDelegate();
    virtual ~MultilingualDelegate();
    MultilingualDelegate(const MultilingualDelegate&) = delete;
    MultilingualDelegate& operator=(const MultilingualDelegate&) = delete;

    virtual void setText(const std::string& text) = 0;
    virtual std::string getText() const = 0;

    // Each stores what it is given and renders again.
    void setKey(const std::string& key);
    void setKey(const std::string& key, const std::vector<std::string>& arguments);
    void setFormat(const std::vector<std::string>& arguments);
    void setLanguage(Language language);
    void updateText();

    Language getLanguage() const { return language_; }
    const std::string& getKey() const { return key_; }
    const std::vector<std::string>& getArguments() const { return arguments_; }

private:
    Language language_;
    std::string key_;
    std::vector<std::string> arguments_;
};

} // namespace kartoval
