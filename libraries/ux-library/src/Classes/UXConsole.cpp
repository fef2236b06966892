/*
 * Turns typed lines into developer commands. A return in the edit box goes through the delegate to
 * processLine, which splits the line into words and asks the pools in turn; a pool uses
 * matchPattern to pick out its arguments and ends the search by running a command. The touch
 * handlers move the bar with the finger and keep a drag from also counting as a tap on the edit
 * box.
 */
#include "UXConsole.h"

#include "UXDialogComponent.h"
#include "stage/events/Event.h"
#include "stage/math/Color.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/scene/Director.h"

#include <cctype>
#include <sstream>

namespace ux {
namespace {

constexpr uint8_t BackgroundOpacity = 100;
// A move step of this squared length or more (about 3.2 points) is a drag.
constexpr float DragStepSquared = 10;

} // namespace

namespace detail {

// Pattern {"ADD", "%"} with words {"ADD", "5"} gives {"5"}. A pattern without "%" that matches
// gives an empty list, which is still a match, unlike nullopt.
std::optional<std::vector<std::string>> matchPattern(const std::vector<std::string>& pattern,
                                                     const std::vector<std::string>& words) {
    if (pattern.size() != words.size()) {
        return std::nullopt;
    }
    std::vector<std::string> collected;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == "%") {
            collected.push_back(words[i]);
        } else if (pattern[i] != words[i]) {
            return std::nullopt;
        }
    }
    return collected;
}

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        for (char& c : word) {
            // Through unsigned char: bytes of UTF-8 text are negative chars.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        words.push_back(std::move(word));
    }
    return words;
}

void ConsoleDelegate::onReturn(stage::ui::EditBox* editBox) {
    console_->processLine(editBox->getText());
    // Runs whatever processLine returned, so a line that matched no command is cleared too.
    editBox->setText("");
}

} // namespace detail

Console* Console::create() {
    return stage::create<Console>();
}

bool Console::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    setSwallowTouches(true);
    const float width = stage::Director::getInstance().getWinSize().width;
    setContentSize({width, Height});
    delegate_ = std::make_unique<detail::ConsoleDelegate>(this);

    stage::Scale9Sprite* background = stage::Scale9Sprite::create();
    background->setVisible(false);

    stage::ColorLayer* shade = stage::ColorLayer::create(stage::Color4B(0, 0, 0, 255));
    shade->setContentSize(getContentSize());
    shade->setOpacity(BackgroundOpacity);
    addChild(shade);

    editBox_ = stage::ui::EditBox::create({width, Height}, background);
    // The edit box is as large as the console, so it must let touches through or the console could
    // not be dragged.
    editBox_->setSwallowTouches(false);
    editBox_->setAnchorPoint({0.5f, 1});
    editBox_->setPositionType(stage::ui::PositionType::Percent);
    editBox_->setPositionPercent({0.5f, 1});
    editBox_->setInputMode(stage::ui::EditBoxInputMode::SingleLine);
    editBox_->setInputFlag(stage::ui::EditBoxInputFlag::InitialCapsAllCharacters);
    editBox_->setReturnType(stage::ui::KeyboardReturnType::Send);
    editBox_->setFontSize(20);
    editBox_->setFontName("Arial");
    editBox_->setFontColor(stage::Color4B(200, 200, 200, 255));
    // The edit box gets a plain pointer; delegate_ owns the object.
    editBox_->setDelegate(delegate_.get());
    editBox_->addComponent(dialog::DialogComponent::create());
    addChild(editBox_);

    addComponent(dialog::DialogComponent::create());
    return true;
}

Console* Console::addCommandPool(std::unique_ptr<detail::CommandPoolBase> pool) {
    commandPools_.push_back(std::move(pool));
    return this;
}

bool Console::processLine(const std::string& line) {
    // A blank line gives no words, so only an empty pattern could match it.
    const std::vector<std::string> words = detail::splitCommandLine(line);
    for (const auto& pool : commandPools_) {
        if (pool->process(words)) {
            return true;
        }
    }
    return false;
}

bool Console::onTouchBegan(stage::Touch* touch, stage::Event* event) {
    // An earlier drag may have removed the edit box's listener, so each new touch starts by
    // restoring it.
    editBox_->restoreTapToEdit();
    return Widget::onTouchBegan(touch, event);
}

void Console::onTouchMoved(stage::Touch* touch, stage::Event* event) {
    Widget::onTouchMoved(touch, event);
    const stage::Vec2 delta = touch->getDelta();
    setPosition(getPosition() + delta);
    // Measured per move event, not over the whole drag: a step of (3, 1) gives 10 and cancels the
    // tap, while (3, 0) gives 9 and does not, though the bar moves either way.
    if (delta.x * delta.x + delta.y * delta.y >= DragStepSquared) {
        editBox_->setTouchListener(nullptr);
    }
}

void Console::onTouchEnded(stage::Touch* touch, stage::Event* event) {
    Widget::onTouchEnded(touch, event);
}

} // namespace ux
