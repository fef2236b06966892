#!/usr/bin/env python3
"""Writes the developer tools' scene files into resources/Resources-gen/scenes/:
the control panel's developer buttons (game-scene/ControlPanel.json, which the
game scene includes), and in debug-scene/ the state editor: a seat's panel (PlayerInfo.json: its cards and two buttons) and
the dialog (EditorDialog.json): four seat panels (seat 2 at the top, then 3,
1 and 0) and the free pool under them, in a dialog frame over the 480 x 320
design window. The cards are drawn at 0.6 of their size so that 13 of them
and the pool's 52 fit. Two runs write the same bytes."""

import os
import sys

from scenes import anchor, button, node, pos, prop, scale, scale9, size, text, write

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "Resources-gen", "scenes")

# The engine's own texts and button titles name the shipped font itself (the
# alias map serves only the multilingual widgets).
FONT_FILE = "RobotoCondensed-Bold.ttf"
WIDTH, HEIGHT = 480, 320
CARD_SCALE = 0.6
# The panels' rows from the top; the seats sit as at the table.
ROWS = {2: 246, 3: 198, 1: 150, 0: 102}
POOL_Y = 46
SEAT_NAMES = {0: "Seat 0 (user)", 1: "Seat 1 (right)", 2: "Seat 2 (top)", 3: "Seat 3 (left)"}


def titled_button(name, picture, title, selector, at, member=None, width=74):
    return button(name, picture, picture.replace(".png", "-pressed.png"), member, at, selector,
                  extra=[prop("scale9Enabled", "check", True), size(width, 24),
                         prop("titleText", "string", title),
                         prop("titleFontName", "font", FONT_FILE),
                         prop("titleFontSize", "scaledFloat", 13),
                         prop("titleColor", "color", [255, 255, 255])])


def player_info():
    """A row across the dialog, its origin at the row's left end and middle."""
    return node("PlayerInfo", "PlayerInfo", children=[
        scale9("row", "panel-inner.png", 456, 46, at=(WIDTH / 2, 0)),
        node("CardSpriteCollection", "cards", "cardSpriteCollection",
             [anchor(0.5, 0.5), pos(214, 0), scale(CARD_SCALE)]),
        titled_button("removeButton", "btn-grey.png", "To pool", "onRemoveButtonPressed",
                      (364, 0), "removeButton"),
        titled_button("addButton", "btn-green.png", "Gather", "onAddButtonPressed",
                      (436, 0), "addButton", width=66),
    ])


def label(name, at, string, font_size, anchor_at=(0.5, 0.5)):
    value = text("Text", name, at=at, font_size=font_size, anchor_at=anchor_at, string=string)
    for each in value["properties"]:
        if each["name"] == "fontName":
            each["value"] = FONT_FILE
    return value


def seat_panel(seat):
    return [node(None, f"playerInfo{seat}", f"playerInfo{seat}", [pos(0, ROWS[seat])],
                 file="debug-scene/PlayerInfo"),
            label(f"seat{seat}Label", (20, ROWS[seat]), SEAT_NAMES[seat], 13, (0, 0.5))]


# The developer panel's column at the right edge of the table, in points from
# the control panel's place (the middle of the window).
PANEL_X = 204
SUBPANEL_X = 128


def developer_button(name, title, selector, y, x=PANEL_X):
    return titled_button(name, "btn-grey.png", title, selector, (x, y), name, width=70)


def control_panel():
    """The control panel's developer buttons: the main column (panel) and,
    beside it, the speeds and the emotion test (subpanel), which the display
    button shows and hides. Both start hidden."""
    main = [("bindButton", "Unbind", "onBindButtonPressed"),
            ("editButton", "Edit", "onEditButtonPressed"),
            ("debugButton", "Enable debug", "onDebugButtonPressed"),
            ("controlButton", "Pause", "onControlButtonPressed"),
            ("undoButton", "Undo", "onUndoButtonPressed"),
            ("redoButton", "Redo", "onRedoButtonPressed"),
            ("stepButton", "Step", "onStepButtonPressed"),
            ("displayButton", "Show", "onDisplayButtonPressed")]
    speeds = [(f"speed{i}Button", f"Speed x{m}", f"onSpeed{i}ButtonPressed")
              for i, m in enumerate(["0.025", "0.25", "0.5", "1"])]
    sub = [*speeds, ("emoButton", "Angry", "onEmoButtonPressed")]
    top = 120
    subpanel = node("Node", "subpanel", "subpanel", children=[
        developer_button(name, title, selector, top - 26 * i, SUBPANEL_X)
        for i, (name, title, selector) in enumerate(sub)])
    panel = node("Node", "panel", "panel", children=[
        *[developer_button(name, title, selector, top - 26 * i)
          for i, (name, title, selector) in enumerate(main)],
        subpanel])
    return node("ControlPanel", "ControlPanel", children=[panel])


def editor_dialog():
    return node("EditorDialog", "EditorDialog",
                props=[anchor(0.5, 0.5), size(WIDTH, HEIGHT)], children=[
                    scale9("frame", "dialog-frame.png", WIDTH - 6, HEIGHT - 4,
                           at=(WIDTH / 2, HEIGHT / 2)),
                    label("title", (WIDTH / 2, 290),
                          "State editor: moves stay here, the game is not changed", 15),
                    button("settingButton", "btn-settings.png", "btn-settings-pressed.png",
                           at=(30, 288), selector="onSettingButtonPressed",
                           extra=[scale(0.6)]),
                    button("backButton", "btn-close.png", "btn-close-pressed.png",
                           at=(WIDTH - 28, 288), selector="onBackButtonPressed"),
                    *[part for seat in (2, 3, 1, 0) for part in seat_panel(seat)],
                    scale9("poolRow", "panel-inner.png", 456, 64, at=(WIDTH / 2, POOL_Y)),
                    label("poolLabel", (20, POOL_Y + 24), "Free pool", 12, (0, 0.5)),
                    node("CardSpriteCollection", "freeCollection", "freeCollection",
                         [anchor(0.5, 0.5), pos(WIDTH / 2, POOL_Y - 4), scale(CARD_SCALE)]),
                ])


FILES = {
    "game-scene/ControlPanel": control_panel,
    "debug-scene/PlayerInfo": player_info,
    "debug-scene/EditorDialog": editor_dialog,
}


def main():
    for path, build in FILES.items():
        write(OUT, path, build())


if __name__ == "__main__":
    sys.exit(main())
