/*
 * Turns a remote-configuration answer into at most one prompt and a round of picture downloads.
 * `handleRemoteConfig` compares the answer's number with the last one handled, then shows the
 * prompt or keeps it in the shared `Handling` state, from which `showHeldRemotePrompt` takes it
 * later.
 */
#include "interfaces/home-scene/RemoteConfigHandler.h"

#include "config/Config.h"
#include "config/WebService.h"
#include "interfaces/home-scene/layer/NotifyDialog.h"
#include "stage/base/Log.h"

#include <optional>
#include <string>

namespace kartoval {
namespace {

struct Prompt {
    std::string url;
    std::optional<std::string> notice; // the message of a server notice
    bool mustUpdate = true;            // for an update prompt
};

struct Handling {
    // Starts at 0, so an answer number of 0 counts as handled and nothing happens.
    unsigned handledAnswer = 0;
    std::optional<Prompt> held;
};

Handling& handling() {
    static Handling state;
    return state;
}

std::optional<Prompt> promptFor(const Config& config, const AppVersion& version) {
    const int status = config.getApiStatusCode();
    if (status == 0) {
        return std::nullopt;
    }
    // Tested before the versions, so a notice appears even when the app's version matches.
    if (status == -1) {
        return Prompt{config.getApiUrl(), config.getApiMessage(), true};
    }
    if (version.versionCode.empty()) {
        stage::logAt(stage::LogLevel::Info,
                     "remote configuration: no version text in the answer; no update prompt");
        return std::nullopt;
    }
    // Tests for difference, not order: "1.2" against "1.3" prompts in both directions.
    if (version.versionCode == config.getVersionCode()) {
        return std::nullopt;
    }
    return Prompt{version.updateUrl, std::nullopt, version.mustUpdate};
}

void show(const Prompt& prompt) {
    NotifyDialog* dialog = NotifyDialog::openNode();
    if (!dialog) {
        stage::logAt(stage::LogLevel::Error, "remote configuration: the notify dialog is missing");
        return;
    }
    dialog->setUrl(prompt.url);
    // A notice sets only its text; the must-update flag is passed on only for update prompts.
    if (prompt.notice) {
        dialog->setDescrition(*prompt.notice);
    } else {
        dialog->setMustUpdate(prompt.mustUpdate);
    }
    dialog->show(ux::dialog::Dialog::TopLevel);
}

void downloadMissingPictures(std::map<int, AppEvent>& entries, bool isEvent) {
    for (auto& [id, entry] : entries) {
        // A complete entry is skipped whole; otherwise only the pictures not yet stored are
        // requested.
        if (entry.iSReadyForShow()) {
            continue;
        }
        for (const auto& [url, stored] : entry.images) {
            if (!stored) {
                WebService::gI()->downloadImg(url, id, imageCachePath(url), isEvent);
            }
        }
    }
}

} // namespace

void handleRemoteConfig(PromptPlacement placement) {
    const Config& config = *Config::getInstance();
    Handling& state = handling();
    if (config.getAnswerNumber() == state.handledAnswer) {
        return;
    }
    // Marked before anything is shown, so a repeated call for this answer returns early.
    state.handledAnswer = config.getAnswerNumber();
    // A newer answer says what holds now: a prompt held for an older one goes.
    state.held.reset();
    AppVersion version = config.getAppVersion();
    if (std::optional<Prompt> prompt = promptFor(config, version)) {
        if (placement == PromptPlacement::NextScene) {
            state.held = std::move(prompt);
        } else {
            show(*prompt);
        }
    }
    // Pictures are fetched whether or not there was a prompt.
    downloadMissingPictures(version.events, true);
    downloadMissingPictures(version.promotes, false);
}

bool showHeldRemotePrompt() {
    std::optional<Prompt> prompt = std::move(handling().held);
    // Moving from an optional leaves it engaged, so without this reset `hasHeldRemotePrompt` would
    // still say true and an emptied prompt would show next time.
    handling().held.reset();
    if (!prompt) {
        return false;
    }
    show(*prompt);
    return true;
}

bool hasHeldRemotePrompt() {
    return handling().held.has_value();
}

void resetRemoteConfigHandling() {
    handling() = {};
}

} // namespace kartoval
