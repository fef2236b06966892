/*
 * Paints a card sheet in memory, registers pieces of it as named sprite frames, and composes two
 * fixed 480x320 scenes. The table builder has the sheet loaded first and then finds cards and
 * panels by frame name, so those names tie the two steps together. The frames stay in a shared
 * cache, which lets a second table reuse them. The text builder needs no sheet, only a colour
 * layer and labels. Each builder returns a plain pointer, so a caller that keeps the scene across
 * frames has to hold its own reference.
 */
#pragma once

#include "stage/render/ColorLayer.h"
#include "stage/render/Image.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Scene.h"

#include <string>
#include <vector>

// Scenes built in code for the snapshot tool and the benchmarks: a card
// table like the game's, with art drawn in code so no resources are needed.
namespace stagedemo {

// Card size in sheet pixels, shared by the painting loop and the frame rectangles so that the two
// stay aligned. The band inside a card uses fixed pixel offsets and does not scale with it.
constexpr int cardWidth = 40;
constexpr int cardHeight = 56;

// One sheet of 52 cards, 13 columns by 4 rows, registered as "card-<n>.png",
// and a panel frame "panel.png". Cards are white with a suit-coloured band.
inline void loadCardSheet() {
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::getInstance();
    // The first card's name stands for the whole sheet, since a single pass registers all the
    // frames. Later calls return here without painting again.
    if (frames.isSpriteFrameCached("card-0.png")) {
        return;
    }
    // 520 pixels of cards plus a 24-pixel strip for the panel make the sheet 544 by 224.
    const int width = 13 * cardWidth + 24;
    const int height = 4 * cardHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    const stage::Color4B suits[4] = {
        {30, 30, 30, 255}, {30, 120, 30, 255}, {200, 90, 20, 255}, {210, 20, 40, 255}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            stage::Color4B c;
            if (x < 13 * cardWidth) {
                const int cx = x % cardWidth;
                const int cy = y % cardHeight;
                const bool border =
                    cx == 0 || cy == 0 || cx == cardWidth - 1 || cy == cardHeight - 1;
                const int rank = x / cardWidth;
                // The band gets 3 pixels longer with each column, which tells the ranks apart:
                // column 0 fills rows 7 to 9 of the card, column 12 rows 7 to 45. It is always 7
                // pixels wide.
                const bool band = cy > 6 && cy < 10 + rank * 3 && cx > 4 && cx < 12;
                c = border ? stage::Color4B{90, 90, 90, 255}
                    : band ? suits[y / cardHeight]
                           : stage::Color4B{250, 250, 245, 255};
            } else {
                const int px = x - 13 * cardWidth;
                // The panel is a 24-pixel square with a 6-pixel rim around a 12-pixel centre. The
                // strip beneath it, from row 24 down, stays fully transparent.
                const bool edge = px < 6 || px >= 18 || y < 6 || y >= 18;
                c = y < 24 ? (edge ? stage::Color4B{120, 80, 30, 255}
                                   : stage::Color4B{60, 40, 20, 230})
                           : stage::Color4B{0, 0, 0, 0};
            }
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    stage::RefPtr<stage::Image> image(new stage::Image());
    // The RefPtr holds a reference of its own, so the one that came with new is given up here and
    // the image is freed when the pointer goes out of scope.
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), width, height);
    stage::Texture* sheet = stage::TextureCache::getInstance().addImage(image.get(), "demo-cards");
    for (int card = 0; card < 52; ++card) {
        // Numbers run down a column before moving right, so four consecutive cards share a rank.
        // Card 13 is column 3, row 1, at (120, 56).
        const stage::Rect rect(static_cast<float>(card / 4 * cardWidth),
                               static_cast<float>(card % 4 * cardHeight), cardWidth, cardHeight);
        frames.addSpriteFrame(stage::SpriteFrame::create(sheet, rect),
                              "card-" + std::to_string(card) + ".png");
    }
    frames.addSpriteFrame(stage::SpriteFrame::create(sheet, stage::Rect(13 * cardWidth, 0, 24, 24)),
                          "panel.png");
}

