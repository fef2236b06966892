#!/usr/bin/env python3
"""Writes the table's scene files into resources/Resources-gen/scenes/
game-scene/: the avatar, the ranking board and its row, the seats and the
game scene. Run it after changing a layout; two runs write the same bytes.
The design window is 480 x 320 points; the seats stand at its edges."""

import os
import sys

from scenes import (PACK0, anchor, block, button, frame, key, node, pos, prop, scale,
                    scale9, size, sprite, text, visible, write, z)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "Resources-gen", "scenes")


# The portrait is 60 points; the turn border's ring (4 points inside its
# picture) lies on the portrait's edge, drawn over it, and the name and the
# chips stand clear of the border.
PORTRAIT = 60
BORDER = 68


def avatar_sprite(side=False):
    """A 60-point portrait centred on the node, a transparent widget over it
    that takes taps, and the name and chips: under the portrait, or (side)
    to its right, for the top seat, whose height is short."""
    if side:
        name_at, money_at, money_anchor, name_anchor = (38, 9), (38, -9), (0, 0.5), (0, 0.5)
    else:
        name_at, money_at, money_anchor, name_anchor = (0, -43), (0, -59), (0.5, 0.5), (0.5, 0.5)
    money = node("Layout", "moneyLayer", "moneyLayer",
                 [anchor(*money_anchor), pos(*money_at), size(0, 0),
                  prop("backgroundColor", "color", [10, 24, 16]),
                  prop("backgroundColorOpacity", "byte", 170)],
                 [text("Text", "moneyLabel", "moneyLabel", at=(3, 1), font_size=12,
                       color=(255, 214, 90), string="", anchor_at=(0, 0), outline=False)])
    return node("AvatarSprite", "AvatarSprite", props=[size(0, 0)], children=[
        sprite("avatarSprite", "avatar-1.png", "avatarSprite"),
        scale9("borderSprite", "avatar-border.png", BORDER, BORDER, "borderSprite"),
        text("MultilingualLabel", "nameLabel", "nameLabel", at=name_at, font_size=13,
             anchor_at=name_anchor, text_key="player_name_me"),
        money,
        node("Widget", "avatarButton", props=[
            anchor(0.5, 0.5), pos(0, 0), size(PORTRAIT, PORTRAIT),
            prop("touchEnabled", "check", True), prop("swallowTouches", "check", False),
            block("onAvatarButtonPressed")]),
        node("Node", "emotionNode", "emotionNode", [pos(0, 12)]),
    ])


# The score-mode board stands in the top right corner, clear of the top seat.
ROW_WIDTH = 100
ROW_HEIGHT = 17


def ranking_row():
    return node("RankingRow", "RankingRow", children=[
        scale9("background", "row-background.png", ROW_WIDTH, ROW_HEIGHT,
               at=(ROW_WIDTH / 2, 0)),
        scale9("backgroundSprite", "row-background-user.png", ROW_WIDTH, ROW_HEIGHT,
               "backgroundSprite", at=(ROW_WIDTH / 2, 0), extra=[visible(False)]),
        text("MultilingualLabel", "nameLabel", "nameLabel", at=(4, 0), font_size=10,
             anchor_at=(0, 0.5), text_key="player_name_me"),
        text("Text", "totalPointsLabel", "totalPointsLabel", at=(66, 0), font_size=10,
             string="0", color=(255, 230, 140)),
        text("Text", "changedPointsLabel", "changedPointsLabel", at=(88, 0), font_size=10,
             string="\u00b10", color=(200, 235, 255)),
    ])


def ranking_board():
    rows = [node(None, f"row{i}", f"row{i}", [pos(0, -18 * i)], file="game-scene/RankingRow")
            for i in range(4)]
    return node("RankingBoard", "RankingBoard", props=[size(ROW_WIDTH, ROW_HEIGHT)],
                children=rows)


def finishing_animation():
    return node("FinishingAnimation", "FinishingAnimation", children=[
        sprite("sprStatus", "Thang.png", "sprStatus", extra=[visible(False)])])


def avatar_pair(at, side=False):
    """The avatar without chips and the one with them, at the same place."""
    path = "game-scene/AvatarSpriteSide" if side else "game-scene/AvatarSprite"
    return [
        node(None, "avatarSprite", "avatarSprite", [pos(*at)], file=path),
        node(None, "moneyAvatarSprite", "moneyAvatarSprite", [pos(*at)], file=path,
             custom=[{"name": "has_money", "type": "check", "value": True}]),
    ]


def points_label(at):
    # Named apart from its binding, so that clearing the labels keeps it.
    return text("PointsLabel", "pointsLabelTemplate", "pointsLabel", at=at, font_size=12,
                color=(255, 226, 96), string="+0", extra=[visible(False)])


