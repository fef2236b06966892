#pragma once

// The configuration used while no remote one is registered: the defaults it
// is given, kept as texts in memory and never saved.

#include "services/ConfigInterface.h"

#include <map>
#include <optional>

namespace kartoval {

class NullConfig : public ConfigInterface {
public:
    void setDefaultBool(const std::string& key, bool value) override;
    void setDefaultLong(const std::string& key, std::int64_t value) override;
    void setDefaultDouble(const std::string& key, double value) override;
    void setDefaultString(const std::string& key, const std::string& value) override;

    // True only for the text "true".
    bool getBool(const std::string& key) const override;
    std::int64_t getLong(const std::string& key) const override;
    double getDouble(const std::string& key) const override;
    std::string getString(const std::string& key) const override;

private:
    // The key's text, or nothing (logged) when it has none.
    std::optional<std::string> find(const std::string& key, const char* getter) const;

    std::map<std::string, std::string> values_;
};

} // namespace kartoval
