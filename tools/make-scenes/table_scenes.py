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


def avatar_sprite():
    """A 60-point portrait centred on the node, the name under it and the
    chips under the name; a transparent widget over the picture takes taps."""
    money = node("Layout", "moneyLayer", "moneyLayer",
                 [anchor(0.5, 0.5), pos(0, -55), size(0, 0),
                  prop("backgroundColor", "color", [10, 24, 16]),
                  prop("backgroundColorOpacity", "byte", 170)],
                 [text("Text", "moneyLabel", "moneyLabel", at=(3, 1), font_size=12,
                       color=(255, 214, 90), string="", anchor_at=(0, 0), outline=False)])
    return node("AvatarSprite", "AvatarSprite", props=[size(0, 0)], children=[
        scale9("borderSprite", "avatar-border.png", 72, 72, "borderSprite"),
        sprite("avatarSprite", "avatar-1.png", "avatarSprite"),
        text("MultilingualLabel", "nameLabel", "nameLabel", at=(0, -39), font_size=13,
             text_key="player_name_me"),
        money,
        node("Widget", "avatarButton", props=[
            anchor(0.5, 0.5), pos(0, 0), size(60, 60),
            prop("touchEnabled", "check", True), prop("swallowTouches", "check", False),
            block("onAvatarButtonPressed")]),
        node("Node", "emotionNode", "emotionNode", [pos(0, 12)]),
    ])


ROW_WIDTH = 132
ROW_HEIGHT = 17


