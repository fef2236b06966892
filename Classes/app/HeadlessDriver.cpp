#include "app/HeadlessDriver.h"

#include "UXData.h"
#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "components/DataIds.h"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "stage/ui/Button.h"
#include "stage/events/Event.h"
#include "stage/render/GLView.h"
#include "stage/render/Image.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

namespace kartoval {

namespace {

// How many arguments each verb takes.
const std::map<std::string, size_t>& verbs() {
    static const std::map<std::string, size_t> known = {
        {"wait", 1},   {"frames", 1},       {"tap", 2},          {"key", 1},
        {"shot", 1},   {"background", 0},   {"foreground", 0},   {"chips", 0},
        {"expect-chips", 1}, {"expect-dialogs", 1}, {"press", 1}, {"time", 1}, {"memory", 0},
        {"wait-turn", 1}, {"play-hinted", 1}, {"set-chips", 1},
    };
    return known;
}

// The last visible node of that name in draw order (the topmost), or null.
stage::Node* findShown(stage::Node* node, const std::string& name) {
    if (!node || !node->isVisible()) {
        return nullptr;
    }
    stage::Node* found = node->getName() == name ? node : nullptr;
    for (stage::Node* child : node->getChildren()) {
        if (stage::Node* inside = findShown(child, name)) {
            found = inside;
        }
    }
    return found;
}

// VmRSS of this process, 0 when unknown.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The user's seat at the live table, or null.
UserPlayer* userSeat() {
    GameScene* table = GameScene::getLiveTable();
    return table ? table->getUserPlayer() : nullptr;
}

// Frames run as fast as they draw, while the computer seats search in real
// time: a frame during a search waits its own length, so that the bound of a
// wait in virtual seconds holds the searches of a whole game and a spinning
// loop takes no core from them.
void paceWhileThinking() {
    const engine::thirteen::ThirteenController* controller = activeThirteenController();
    if (controller && controller->isThinking()) {
        std::this_thread::sleep_for(
            std::chrono::duration<float>(HeadlessDriver::FrameSeconds));
    }
}

bool isUserToMove() {
    UserPlayer* user = userSeat();
    return user && user->isTurnActive() && user->isTouchEnabled();
}

// The table's game is over once its continue (or back-home) button shows.
bool isGameOverShown() {
    GameScene* table = GameScene::getLiveTable();
    if (!table) {
        return false;
    }
    const auto shown = [](stage::Node* node) { return node && node->isVisible(); };
    return shown(table->getContinueButton()) || shown(table->getGameOverButton());
}

// A point of a node's content where the renderer put it in the last frame: a
// person taps what they see, which is not always where the node's own
// position says it is.
stage::Vec2 drawnPoint(const stage::Node* node, stage::Vec2 local) {
    return node->getModelViewTransform().transformPoint(local);
}

void tapCentre(stage::Node* node) {
    const stage::Size size = node->getContentSize();
    const stage::Vec2 centre = drawnPoint(node, {size.width / 2, size.height / 2});
    HeadlessDriver::tap(centre.x, centre.y);
    HeadlessDriver::runFrames(1);
}

// Taps the cards whose selection differs from `wanted` until the selection is
// `wanted` (the first touch of a turn may complete it to a whole move, hence
// the re-check after every tap). A card is tapped near its left edge, the
// part the next card in the row does not cover.
void selectByTaps(UserPlayer* user, const engine::core::CardCollection& wanted) {
    CardSpriteCollection* row = user->getCardSpriteCollection();
    constexpr int MaxTaps = 26;
    for (int tapped = 0; row && tapped < MaxTaps; ++tapped) {
        CardSprite* differing = nullptr;
        for (CardSprite* sprite : row->getCardSprites()) {
            if (sprite->isSelected() != wanted.contain(sprite->getCard())) {
                differing = sprite;
                break;
            }
        }
        if (!differing) {
            return;
        }
        const stage::Size size = differing->getContentSize();
        const stage::Vec2 point =
            drawnPoint(differing, {std::min(3.0f, size.width / 2), size.height / 2});
        HeadlessDriver::tap(point.x, point.y);
        HeadlessDriver::runFrames(1);
    }
}

// The user's move chosen from the hints: the first hinted play, selected by
// tapping its cards and sent with the play button; a pass when none is hinted.
void playFirstHint(UserPlayer* user) {
    for (const auto& move : user->getPossibleMoves()) {
        if (move.getType() == engine::thirteen::Action::Type::Play) {
            selectByTaps(user, move.getCollection());
            if (user->getPlayButton()) {
                tapCentre(user->getPlayButton());
            }
            return;
        }
    }
    if (user->getPassButton()) {
        tapCentre(user->getPassButton());
    }
}

unsigned openDialogs() {
    ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
    return tree ? tree->getLevel() : 0;
}

} // namespace

HeadlessDataFolder::HeadlessDataFolder(const std::string& given) {
    if (!given.empty()) {
        path_ = given.back() == '/' ? given : given + "/";
        return;
    }
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "thirteen-headless-XXXXXX").string();
    if (error || !::mkdtemp(pattern.data())) {
        return;
    }
    path_ = pattern + "/";
    temporary_ = true;
}

