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


FILES = {
    "game-scene/AvatarSprite": avatar_sprite,
    "game-scene/RankingRow": ranking_row,
    "game-scene/RankingBoard": ranking_board,
}


def main():
    for path, build in FILES.items():
        write(OUT, path, build())


if __name__ == "__main__":
    sys.exit(main())
