/*
 * Sorts each property of a text widget by its name: names that belong to text go to the platform
 * loader held in textProperties_, and other names go to the UiWidgetLoader base. Each apply method
 * makes that choice for one value type, so a name is recognised only in the method of its type.
 * init has to succeed before the first property arrives, because the apply methods use
 * textProperties_ without a null check.
 */
#include "UXUiTextLoader.h"

#include "UXLoaderNames.h"

#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Text.h"

namespace ux {

UiTextLoader* UiTextLoader::loader() {
    return stage::create<UiTextLoader>();
}

bool UiTextLoader::init() {
    textProperties_ = stage::scenefile::TextLoader::create();
    // The check on textProperties_ comes first, so when the text loader could not be made the base
    // is not initialised and init reports false.
    return textProperties_ && UiWidgetLoader::init();
}

stage::Node* UiTextLoader::createNode(stage::Node*, stage::scenefile::Reader&) {
    // The text loader is only asked to apply properties; the node itself is made here, and neither
    // parent nor reader influences it.
    return stage::ui::Text::create();
}

void UiTextLoader::applyCheck(stage::Node* node, const Property& property, bool value) {
    // "shadowEnabled" is taken by the text loader, while "touchEnabled" is not listed here and
    // reaches the base, which has it in its own list.
    if (detail::isOneOf(property.name,
                        {"touchScaleChangeEnabled", "shadowEnabled", "outlineEnabled"})) {
        textProperties_->applyCheck(node, property, value);
    } else {
        UiWidgetLoader::applyCheck(node, property, value);
    }
}

void UiTextLoader::applyColor(stage::Node* node, const Property& property, stage::Color3B value) {
    if (detail::isOneOf(property.name, {"textColor", "shadowColor", "outlineColor"})) {
        textProperties_->applyColor(node, property, value);
    } else {
        UiWidgetLoader::applyColor(node, property, value);
    }
}

void UiTextLoader::applyByte(stage::Node* node, const Property& property, uint8_t value) {
    if (detail::isOneOf(property.name, {"shadowOpacity", "outlineOpacity"})) {
        textProperties_->applyByte(node, property, value);
    } else {
        UiWidgetLoader::applyByte(node, property, value);
    }
}

void UiTextLoader::applyInteger(stage::Node* node, const Property& property, int value) {
    // These two names apply the shadow and the outline, so they must reach the same
    // textProperties_ object that received the colours, opacities and offset before them.
    if (detail::isOneOf(property.name, {"shadowBlurRadius", "outlineSize"})) {
        textProperties_->applyInteger(node, property, value);
    } else {
        UiWidgetLoader::applyInteger(node, property, value);
    }
}

void UiTextLoader::applyLabelledInteger(stage::Node* node, const Property& property, int value) {
    // "sizeType" and "positionType" are labelled integers too, but they fall through to the base,
    // which handles them.
    if (detail::isOneOf(property.name, {"textHorizontalAlignment", "textVerticalAlignment"})) {
        textProperties_->applyLabelledInteger(node, property, value);
    } else {
        UiWidgetLoader::applyLabelledInteger(node, property, value);
    }
}

void UiTextLoader::applyPoint(stage::Node* node, const Property& property, stage::Vec2 value) {
    if (property.name == "shadowOffset") {
        textProperties_->applyPoint(node, property, value);
    } else {
        UiWidgetLoader::applyPoint(node, property, value);
    }
}

void UiTextLoader::applySize(stage::Node* node, const Property& property, stage::Size value) {
    if (property.name == "textAreaSize") {
        textProperties_->applySize(node, property, value);
    } else {
        UiWidgetLoader::applySize(node, property, value);
    }
}

void UiTextLoader::applyScaledFloat(stage::Node* node, const Property& property, float value) {
    if (property.name == "fontSize") {
        textProperties_->applyScaledFloat(node, property, value);
    } else {
        UiWidgetLoader::applyScaledFloat(node, property, value);
    }
}

void UiTextLoader::applyText(stage::Node* node, const Property& property,
                             const std::string& value) {
    if (property.name == "string") {
        textProperties_->applyText(node, property, value);
    } else {
        UiWidgetLoader::applyText(node, property, value);
    }
}

void UiTextLoader::applyFont(stage::Node* node, const Property& property,
                             const std::string& value) {
    if (property.name == "fontName") {
        textProperties_->applyFont(node, property, value);
    } else {
        UiWidgetLoader::applyFont(node, property, value);
    }
}

} // namespace ux