HeadlessDataFolder::~HeadlessDataFolder() {
    if (temporary_) {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
}

HeadlessDriver::HeadlessDriver(std::string shotsFolder, Hooks hooks, std::ostream& out)
    : shotsFolder_(std::move(shotsFolder)), hooks_(std::move(hooks)), out_(out),
      started_(std::chrono::steady_clock::now()) {}

bool HeadlessDriver::parse(const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        Command command;
        command.line = number;
        if (!(words >> command.verb)) {
            continue;
        }
        for (std::string word; words >> word;) {
            command.arguments.push_back(word);
        }
        const auto known = verbs().find(command.verb);
        if (known == verbs().end() || known->second != command.arguments.size()) {
            error_ = "line " + std::to_string(number) + ": cannot read \"" + command.verb + "\"";
            return false;
        }
        commands_.push_back(std::move(command));
    }
    return true;
}

bool HeadlessDriver::run() {
    for (const Command& command : commands_) {
        if (!run(command)) {
            return false;
        }
        // Each line as it comes, so that a reader can time it.
        out_.flush();
    }
    return true;
}

void HeadlessDriver::runFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        stage::Director::getInstance().runFrame(FrameSeconds);
    }
}

void HeadlessDriver::tap(float x, float y) {
    stage::Director& director = stage::Director::getInstance();
    const stage::Size window = director.getWinSize();
    const stage::Rect viewport = director.getViewport();
    const stage::Vec2 pixel(viewport.origin.x + x * viewport.size.width / window.width,
                            viewport.origin.y + (window.height - y) * viewport.size.height /
                                                    window.height);
    director.handleTouch(stage::TouchPhase::Began, 0, pixel);
    director.handleTouch(stage::TouchPhase::Ended, 0, pixel);
}

bool HeadlessDriver::fail(const Command& command, const std::string& why) {
    error_ = "line " + std::to_string(command.line) + " (" + command.verb + "): " + why;
    return false;
}

bool HeadlessDriver::shoot(const std::string& name) {
    runFrames(1);
    auto* view = dynamic_cast<stage::GLView*>(stage::Director::getInstance().getView());
    if (!view) {
        return false;
    }
    const stage::RefPtr<stage::Image> frame = view->captureFrame();
    std::filesystem::create_directories(shotsFolder_);
    return frame && frame->saveToFile((std::filesystem::path(shotsFolder_) / (name + ".png")).string());
}

bool HeadlessDriver::run(const Command& command) {
    const auto& arguments = command.arguments;
    try {
        if (command.verb == "wait") {
            runFrames(static_cast<int>(std::lround(std::stod(arguments[0]) / FrameSeconds)));
        } else if (command.verb == "frames") {
            runFrames(std::stoi(arguments[0]));
        } else if (command.verb == "tap") {
            tap(std::stof(arguments[0]), std::stof(arguments[1]));
            runFrames(1);
        } else if (command.verb == "press") {
            stage::Node* node =
                findShown(stage::Director::getInstance().getRunningScene(), arguments[0]);
            if (!node) {
                return fail(command, "no node \"" + arguments[0] + "\" is shown");
            }
            tapCentre(node);
        } else if (command.verb == "key") {
            if (arguments[0] != "back") {
                return fail(command, "only the back key is known");
            }
            stage::Director::getInstance().handleKey(stage::KeyCode::Back, true);
            stage::Director::getInstance().handleKey(stage::KeyCode::Back, false);
            runFrames(1);
        } else if (command.verb == "shot") {
            if (!shoot(arguments[0])) {
                return fail(command, "the frame could not be saved");
            }
            out_ << "shot " << arguments[0] << '\n';
        } else if (command.verb == "background" || command.verb == "foreground") {
            const auto& hook = command.verb == "background" ? hooks_.background : hooks_.foreground;
            if (hook) {
                hook();
            }
        } else if (command.verb == "wait-turn" || command.verb == "play-hinted") {
            // Waits on the table's state, frame by frame, within a bound of
            // virtual seconds: the computer seats think on threads.
            const bool play = command.verb == "play-hinted";
            const int bound = static_cast<int>(std::lround(std::stod(arguments[0]) / FrameSeconds));
            int frame = 0;
            for (; frame < bound; ++frame) {
                if (isGameOverShown() || (!play && isUserToMove())) {
                    break;
                }
                if (play && isUserToMove()) {
                    playFirstHint(userSeat());
                }
                paceWhileThinking();
                runFrames(1);
            }
            if (frame == bound) {
                // What the table shows then says why.
                shoot("stuck-at-line-" + std::to_string(command.line));
                return fail(command, play ? "the game is not over" : "the user's seat never moves");
            }
            out_ << command.verb << ' ' << frame << " frames"
                 << (isGameOverShown() ? ", game over" : "") << '\n';
        } else if (command.verb == "time") {
            const auto elapsed = std::chrono::steady_clock::now() - started_;
            out_ << "time " << arguments[0] << ' '
                 << std::chrono::duration<double, std::milli>(elapsed).count() << " ms\n";
        } else if (command.verb == "memory") {
            out_ << "memory " << residentKiB() << " KiB\n";
        } else if (command.verb == "chips") {
            out_ << "chips " << ux::get<data::MoneyInfo>(0u) << '\n';
        } else if (command.verb == "set-chips") {
            ux::set<data::MoneyInfo>(std::stoll(arguments[0]), 0u);
        } else if (command.verb == "expect-chips") {
            const long long chips = ux::get<data::MoneyInfo>(0u);
            if (chips != std::stoll(arguments[0])) {
                return fail(command, "the chips are " + std::to_string(chips));
            }
        } else if (command.verb == "expect-dialogs") {
            if (openDialogs() != static_cast<unsigned>(std::stoul(arguments[0]))) {
                return fail(command, std::to_string(openDialogs()) + " dialogs are open");
            }
        }
    } catch (const std::exception&) {
        return fail(command, "an argument is not a number");
    }
    return true;
}

} // namespace kartoval
