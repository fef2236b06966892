#pragma once

// The picture of one playing card on the table: face up, face up with the
// selection highlight, or face down. Its face and back follow the stored card
// styles (data ids 1 and 2) and redraw when the user changes one. Every card
// on the table comes from one process-wide pool: take a sprite with
// `getSprite`, give it back with `recycleSprite`, so a deal reuses the
// sprites of the previous one.

#include "UXDataHandler.h"
#include "UXPool.h"
#include "engine/core/Card.hpp"
#include "stage/render/Sprite.h"
#include "stage/scenefile/DefaultLoaders.h"

#include <memory>
#include <string>

namespace kartoval {

enum class CardState : int {
    FaceUp = 0,
    Selected = 1, // face up with the highlight on top
    FaceDown = 2,
};

class CardSprite : public stage::Sprite {
public:
    using BaseLoader = stage::scenefile::SpriteLoader;
    using Pool = ux::Pool<CardSprite>;

    static constexpr const char* HighlightName = "card-hilight";

    static CardSprite* create();
    // A pooled sprite, reset: visible, face down, at (0, 0), unscaled,
    // unrotated, opaque, white, at z-order 0, without highlight, with no
    // action running and no parent.
    static CardSprite* getSprite();
    // Gives the sprite back. The caller takes it out of its parent in the
    // same step.
    static void recycleSprite(CardSprite* sprite);
    static Pool& pool();
    // Lets every pooled sprite go (at exit, and between tests).
    static void purgePool();

    // The sprite-frame names of a card's face, of a back and of the highlight.
    static std::string faceFrameName(engine::core::Card card, unsigned frontStyle);
    static std::string backFrameName(unsigned backStyle);

    bool init() override;
    void resume() override;

    void setCard(engine::core::Card card);
    engine::core::Card getCard() const { return card_; }
    void setState(CardState state);
    CardState getState() const { return state_; }
    void setSelected(bool selected);
    bool isSelected() const { return state_ == CardState::Selected; }

    void updateCardBackStyleIndex(unsigned index);
    void updateCardFrontStyleIndex(unsigned index);
    unsigned getCardBackStyleIndex() const { return backStyleIndex_; }
    unsigned getCardFrontStyleIndex() const { return frontStyleIndex_; }
    // Reads the stored back style, then the front style.
    void updateStyle();
    const std::string& getFrameName() const { return frameName_; }

    // A new sprite (not from the pool) with the same card and state.
    CardSprite* clone() const;

private:
    void updateDisplay();
    void updateSpriteFrame(const std::string& name);
    void removeHighlight();
    void onStoredValueWritten(unsigned dataId, const std::string& value);

    engine::core::Card card_{0};
    unsigned backStyleIndex_ = 0;
    unsigned frontStyleIndex_ = 0;
    CardState state_ = CardState::FaceDown;
    std::string frameName_;
    std::unique_ptr<ux::DataHandler> dataHandler_;
};

} // namespace kartoval
