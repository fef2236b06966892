#pragma once

// What the kill tests share: reading a killed child's reports from its pipe,
// and a seat's balance as the save document holds it.

#include "components/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace gametest {

// The last value the child reported, after everything it wrote; `any` tells
// whether there was one.
inline long long lastReported(int report, bool& any) {
    long long value = 0;
    long long last = 0;
    any = false;
    while (::read(report, &value, sizeof value) == sizeof value) {
        last = value;
        any = true;
    }
    return last;
}

// A seat's balance as the document holds it (0 when absent); the user's
// must carry its tag.
inline long long storedBalance(const nlohmann::json& document, unsigned int seat) {
    const std::string key = "19___" + std::to_string(seat);
    if (!document.contains(key)) {
        return 0;
    }
    std::string text = document.at(key).get<std::string>();
    if (seat == 0) {
        const std::size_t underscore = text.find('_');
        EXPECT_NE(underscore, std::string::npos);
        const std::string amount = text.substr(0, underscore);
        EXPECT_EQ(text.substr(underscore + 1), kartoval::Preferences::makeMoneyTag(amount));
        text = amount;
    }
    return std::stoll(text);
}

} // namespace gametest
