/*
 * Handles the properties of a plain widget in three ways: listed check and labelled-integer names
 * go to the platform loader in widgetProperties_, "block" is served from the handler parked in
 * UiWidgetCallback, and what is left goes to NodeV3Loader. The resolver has to park its handler
 * before applyBlock runs.
 */
#include "UXUiWidgetLoader.h"

#include "UXAssert.h"
#include "UXLoaderNames.h"
#include "UXUiWidgetCallback.h"

#include "stage/scenefile/DefaultLoaders.h"

#include <utility>

namespace ux {

namespace {

bool isWidgetCheck(std::string_view name) {
    return detail::isOneOf(name, {"enabled", "bright", "highlighted", "ignoreContentAdaptWithSize",
                                  "touchEnabled", "swallowTouches", "propagateTouchEvents"});
}

} // namespace

UiWidgetLoader* UiWidgetLoader::loader() {
    return stage::create<UiWidgetLoader>();
}

bool UiWidgetLoader::init() {
    widgetProperties_ = stage::scenefile::WidgetLoader::create();
    return widgetProperties_ && NodeV3Loader::init();
}

stage::Node* UiWidgetLoader::createNode(stage::Node*, stage::scenefile::Reader&) {
    return stage::ui::Widget::create();
}

void UiWidgetLoader::applyCheck(stage::Node* node, const Property& property, bool value) {
    if (isWidgetCheck(property.name)) {
        widgetProperties_->applyCheck(node, property, value);
    } else {
        NodeV3Loader::applyCheck(node, property, value);
    }
}

void UiWidgetLoader::applyLabelledInteger(stage::Node* node, const Property& property, int value) {
    if (property.name == "sizeType" || property.name == "positionType") {
        widgetProperties_->applyLabelledInteger(node, property, value);
    } else {
        NodeV3Loader::applyLabelledInteger(node, property, value);
    }
}

void UiWidgetLoader::applyBlock(stage::Node* node, const Property& property,
                                const stage::scenefile::BlockData* block) {
    // The cast gives null for a node that is not a widget, so its "block" property takes the plain
    // node route.
    auto* widget = dynamic_cast<stage::ui::Widget*>(node);
    if (!widget || property.name != "block") {
        NodeV3Loader::applyBlock(node, property, block);
        return;
    }
    // Without block data the widget keeps its listeners, and the parked slots are not read.
    if (!block) {
        return;
    }
    detail::UiWidgetCallback& parked = detail::UiWidgetCallback::getInstance();
    // Taken by reference, so that the exchange below empties the slot itself and not a copy;
    // otherwise the next widget's "block" would attach this handler again.
    if (auto& touch = parked.getActiveTouchCallback()) {
        widget->setTouchListener(std::exchange(touch, nullptr));
    } else if (auto& click = parked.getActiveClickCallback()) {
        widget->setClickListener(std::exchange(click, nullptr));
    } else {
        // Reached when block data exists but nothing was parked, for instance when a resolver
        // answered without calling a setter.
        UX_ASSERT_MSG(false, "Unexpected value.");
    }
}

} // namespace ux
