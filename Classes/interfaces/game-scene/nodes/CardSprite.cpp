/*
 * Draws one card by turning its state, card and style indexes into a sprite-frame name. Changes to
 * any of these end in updateDisplay, which picks the frame and rebuilds the highlight. Styles
 * arrive in two ways: resume reads the stored values, and a data handler passes on later writes;
 * both go through the usable-style checks. Sprites for the table are borrowed with getSprite,
 * which wipes the last owner's traces, and returned with recycleSprite.
 */
#include "interfaces/game-scene/nodes/CardSprite.h"

#include "UXData.h"
#include "UXDataTraits.h"
#include "components/DataIds.h"
#include "engine/core/Description.hpp"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"

#include <array>

namespace kartoval {
namespace {

constexpr std::array<const char*, 2> frontPrefixes = {"big-icon-", "classic-icon-"};

// Made on the first call of pool() and null again after purgePool, so a later pool() call starts a
// fresh one.
CardSprite::Pool* cardPool = nullptr;

// Stored styles come from the save file: an index that names no picture
// shows style 0. A bad value is logged once while it lasts, not once per card.
constexpr unsigned noneLogged = ~0u;

// `logged` is the caller's memory between calls. With front style 7, the first card logs and
// stores 7, and further cards with 7 stay silent; a usable index resets the memory, so a later 7
// is logged again.
unsigned usableStyle(unsigned index, bool usable, unsigned& logged, const char* what) {
    if (usable) {
        logged = noneLogged;
        return index;
    }
    if (logged != index) {
        logged = index;
        stage::log("CardSprite: %s style %u names no %s; style 0 is shown", what, index,
                   what[0] == 'f' ? "card faces" : "card back");
    }
    return 0;
}

unsigned usableFrontStyle(unsigned index) {
    static unsigned logged = noneLogged;
    return usableStyle(index, index < frontPrefixes.size(), logged, "front");
}

unsigned usableBackStyle(unsigned index) {
    static unsigned logged = noneLogged;
    // Style 0 is accepted without asking the frame cache, as it is the fallback itself. Other back
    // styles count as usable only while their frame is cached.
    const bool named = index == 0 || stage::SpriteFrameCache::getInstance().isSpriteFrameCached(
                                         CardSprite::backFrameName(index));
    return usableStyle(index, named, logged, "back");
}

} // namespace

CardSprite* CardSprite::create() {
    return stage::create<CardSprite>();
}

CardSprite::Pool& CardSprite::pool() {
    if (!cardPool) {
        cardPool = new Pool([] { return CardSprite::create(); }, nullptr);
    }
    return *cardPool;
}

void CardSprite::purgePool() {
    delete cardPool;
    cardPool = nullptr;
}

CardSprite* CardSprite::getSprite() {
    CardSprite* sprite = pool().pop();
    if (!sprite) {
        return nullptr;
    }
    if (stage::Node* parent = sprite->getParent()) {
        // Given back while still shown somewhere: it must not be in two places.
        stage::log("CardSprite: a recycled card was still on a node; taken off it");
        parent->removeChild(sprite, true);
    }
    // Moves of its last owner would otherwise resume on the next one.
    sprite->stopAllActions();
    sprite->setVisible(true);
    // The sprite still carries its last owner's card; face down hides it until the new owner calls
    // setCard and setState.
    sprite->setState(CardState::FaceDown);
    sprite->setScale(1);
    sprite->setRotation(0);
    sprite->setOpacity(255);
    sprite->setLocalZOrder(0);
    sprite->removeHighlight();
    sprite->setColor(stage::Color3B::white());
    sprite->setPosition({0, 0});
    return sprite;
}

void CardSprite::recycleSprite(CardSprite* sprite) {
    pool().push(sprite, true);
}

std::string CardSprite::faceFrameName(engine::core::Card card, unsigned frontStyle) {
    // Frame names count suits the other way round: suit index 0 gives 4 and index 3 gives 1. A
    // card of suit index 1 in style 0 is thus "big-icon-", its rank, then "-3.png".
    const unsigned suitNumber = 4 - card.getSuit().getIndex();
    // This function is public and may get an unchecked style, so the array index is guarded here
    // as well.
    const unsigned style = frontStyle < frontPrefixes.size() ? frontStyle : 0;
    return std::string(frontPrefixes[style]) + engine::getDescription(card.getRank()) + "-" +
           std::to_string(suitNumber) + ".png";
}

std::string CardSprite::backFrameName(unsigned backStyle) {
    return "card-back-" + std::to_string(backStyle) + ".png";
}

bool CardSprite::init() {
    if (!Sprite::init()) {
        return false;
    }
    backStyleIndex_ = 0;
    frontStyleIndex_ = 0;
    state_ = CardState::FaceDown;
    card_ = engine::core::Card(0);
    dataHandler_ = std::make_unique<ux::DataHandler>(ux::DataHandler::LowestPriority);
    dataHandler_->setCallback(
        [this](unsigned dataId, const std::string&, const std::string& value) {
            onStoredValueWritten(dataId, value);
        });
    updateDisplay();
    return true;
}

// init starts both styles at 0; the stored ones are picked up here, so a sprite that was waiting
// in the pool also catches up.
void CardSprite::resume() {
    Sprite::resume();
    updateStyle();
}

void CardSprite::setCard(engine::core::Card card) {
    card_ = card;
    updateDisplay();
}

void CardSprite::setState(CardState state) {
    if (state != state_) {
        state_ = state;
        updateDisplay();
    }
}

void CardSprite::setSelected(bool selected) {
    setState(selected ? CardState::Selected : CardState::FaceUp);
}

void CardSprite::updateCardBackStyleIndex(unsigned index) {
    // Replaced before the comparison, so an unusable index on a sprite already showing style 0
    // causes no redraw.
    index = usableBackStyle(index);
    if (index != backStyleIndex_) {
        backStyleIndex_ = index;
        updateDisplay();
    }
}

void CardSprite::updateCardFrontStyleIndex(unsigned index) {
    index = usableFrontStyle(index);
    if (index != frontStyleIndex_) {
        frontStyleIndex_ = index;
        updateDisplay();
    }
}

void CardSprite::updateStyle() {
    updateCardBackStyleIndex(ux::get<data::CardBackStyleInfo>());
    updateCardFrontStyleIndex(ux::get<data::CardFrontStyleInfo>());
}

// Only card and state are copied; the copy starts with style 0 and reads the stored styles when it
// is resumed.
CardSprite* CardSprite::clone() const {
    CardSprite* copy = create();
    if (copy) {
        copy->setCard(card_);
        copy->setState(state_);
    }
    return copy;
}

void CardSprite::onStoredValueWritten(unsigned dataId, const std::string& value) {
    if (dataId != data::CardFrontStyle && dataId != data::CardBackStyle) {
        return;
    }
    // Stays 0 when the text cannot be parsed, so the code after the catch applies style 0.
    unsigned index = 0;
    try {
        index = ux::DataTraits<unsigned>::load(value);
    } catch (const std::exception&) {
        stage::log("CardSprite: stored card style \"%s\" is not a number; style 0 is shown",
                   value.c_str());
    }
    if (dataId == data::CardFrontStyle) {
        updateCardFrontStyleIndex(index);
    } else {
        updateCardBackStyleIndex(index);
    }
}

void CardSprite::updateDisplay() {
    if (state_ == CardState::FaceDown) {
        updateSpriteFrame(backFrameName(backStyleIndex_));
        removeHighlight();
        return;
    }
    updateSpriteFrame(faceFrameName(card_, frontStyleIndex_));
    // Removing first keeps at most one highlight child, however often a selected card is redrawn.
    removeHighlight();
    if (state_ == CardState::Selected) {
        stage::Sprite* highlight = stage::Sprite::createWithSpriteFrameName("card-hilight.png");
        if (!highlight) {
            return; // logged by the frame cache; the card shows without it
        }
        highlight->setNormalizedPosition({0.5f, 0.5f});
        highlight->setName(HighlightName);
        addChild(highlight);
    }
}

void CardSprite::updateSpriteFrame(const std::string& name) {
    // Redraws are requested freely, for example by setCard with the same card; comparing names
    // spares setting the same frame again.
    if (name == frameName_) {
        return;
    }
    frameName_ = name;
    setSpriteFrame(name);
}

void CardSprite::removeHighlight() {
    removeChildByName(HighlightName, true);
}

} // namespace kartoval
