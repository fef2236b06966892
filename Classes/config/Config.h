#pragma once

// The app's identity towards the maker's remote-configuration service and
// the last answer it gave: a status with an optional notice (message and
// link), and the version block (latest version, update link, must-update
// flag, announcements and promotions). One process-wide object, main thread
// only; the answer fields change only in `onUpdate`.
//
// The answer is outside input. `onUpdate` takes it as a whole or not at all:
// a body that is not a JSON object with a "Code" leaves everything as it was.
// Members of the wrong kind read as their defaults, texts are cut to a
// length a screen can show, links that are too long read as no link, and the
// lists keep at most `MaxEntries` entries of at most `MaxImages` pictures.

#include "config/AppEvent.h"
#include "stage/base/Value.h"
#include "stage/math/Geometry.h"

#include <cstddef>
#include <map>
#include <string>

namespace kartoval {

class Config {
public:
    static constexpr size_t MaxTextBytes = 2048;
    static constexpr size_t MaxLinkBytes = 2048;
    static constexpr size_t MaxEntries = 32;
    static constexpr size_t MaxImages = 8;

    static Config* getInstance();

    std::string getPartner() const { return partner; }
    std::string getVersionCode() const { return versionCode; }

    // Static queries of the app's activity on the Java side; empty when the
    // method cannot be found.
    std::string getBundleId() const;
    std::string getBuildCode() const;
    std::string getUDID() const;
    std::string getDeviceName() const;

    const stage::Size& getDesignResolution() const;
    int getScreenSize() const { return 2; }
    ResourcesPackage getResourcesPackage() const;

    AppVersion getAppVersion() const { return appVersion; }
    int getApiStatusCode() const { return apiStatusCode; }
    std::string getApiMessage() const { return apiMessage; }
    std::string getApiUrl() const { return apiUrl; }
    // Counts the answers taken; a handler that has seen this number has
    // handled the answer in force.
    unsigned getAnswerNumber() const { return answerNumber; }

    // Takes an answer body. True when it was a configuration (a JSON object
    // with a "Code"); false, with a log line and nothing changed, otherwise.
    bool onUpdate(const std::string& body);
    // One list of entries ("Events" or "Promotes"); empty unless an array.
    std::map<int, AppEvent> _parseEvent(const stage::Value& value) const;

    // Forgets the answer (tests).
    void resetAnswer();

private:
    Config();

    std::string partner;
    std::string versionCode;
    AppVersion appVersion;
    int apiStatusCode = 0;
    std::string apiMessage;
    std::string apiUrl;
    unsigned answerNumber = 0;
};

} // namespace kartoval