# Where each computer seat puts its parts, relative to its anchor on the
# window's edge (bottom 240,0; right 480,160; top 240,320; left 0,160), in
# the 480 x 320 design: the avatar, the face-down pile (the dealing target)
# with its counter, the face-up hand once the game is over, the finishing
# picture and the floating points. Every part keeps clear of the others and
# of the user's seat, the pile of played cards and the banners at every
# moment of a game (the table's layout tests check it):
# - the side seats keep a column beside the avatar, toward the table: the
#   points on top, then the pile, then the finishing picture; the face-up
#   hand lies under the avatar;
# - the top seat has its name and chips beside the portrait, then its pile;
#   its face-up hand lies in the top left corner under the table's buttons,
#   and its picture and points beside the pile, left of the score board;
# - the bottom seat shows where the user sits: its pile and, at the end, its
#   face-up hand along the bottom, under the continue button.
SEATS = {
    "BottomPlayer": dict(avatar=(-200, 67), pile=(-60, 40), counter=(-73, 23), hand=(22, 28),
                         hand_scale=0.5, finish=(132, 28), points=(-128, 60)),
    "RightPlayer": dict(avatar=(-38, 41), pile=(-110, 28), counter=(-123, 11), hand=(-72, -43),
                        hand_scale=0.45, finish=(-110, -15), points=(-110, 61)),
    "TopPlayer": dict(avatar=(-50, -34), side=True, pile=(60, -32), counter=(47, -49),
                      hand=(-144, -58), hand_scale=0.45, finish=(108, -24), finish_scale=0.45,
                      points=(100, -58)),
    "LeftPlayer": dict(avatar=(38, 41), pile=(110, 28), counter=(123, 11), hand=(72, -43),
                       hand_scale=0.45, finish=(110, -15), points=(110, 61)),
}


def computer_seat(cls):
    place = SEATS[cls]
    ax, ay = place["avatar"]
    px, py = place["pile"]
    cx, cy = place["counter"]
    return node(cls, cls, children=[
        node("CardSpriteCollection", "cardSpriteCollection", "cardSpriteCollection",
             [anchor(0.5, 0.5), pos(*place["hand"]), scale(place["hand_scale"])]),
        sprite("cardSprite", "card-back-0.png", "cardSprite", sheet=PACK0, at=(px, py),
               extra=[scale(0.6)]),
        sprite("counterBackground", "number-bg-classic.png", "counterBackground", sheet=PACK0,
               at=(cx, cy)),
        text("Text", "counterLabel", "counterLabel", at=(cx, cy), font_size=13, string="0"),
        sprite("handSprite", "pass-mark.png", "handSprite", at=(px, py),
               extra=[visible(False), scale(0.8)]),
        *avatar_pair((ax, ay), place.get("side", False)),
        node(None, "finishingAnimation", "finishingAnimation",
             [pos(*place["finish"]), scale(place.get("finish_scale", 0.5))],
             file="game-scene/FinishingAnimation"),
        points_label(place["points"]),
        node("Node", "emotionContainer", "emotionContainer", [pos(ax, ay + 10)]),
        text("Text", "infoLabel", "infoLabel", at=(px, py + 34), font_size=10, string="",
             outline=False),
    ])


# The user's seat, relative to the middle of the bottom edge: the hand (at
# most 0.68 of the window wide), the avatar in the bottom left corner, the
# pass and play buttons over the hand, clear of the right seat's parts and
# of the pile with the turn arrow over them, the lucky star and the
# special-combination mark beside the hand, and the floating points over the
# avatar. A points label shows 20 points right of its template.
def user_seat():
    def user_button(name, picture, x, selector):
        return button(name, picture, picture.replace("-vi.png", "-pressed-vi.png"), name,
                      at=(x, 114), selector=selector)
    return node("UserPlayer", "UserPlayer", children=[
        node("CardSpriteCollection", "cardSpriteCollection", "cardSpriteCollection",
             [anchor(0.5, 0.5), pos(10, 44)]),
        *avatar_pair((-200, 67)),
        sprite("handSprite", "pass-mark.png", "handSprite", at=(0, 60), extra=[visible(False)]),
        sprite("specialCombinationIndicator", "special-indicator.png",
               "specialCombinationIndicator", at=(200, 80), extra=[visible(False)]),
        sprite("luckyStar", "lucky-star.png", "luckyStar", at=(-150, 108),
               extra=[visible(False), scale(0.7)]),
        user_button("passButton", "btn-pass-vi.png", -4, "onPassButtonPressed"),
        user_button("playButton", "btn-play-vi.png", 86, "onPlayButtonPressed"),
        points_label((-220, 112)),
        node("Node", "emotionContainer", "emotionContainer", [pos(-200, 79)]),
    ])


def icon_button(name, picture, at, selector, extra=(), member=True):
    return button(name, picture, picture.replace(".png", "-pressed.png"),
                  name if member else None, at=at, selector=selector, extra=list(extra))


