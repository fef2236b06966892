/*
 * Fills in a control button from the typed properties of a scene file. Each apply method handles
 * the property names that belong to buttons and passes the rest on to NodeLoader, as it also does
 * when the node is not a ControlButton. Properties that exist once per state carry the state at
 * the end of their name, and a shared helper splits it off.
 */
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/ControlButton.h"

#include <array>
#include <optional>

namespace stage::scenefile {

namespace {

using State = ui::Control::State;

// "titleHighlighted" with the prefix "title" names the highlighted state.
std::optional<State> stateNamed(std::string_view name, std::string_view prefix) {
    // The whole rest of the name has to match one of these. With the prefix "title", the name
    // "titleColorNormal" leaves "ColorNormal" and gives no state, so a title colour is not
    // mistaken for a title text.
    static constexpr std::array<std::pair<const char*, State>, 4> suffixes{{
        {"Normal", State::Normal},
        {"Highlighted", State::Highlighted},
        {"Disabled", State::Disabled},
        {"Selected", State::Selected},
    }};
    // For a name shorter than the prefix, substr stops at the end and the comparison fails. Past
    // this test the name is long enough for the second substr not to throw.
    if (name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    const std::string_view suffix = name.substr(prefix.size());
    for (const auto& [text, state] : suffixes) {
        if (suffix == text) {
            return state;
        }
    }
    return std::nullopt;
}

} // namespace

ControlButtonLoader* ControlButtonLoader::create() {
    return stage::create<ControlButtonLoader>();
}

Node* ControlButtonLoader::createNode(Node*, Reader&) {
    return ui::ControlButton::create();
}

void ControlButtonLoader::applyCheck(Node* node, const Property& property, bool value) {
    // The cast gives null for any other kind of node. Each branch tests the pointer before using
    // it, so such a node goes straight to NodeLoader.
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    if (button && property.name == "zoomOnTouchDown") {
        button->setZoomOnTouchDown(value);
    } else if (button && property.name == "enabled") {
        button->setEnabled(value);
    } else if (button && property.name == "selected") {
        button->setSelected(value);
    } else {
        NodeLoader::applyCheck(node, property, value);
    }
}

void ControlButtonLoader::applyColor(Node* node, const Property& property, Color3B value) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    // "titleColorDisabled" gives Disabled, while plain "titleColor" has an empty ending, names no
    // state and goes to NodeLoader.
    const std::optional<State> state = stateNamed(property.name, "titleColor");
    if (button && state) {
        button->setTitleColorForState(value, *state);
    } else {
        NodeLoader::applyColor(node, property, value);
    }
}

void ControlButtonLoader::applySize(Node* node, const Property& property, Size value) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    if (button && property.name == "preferredSize") {
        button->setPreferredSize(value);
    } else {
        NodeLoader::applySize(node, property, value);
    }
}

void ControlButtonLoader::applyScaledFloat(Node* node, const Property& property, float value) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    if (button && property.name == "titleFontSize") {
        button->setTitleFontSize(value);
    } else {
        NodeLoader::applyScaledFloat(node, property, value);
    }
}

void ControlButtonLoader::applyString(Node* node, const Property& property,
                                      const std::string& value) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    const std::optional<State> state = stateNamed(property.name, "title");
    if (button && state) {
        button->setTitleForState(value, *state);
    } else {
        NodeLoader::applyString(node, property, value);
    }
}

void ControlButtonLoader::applyFont(Node* node, const Property& property,
                                    const std::string& value) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    if (button && property.name == "titleFontName") {
        button->setTitleFontName(value);
    } else {
        NodeLoader::applyFont(node, property, value);
    }
}

void ControlButtonLoader::applySpriteFrame(Node* node, const Property& property,
                                           SpriteFrame* frame) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    const std::optional<State> state = stateNamed(property.name, "backgroundSpriteFrame");
    if (button && state) {
        // A null frame leaves the background as it was. The property still counts as handled and
        // does not reach NodeLoader.
        if (frame) {
            button->setBackgroundSpriteFrameForState(frame, *state);
        }
    } else {
        NodeLoader::applySpriteFrame(node, property, frame);
    }
}

void ControlButtonLoader::applyControlBlock(Node* node, const Property& property,
                                            const ControlBlockData* block) {
    auto* button = dynamic_cast<ui::ControlButton*>(node);
    if (button && property.name == "block") {
        // Without a block no handler is added, yet the name is still taken as handled here.
        if (block) {
            button->addHandler(block->events, block->handler);
        }
    } else {
        NodeLoader::applyControlBlock(node, property, block);
    }
}

} // namespace stage::scenefile