def ranking_row():
    return node("RankingRow", "RankingRow", children=[
        scale9("background", "row-background.png", ROW_WIDTH, ROW_HEIGHT,
               at=(ROW_WIDTH / 2, 0)),
        scale9("backgroundSprite", "row-background-user.png", ROW_WIDTH, ROW_HEIGHT,
               "backgroundSprite", at=(ROW_WIDTH / 2, 0), extra=[visible(False)]),
        text("MultilingualLabel", "nameLabel", "nameLabel", at=(5, 0), font_size=11,
             anchor_at=(0, 0.5), text_key="player_name_me"),
        text("Text", "totalPointsLabel", "totalPointsLabel", at=(88, 0), font_size=11,
             string="0", color=(255, 230, 140)),
        text("Text", "changedPointsLabel", "changedPointsLabel", at=(116, 0), font_size=11,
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


def avatar_pair(at, with_money_at=None):
    """The avatar without chips and the one with them, at the same place."""
    return [
        node(None, "avatarSprite", "avatarSprite", [pos(*at)], file="game-scene/AvatarSprite"),
        node(None, "moneyAvatarSprite", "moneyAvatarSprite", [pos(*(with_money_at or at))],
             file="game-scene/AvatarSprite",
             custom=[{"name": "has_money", "type": "check", "value": True}]),
    ]


def points_label(at):
    # Named apart from its binding, so that clearing the labels keeps it.
    return text("PointsLabel", "pointsLabelTemplate", "pointsLabel", at=at, font_size=16,
                color=(255, 226, 96), string="+0", extra=[visible(False)])


# Where each computer seat puts its parts, relative to its anchor on the
# window's edge: the avatar, the face-down pile (the dealing target), the
# face-up hand once the seat is out, the finishing picture.
SEATS = {
    "BottomPlayer": dict(avatar=(-200, 64), pile=(-140, 45), hand=(10, 44), finish=(0, 96)),
    "RightPlayer": dict(avatar=(-38, 28), pile=(-92, 28), hand=(-100, -62), finish=(-100, -12)),
    "TopPlayer": dict(avatar=(-36, -40), pile=(24, -44), hand=(30, -96), finish=(-104, -50)),
    "LeftPlayer": dict(avatar=(38, 28), pile=(92, 28), hand=(100, -62), finish=(100, -12)),
}


def computer_seat(cls):
    place = SEATS[cls]
    ax, ay = place["avatar"]
    px, py = place["pile"]
    return node(cls, cls, children=[
        node("CardSpriteCollection", "cardSpriteCollection", "cardSpriteCollection",
             [anchor(0.5, 0.5), pos(*place["hand"]), scale(0.62)]),
        sprite("cardSprite", "card-back-0.png", "cardSprite", sheet=PACK0, at=(px, py),
               extra=[scale(0.6)]),
        sprite("counterBackground", "number-bg-classic.png", "counterBackground", sheet=PACK0,
               at=(px + 13, py - 17)),
        text("Text", "counterLabel", "counterLabel", at=(px + 13, py - 17), font_size=13,
             string="0"),
        sprite("handSprite", "pass-mark.png", "handSprite", at=(px, py), extra=[visible(False)]),
        *avatar_pair((ax, ay)),
        node(None, "finishingAnimation", "finishingAnimation", [pos(*place["finish"])],
             file="game-scene/FinishingAnimation"),
        points_label((ax, ay + 44)),
        node("Node", "emotionContainer", "emotionContainer", [pos(ax, ay + 10)]),
        text("Text", "infoLabel", "infoLabel", at=(px, py + 34), font_size=10, string="",
             outline=False),
    ])


def user_seat():
    def user_button(name, picture, x, selector):
        return button(name, picture, picture.replace("-vi.png", "-pressed-vi.png"), name,
                      at=(x, 118), selector=selector)
    return node("UserPlayer", "UserPlayer", children=[
        node("CardSpriteCollection", "cardSpriteCollection", "cardSpriteCollection",
             [anchor(0.5, 0.5), pos(10, 44)]),
        *avatar_pair((-200, 64)),
        sprite("handSprite", "pass-mark.png", "handSprite", at=(0, 60), extra=[visible(False)]),
        sprite("specialCombinationIndicator", "special-indicator.png",
               "specialCombinationIndicator", at=(-160, 92), extra=[visible(False)]),
        sprite("luckyStar", "lucky-star.png", "luckyStar", at=(-232, 92),
               extra=[visible(False), scale(0.7)]),
        user_button("passButton", "btn-pass-vi.png", 96, "onPassButtonPressed"),
        user_button("playButton", "btn-play-vi.png", 186, "onPlayButtonPressed"),
        points_label((-180, 100)),
        node("Node", "emotionContainer", "emotionContainer", [pos(-200, 76)]),
    ])


def icon_button(name, picture, at, selector, extra=()):
    return button(name, picture, picture.replace(".png", "-pressed.png"), name, at=at,
                  selector=selector, extra=list(extra))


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
    banners = node("Node", "banners", props=[pos(240, 214), *z(40)], children=[
        sprite("gameOverSprite", "banner-outofchips.png", "gameOverSprite",
               extra=[visible(False)]),
        sprite("dutmuSprite", "banner-dutmu.png", "dutmuSprite", at=(0, -36),
               extra=[visible(False)]),
        sprite("specialSprite", "TuQuy.png", "specialSprite", at=(0, -10),
               extra=[visible(False)]),
    ])
    return node("GameScene", "GameScene", props=[anchor(0, 0), pos(0, 0), size(480, 320)], children=[
        node("BackgroundSprite", "background", props=[anchor(0.5, 0.5), pos(240, 160)]),
        sprite("logoGame", "logo-game.png", "logoGame", at=(240, 178),
               extra=[prop("opacity", "byte", 46)]),
        node("Widget", "availableSpace", "availableSpace",
             [anchor(0.5, 0.5), pos(240, 178), size(300, 120)]),
        node("PlayCardContainer", "deck", "deck", [pos(240, 186), *z(5)]),
        node(None, "rankingBoard", "rankingBoard", [pos(342, 302)],
             file="game-scene/RankingBoard"),
        *seats,
        node(None, "userController", "userController", [*z(10)], file="game-scene/UserPlayer"),
        icon_button("buttonMenu", "btn-menu.png", (22, 298), "onButtonMenuPressed",
                    extra=z(30)),
        icon_button("bettingButton", "btn-betting.png", (62, 298), "onBettingButtonPressed"),
        text("Text", "bettingLabel", "bettingLabel", at=(84, 298), font_size=15,
             color=(255, 214, 90), string="", anchor_at=(0, 0.5)),
        button("luckyStarButton", "lucky-star.png", "lucky-star.png", "luckyStarButton",
               at=(452, 112), extra=[visible(False)]),
        icon_button("sortButton", "btn-sort.png", (452, 28), "onSortButtonPressed",
                    extra=[visible(False), *z(20)]),
        icon_button("fastPlayButton", "btn-fastplay.png", (452, 70), "onFastPlayButtonPressed",
                    extra=[visible(False), *z(20)]),
        wide_button("continueButton", "btn-green.png", "game_continue", (240, 140),
                    "onContinueButtonPressed"),
        wide_button("gameOverButton", "btn-red.png", "game_back_home", (240, 140),
                    "onGameOverButtonPressed"),
        banners,
        node(None, "controlPanel", "controlPanel", [pos(240, 160)], file="game-scene/ControlPanel"),
    ])


FILES = {
    "game-scene/AvatarSprite": avatar_sprite,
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