def wide_button(name, picture, text_key, at, selector):
    pressed = picture.replace(".png", "-pressed.png")
    value = button(name, picture, pressed, name, at=at, selector=selector,
                   extra=[prop("scale9Enabled", "check", True), size(124, 40), visible(False)])
    value["children"] = [text("MultilingualLabel", name + "Label", at=(62, 21), font_size=18,
                              text_key=text_key)]
    return value


def game_scene():
    seats = [node(None, f"player{seat}", f"player{seat}", file=f"game-scene/{cls}")
             for seat, cls in enumerate(["BottomPlayer", "RightPlayer", "TopPlayer",
                                         "LeftPlayer"])]
    # The chop banner moves to (0, 10) of this node; the banner of a single
    # Three of Spades played last takes the same place (the two never come
    # together: a play is one or the other). The out-of-chips banner stands
    # over the back-home button, under the pile.
    banners = node("Node", "banners", props=[pos(240, 228), *z(40)], children=[
        sprite("gameOverSprite", "banner-outofchips.png", "gameOverSprite", at=(0, -110),
               extra=[visible(False), scale(0.5)]),
        sprite("dutmuSprite", "banner-dutmu.png", "dutmuSprite", at=(0, 10),
               extra=[visible(False), scale(0.45)]),
        sprite("specialSprite", "TuQuy.png", "specialSprite", at=(0, 0),
               extra=[visible(False), scale(0.45)]),
    ])
    # The lucky star only shows how the game went: it takes no touch.
    lucky_star = button("luckyStarButton", "lucky-star.png", "lucky-star.png", "luckyStarButton",
                        at=(452, 70), extra=[visible(False), prop("touchEnabled", "check", False)])
    return node("GameScene", "GameScene", props=[anchor(0, 0), pos(0, 0), size(480, 320)], children=[
        node("BackgroundSprite", "background", props=[anchor(0.5, 0.5), pos(240, 160)]),
        sprite("logoGame", "logo-game.png", "logoGame", at=(240, 178),
               extra=[prop("opacity", "byte", 46)]),
        node("Widget", "availableSpace", "availableSpace",
             [anchor(0.5, 0.5), pos(240, 178), size(300, 120)]),
        # The played cards at 0.8 of the play area's size: 30 x 42 points.
        node("PlayCardContainer", "deck", "deck", [pos(240, 182), scale(0.8), *z(5)]),
        # The board is a widget centred on its first row: the rows span x 376
        # to 476 and, 18 points apart, y 247 to 318.
        node(None, "rankingBoard", "rankingBoard", [pos(426, 318)],
             file="game-scene/RankingBoard"),
        *seats,
        node(None, "userController", "userController", [*z(10)], file="game-scene/UserPlayer"),
        icon_button("buttonMenu", "btn-menu.png", (20, 298), "onButtonMenuPressed",
                    extra=z(30)),
        icon_button("statisticsButton", "btn-statistics.png", (58, 298),
                    "onStatisticsButtonPressed", member=False),
        icon_button("bettingButton", "btn-betting.png", (96, 298), "onBettingButtonPressed"),
        text("Text", "bettingLabel", "bettingLabel", at=(116, 298), font_size=15,
             color=(255, 214, 90), string="", anchor_at=(0, 0.5)),
        lucky_star,
        icon_button("sortButton", "btn-sort.png", (452, 28), "onSortButtonPressed",
                    extra=[visible(False), *z(20)]),
        icon_button("fastPlayButton", "btn-fastplay.png", (452, 118), "onFastPlayButtonPressed",
                    extra=[visible(False), *z(20)]),
        wide_button("continueButton", "btn-green.png", "game_continue", (240, 72),
                    "onContinueButtonPressed"),
        wide_button("gameOverButton", "btn-red.png", "game_back_home", (240, 72),
                    "onGameOverButtonPressed"),
        banners,
        node(None, "controlPanel", "controlPanel", [pos(240, 160)], file="game-scene/ControlPanel"),
    ])


FILES = {
    "game-scene/AvatarSprite": avatar_sprite,
    "game-scene/AvatarSpriteSide": lambda: avatar_sprite(side=True),
    "game-scene/RankingRow": ranking_row,
    "game-scene/RankingBoard": ranking_board,
    "game-scene/FinishingAnimation": finishing_animation,
    "game-scene/BottomPlayer": lambda: computer_seat("BottomPlayer"),
    "game-scene/RightPlayer": lambda: computer_seat("RightPlayer"),
    "game-scene/TopPlayer": lambda: computer_seat("TopPlayer"),
    "game-scene/LeftPlayer": lambda: computer_seat("LeftPlayer"),
    "game-scene/UserPlayer": user_seat,
    "game-scene/GameScene": game_scene,
}


def main():
    for path, build in FILES.items():
        write(OUT, path, build())


if __name__ == "__main__":
    sys.exit(main())