// The table: a felt colour layer, six scale-9 panels (four seat plates and
// two buttons), 60 card sprites (the user's fan of 13, three backs-up rows and
// the played cards), and twelve labels (names, chips, stake, buttons).
inline stage::Scene* buildTableScene() {
    loadCardSheet();
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::ColorLayer::create({20, 90, 50, 255}, 480, 320));
    const stage::Vec2 plates[6] = {{240, 40}, {440, 160}, {240, 290},
                                   {40, 160}, {400, 20},  {460, 20}};
    for (int i = 0; i < 6; ++i) {
        stage::Scale9Sprite* plate = stage::Scale9Sprite::createWithSpriteFrameName("panel.png");
        // The first four entries of the plates array are seats and the last two are buttons; the
        // label placement below relies on the same split.
        plate->setContentSize(i < 4 ? stage::Size(90, 36) : stage::Size(56, 24));
        plate->setPosition(plates[i]);
        scene->addChild(plate);
    }
    for (int i = 0; i < 60; ++i) {
        // Sixty sprites draw on 52 frames, so the last eight wrap round and show card-0 to card-7
        // again.
        stage::Sprite* card =
            stage::Sprite::createWithSpriteFrameName("card-" + std::to_string(i % 52) + ".png");
        if (i < 13) {
            // The fan is centred on its seventh card: i = 6 sits upright at x = 240, while the
            // ends lie at 120 and 360, turned by -12 and 12 degrees.
            card->setPosition({120.f + i * 20, 70});
            card->setRotation((i - 6) * 2.f);
        } else if (i < 52) {
            // Cards 13 to 51 split into three groups of 13, with k as the place within the group.
            // Group 1 runs horizontally from x = 204 to 276; groups 0 and 2 are columns from y =
            // 110 to 182.
            const int seat = (i - 13) / 13;
            const int k = (i - 13) % 13;
            card->setScale(0.6f);
            card->setPosition(seat == 1 ? stage::Vec2(240.f + k * 6 - 36, 250)
                                        : stage::Vec2(seat == 0 ? 400.f : 80.f, 110.f + k * 6));
        } else {
            card->setPosition({200.f + (i - 52) * 12, 165});
        }
        scene->addChild(card);
    }
    const char* texts[12] = {"Bạn",   "Minh", "Lan",     "Hùng", "12.5K",   "8.2K",
                             "30.1K", "4.7K", "Cược 1K", "Đánh", "Bỏ lượt", "Thirteen"};
    for (int i = 0; i < 12; ++i) {
        stage::Label* label = stage::Label::createWithTTF(texts[i], "", i < 8 ? 12.f : 14.f);
        label->enableOutline({0, 0, 0, 255}, 1);
        // Names and chip counts share a seat plate, 8 units either side of its centre. Label 8
        // stands alone, 9 and 10 map to the button plates 4 and 5, and 11 goes to a corner.
        const stage::Vec2 at = i < 4    ? plates[i] + stage::Vec2(0, 8)
                               : i < 8  ? plates[i - 4] - stage::Vec2(0, 8)
                               : i == 8 ? stage::Vec2(240, 200)
                               : i < 11 ? plates[i - 5]
                                        : stage::Vec2(60, 300);
        label->setPosition(at);
        scene->addChild(label);
    }
    return scene;
}

// Text with the effects, for looking at fonts.
inline stage::Scene* buildTextScene() {
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::ColorLayer::create({40, 40, 80, 255}, 480, 320));
    struct Line {
        const char* text;
        float size;
        bool outline;
        bool shadow;
    };
    // The four rows cover each combination of outline and shadow: neither, outline only, shadow
    // only, both.
    const Line lines[] = {{"Tiến lên miền Nam", 28, false, false},
                          {"Đặt cược: 5.000.000", 20, true, false},
                          {"Thắng! Xếp hạng nhất", 20, false, true},
                          {"Bỏ lượt · Đánh · Gợi ý", 16, true, true}};
    for (size_t i = 0; i < std::size(lines); ++i) {
        stage::Label* label = stage::Label::createWithTTF(lines[i].text, "", lines[i].size);
        if (lines[i].outline) {
            label->enableOutline({0, 0, 0, 255}, 2);
        }
        if (lines[i].shadow) {
            label->enableShadow({0, 0, 0, 200}, {2, -2}, 1);
        }
        // Rows step by 60 units, at y = 260, 200, 140 and 80, so a fifth would land at 20.
        label->setPosition({240, 260.f - i * 60});
        scene->addChild(label);
    }
    return scene;
}

} // namespace stagedemo
