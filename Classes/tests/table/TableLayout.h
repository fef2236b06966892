#pragma once

// What a player sees of the table, as rectangles in the window's points:
// each seat's avatar, name, chips, pile, counter, face-up cards, finishing
// picture and floating points, the user's hand, buttons and indicators, the
// table's buttons and banners, the pile of played cards and the ranking
// board; each found through the scene graph, shown only when it and all its
// ancestors are visible and it is not faded out. `faults` lists what lies
// outside the window and every two parts that cover each other, except the
// parts of one group (a pile and its counter and pass mark; the cards of one
// hand; the turn arrow and the button it points at).

#include "common/MultilingualLabel.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PlayCardContainer.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "interfaces/game-scene/nodes/RankingBoard.h"
#include "interfaces/game-scene/nodes/RankingRow.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "resources/NodeGeometry.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"
#include "stage/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tabletest {

struct LayoutItem {
    std::string name;
    std::string group;
    stage::Rect rect;
};

using resourcetest::hasArea;
using resourcetest::isShown;
using resourcetest::worldRect;

inline std::string describe(const stage::Rect& rect) {
    std::ostringstream out;
    out << "(" << std::lround(rect.getMinX()) << ".." << std::lround(rect.getMaxX()) << " x "
        << std::lround(rect.getMinY()) << ".." << std::lround(rect.getMaxY()) << ")";
    return out.str();
}

class TableLayout {
public:
    explicit TableLayout(const kartoval::GameScene& table) {
        for (unsigned seat = 0; seat < 4; ++seat) {
            if (auto* computer = dynamic_cast<const kartoval::AiPlayer*>(table.getPlayer(seat))) {
                addComputerSeat(*computer, "seat" + std::to_string(seat));
            }
        }
        if (const kartoval::UserPlayer* user = table.getUserPlayer()) {
            addUserSeat(*user);
        }
        add("menu", table.getMenuButton());
        add("statistics", table.getChildByName("statisticsButton"));
        add("betting", table.getBettingButton());
        add("stake", table.getBettingLabel());
        add("sort", table.getSortButton());
        add("fastPlay", table.getFastPlayButton());
        add("luckyStarButton", table.getLuckyStarButton());
        add("continue", table.getContinueButton());
        add("gameOver", table.getGameOverButton());
        add("banner.outOfChips", table.getGameOverSprite());
        add("banner.dutmu", table.getDutmuSprite());
        add("banner.chop", table.getSpecialSprite());
        if (const kartoval::PlayCardContainer* deck = table.getDeck()) {
            addCards("pile", "pile", deck->getCurrentCollection());
            addCards("pile.last", "pile", deck->getLastCollection());
        }
        if (const kartoval::RankingBoard* board = table.getRankingBoard(); isShown(board)) {
            std::optional<stage::Rect> rows;
            for (unsigned row = 0; row < 4; ++row) {
                const auto* node = dynamic_cast<const stage::Node*>(board->getRow(row));
                if (const stage::Node* background =
                        node ? node->getChildByName("background") : nullptr;
                    isShown(background) && hasArea(worldRect(background))) {
                    rows =
                        rows ? rows->unionWithRect(worldRect(background)) : worldRect(background);
                }
            }
            if (rows) {
                items_.push_back({"ranking", "ranking", *rows});
            }
        }
    }

    const std::vector<LayoutItem>& items() const { return items_; }

    const LayoutItem* find(const std::string& name) const {
        for (const LayoutItem& item : items_) {
            if (item.name == name) {
                return &item;
            }
        }
        return nullptr;
    }

    // Off the window, and two parts of different groups over each other
    // (touching edges and a half-point of slack are not faults).
    std::vector<std::string> faults(stage::Size window) const {
        constexpr float slack = 0.5f;
        std::vector<std::string> found;
        for (const LayoutItem& item : items_) {
            const stage::Rect& r = item.rect;
            if (r.getMinX() < -slack || r.getMinY() < -slack ||
                r.getMaxX() > window.width + slack || r.getMaxY() > window.height + slack) {
                found.push_back(item.name + " " + describe(r) + " leaves the window");
            }
        }
        for (size_t i = 0; i < items_.size(); ++i) {
            for (size_t j = i + 1; j < items_.size(); ++j) {
                const LayoutItem& a = items_[i];
                const LayoutItem& b = items_[j];
                if (a.group == b.group) {
                    continue;
                }
                if (resourcetest::overlaps(a.rect, b.rect, slack)) {
                    found.push_back(a.name + " " + describe(a.rect) + " covers " + b.name + " " +
                                    describe(b.rect));
                }
            }
        }
        return found;
    }

private:
    // How far a floating points label rises over its life.
    static constexpr float PointsRise = 15;

