/*
 * Splits a button's scene-file properties by name between two handlers: the platform's
 * ButtonLoader for what belongs to a button, and UiWidgetLoader for the rest. init() creates the
 * platform loader and must succeed before any property is applied. Pictures also depend on a flag
 * kept per node: applyCheck sets it, and resolveSpriteFrame and applySpriteFrame read it, so the
 * flag has to arrive before the picture it governs.
 */
#include "UXUiButtonLoader.h"

#include "UXAssert.h"
#include "UXLoaderNames.h"

#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Button.h"

namespace ux {

namespace {

bool isImageFlag(std::string_view name) {
    return detail::isOneOf(name, {"normalSpriteFrameEnabled", "pressedSpriteFrameEnabled",
                                  "disabledSpriteFrameEnabled"});
}

bool isImage(std::string_view name) {
    return detail::isOneOf(name, {"normalSpriteFrame", "pressedSpriteFrame",
                                  "disabledSpriteFrame"});
}

} // namespace

UiButtonLoader* UiButtonLoader::loader() {
    return stage::create<UiButtonLoader>();
}

bool UiButtonLoader::init() {
    buttonProperties_ = stage::scenefile::ButtonLoader::create();
    // When the platform loader could not be created, the base init is not run and the whole init
    // fails, so the apply methods need no null check.
    return buttonProperties_ && UiWidgetLoader::init();
}

stage::Node* UiButtonLoader::createNode(stage::Node*, stage::scenefile::Reader&) {
    return stage::ui::Button::create();
}

void UiButtonLoader::applyCheck(stage::Node* node, const Property& property, bool value) {
    if (isImageFlag(property.name)) {
        // The three flag names share this one value, so the last one read decides: switching the
        // pressed picture off also holds back a normal picture that comes later. The platform
        // loader is still told which flag it was.
        imageEnabled_.of(node) = value;
        buttonProperties_->applyCheck(node, property, value);
    } else if (detail::isOneOf(property.name, {"pressedActionEnabled", "scale9Enabled"})) {
        buttonProperties_->applyCheck(node, property, value);
    } else {
        UiWidgetLoader::applyCheck(node, property, value);
    }
}

void UiButtonLoader::applyColor(stage::Node* node, const Property& property,
                                stage::Color3B value) {
    if (property.name == "titleColor") {
        buttonProperties_->applyColor(node, property, value);
    } else {
        UiWidgetLoader::applyColor(node, property, value);
    }
}

void UiButtonLoader::applyPoint(stage::Node* node, const Property& property, stage::Vec2 value) {
    if (property.name == "titleAnchorPoint") {
        buttonProperties_->applyPoint(node, property, value);
    } else {
        UiWidgetLoader::applyPoint(node, property, value);
    }
}

void UiButtonLoader::applyFloat(stage::Node* node, const Property& property, float value) {
    if (property.name == "zoomScale") {
        buttonProperties_->applyFloat(node, property, value);
    } else {
        UiWidgetLoader::applyFloat(node, property, value);
    }
}

void UiButtonLoader::applyScaledFloat(stage::Node* node, const Property& property, float value) {
    if (property.name == "titleFontSize") {
        buttonProperties_->applyScaledFloat(node, property, value);
    } else {
        UiWidgetLoader::applyScaledFloat(node, property, value);
    }
}

void UiButtonLoader::applyString(stage::Node* node, const Property& property,
                                 const std::string& value) {
    if (property.name == "titleText") {
        buttonProperties_->applyString(node, property, value);
    } else {
        UiWidgetLoader::applyString(node, property, value);
    }
}

void UiButtonLoader::applyFont(stage::Node* node, const Property& property,
                               const std::string& value) {
    if (property.name == "titleFontName") {
        buttonProperties_->applyFont(node, property, value);
    } else {
        UiWidgetLoader::applyFont(node, property, value);
    }
}

stage::SpriteFrame* UiButtonLoader::resolveSpriteFrame(
    stage::Node* node, const Property& property, const stage::scenefile::SpriteFrameName& name) {
    // Three outcomes: a name that is not a button picture goes to the base class and is expected
    // only while the flag is off, a button picture with the flag off gives null without a lookup,
    // and one with the flag on must carry a name.
    const bool enabled = imageEnabled_.of(node);
    if (!isImage(property.name)) {
        UX_ASSERT_MSG(!enabled, "Sprite frame is not loaded!");
        return UiWidgetLoader::resolveSpriteFrame(node, property, name);
    }
    if (!enabled) {
        return nullptr;
    }
    UX_ASSERT_MSG(!name.image.empty(), "Sprite frame name is empty!");
    return buttonProperties_->resolveSpriteFrame(node, property, name);
}

void UiButtonLoader::applySpriteFrame(stage::Node* node, const Property& property,
                                      stage::SpriteFrame* frame) {
    if (isImage(property.name)) {
        // With the flag off the picture is dropped here, not passed to the base class, so the null
        // from resolveSpriteFrame does not reach the platform loader.
        if (imageEnabled_.of(node)) {
            buttonProperties_->applySpriteFrame(node, property, frame);
        }
    } else {
        UiWidgetLoader::applySpriteFrame(node, property, frame);
    }
}

} // namespace ux
