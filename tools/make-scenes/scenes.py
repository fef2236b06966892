"""Small builders for scene files: each returns the JSON value of a node or
a property, so a file reads as its tree. See docs/scene-files.md."""

import json
import os

PACK0 = "pack-0.plist"
PACK1 = "pack-1.plist"
FONT = "MyriadPro-BoldCond.ttf"


def node(cls, name=None, member=None, props=(), children=(), custom=(), file=None,
         member_of=None):
    value = {"file": file} if file else {"class": cls}
    if name:
        value["name"] = name
    if member:
        value["member"] = member
    if member_of:
        value["memberOf"] = member_of
    if props:
        value["properties"] = [p for p in props if p]
    if custom:
        value["custom"] = list(custom)
    if children:
        value["children"] = [c for c in children if c]
    return value


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


def pos(x, y):
    return prop("position", "position", [x, y])


def anchor(x, y):
    return prop("anchorPoint", "point", [x, y])


def size(w, h):
    return prop("contentSize", "size", [w, h])


def visible(flag):
    return prop("visible", "check", flag)


def scale(s):
    return prop("scale", "point", [s, s])


def frame(name, sheet=PACK1, key="spriteFrame"):
    return prop(key, "spriteFrame", {"sheet": sheet, "frame": name})


def block(selector):
    return prop("block", "block", {"selector": selector})


def z(order):
    return [prop("localZOrderOverridden", "check", True), prop("localZOrder", "integer", order)]


def key(text_key):
    return {"name": "multilingual_key", "type": "text", "value": text_key}


def sprite(name, picture, member=None, sheet=PACK1, at=(0, 0), extra=()):
    return node("Sprite", name, member, [anchor(0.5, 0.5), pos(*at), frame(picture, sheet),
                                         *extra])


def scale9(name, picture, w, h, member=None, at=(0, 0), extra=()):
    return node("Scale9Sprite", name, member,
                [anchor(0.5, 0.5), pos(*at), frame(picture),
                 prop("renderingType", "labelledInteger", 1), size(w, h), *extra])


def text(cls, name, member=None, at=(0, 0), font_size=14, color=(255, 255, 255), string=None,
         text_key=None, anchor_at=(0.5, 0.5), outline=True, extra=()):
    props = [anchor(*anchor_at), pos(*at), prop("fontName", "font", FONT),
             prop("fontSize", "scaledFloat", font_size), prop("textColor", "color", list(color))]
    if string is not None:
        props.append(prop("string", "text", string))
    if outline:
        props += [prop("outlineEnabled", "check", True),
                  prop("outlineColor", "color", [20, 20, 20]),
                  prop("outlineOpacity", "byte", 200), prop("outlineSize", "integer", 1)]
    return node(cls, name, member, [*props, *extra], custom=[key(text_key)] if text_key else ())


def button(name, picture, pressed, member=None, at=(0, 0), selector=None, extra=()):
    props = [anchor(0.5, 0.5), pos(*at),
             prop("normalSpriteFrameEnabled", "check", True), frame(picture, key="normalSpriteFrame"),
             prop("pressedSpriteFrameEnabled", "check", True),
             frame(pressed, key="pressedSpriteFrame"), *extra]
    if selector:
        props.append(block(selector))
    return node("ButtonEx", name, member, props)


def write(root_folder, path, root, timelines=None):
    value = {"version": 1, "root": root}
    if timelines:
        value["timelines"] = timelines
    target = os.path.join(root_folder, path + ".json")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as out:
        json.dump(value, out, indent=2, ensure_ascii=False)
        out.write("\n")