    void add(const std::string& name, const stage::Node* node, std::string group = {}) {
        if (isShown(node) && hasArea(worldRect(node))) {
            items_.push_back({name, group.empty() ? name : group, worldRect(node)});
        }
    }

    void addCards(const std::string& name, const std::string& group,
                  const kartoval::CardSpriteCollection* cards) {
        if (!isShown(cards)) {
            return;
        }
        std::optional<stage::Rect> all;
        for (const kartoval::CardSprite* sprite : cards->getCardSprites()) {
            if (isShown(sprite) && hasArea(worldRect(sprite))) {
                all = all ? all->unionWithRect(worldRect(sprite)) : worldRect(sprite);
            }
        }
        if (all) {
            items_.push_back({name, group, *all});
        }
    }

    void addAvatar(const kartoval::AvatarSprite* avatar, const std::string& seat) {
        if (!isShown(avatar)) {
            return;
        }
        add(seat + ".avatar", avatar->getPicture());
        // The turn border frames the picture: one part with it.
        if (const stage::Node* border = avatar->getChildByName("borderSprite")) {
            add(seat + ".border", border, seat + ".avatar");
        }
        add(seat + ".name", avatar->getNameLabel());
        add(seat + ".chips", avatar->getMoneyLayer());
    }

    // A floating label claims its whole way, from its template's place up
    // to the end of its rise.
    void addPoints(const stage::Node& seatNode, const stage::Node* pointsTemplate,
                   const std::string& seat) {
        for (const stage::Node* child : seatNode.getChildren()) {
            if (child == pointsTemplate || child->getName() != kartoval::ChangedPointsLabelName ||
                !isShown(child) || !hasArea(worldRect(child))) {
                continue;
            }
            stage::Rect rect = worldRect(child);
            const float risen =
                pointsTemplate ? child->getPosition().y - pointsTemplate->getPosition().y : 0;
            rect.origin.y -= risen;
            rect.size.height += PointsRise;
            items_.push_back({seat + ".points", seat + ".points", rect});
        }
    }

    void addComputerSeat(const kartoval::AiPlayer& seatNode, const std::string& seat) {
        if (!isShown(&seatNode)) {
            return;
        }
        addAvatar(seatNode.getAvatarSprite(), seat);
        const std::string pile = seat + ".pile";
        add(pile, seatNode.getCardSprite());
        add(seat + ".counter", seatNode.getCounterBackground(), pile);
        add(seat + ".counterText", seatNode.getCounterLabel(), pile);
        add(seat + ".passMark", seatNode.getHandSprite(), pile);
        addCards(seat + ".cards", seat + ".cards", seatNode.getCardSpriteCollection());
        if (const kartoval::FinishingAnimation* finish = seatNode.getFinishingAnimation();
            isShown(finish)) {
            add(seat + ".finish", finish->getStatusSprite());
        }
        addPoints(seatNode, seatNode.getPointsLabelTemplate(), seat);
    }

    void addUserSeat(const kartoval::UserPlayer& user) {
        if (!isShown(&user)) {
            return;
        }
        addAvatar(user.getAvatarSprite(), "user");
        addCards("user.cards", "user.cards", user.getCardSpriteCollection());
        add("user.passMark", user.getHandSprite(), "user.cards");
        add("user.play", user.getPlayButton());
        add("user.pass", user.getPassButton());
        if (const stage::Sprite* arrow = user.getActionIndicator(); isShown(arrow)) {
            // It points at the button under it.
            const bool atPlay =
                user.getPlayButton() &&
                std::fabs(arrow->getPosition().x - user.getPlayButton()->getPosition().x) < 1;
            add("user.arrow", arrow, atPlay ? "user.play" : "user.pass");
        }
        add("user.special", user.getSpecialCombinationIndicator());
        add("user.luckyStar", user.getLuckyStar());
        addPoints(user, user.getPointsLabelTemplate(), "user");
    }

    std::vector<LayoutItem> items_;
};

} // namespace tabletest
