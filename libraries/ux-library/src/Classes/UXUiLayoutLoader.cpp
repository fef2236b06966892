/*
 * Creates layouts and sends their two background properties to the platform's LayoutLoader, while
 * other names go on to UiWidgetLoader. init() has to succeed first, since it creates the loader
 * that applyColor and applyByte call unchecked.
 */
#include "UXUiLayoutLoader.h"

#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Layout.h"

namespace ux {

UiLayoutLoader* UiLayoutLoader::loader() {
    return stage::create<UiLayoutLoader>();
}

bool UiLayoutLoader::init() {
    layoutProperties_ = stage::scenefile::LayoutLoader::create();
    return layoutProperties_ && UiWidgetLoader::init();
}

stage::Node* UiLayoutLoader::createNode(stage::Node*, stage::scenefile::Reader&) {
    stage::ui::Layout* layout = stage::ui::Layout::create();
    if (layout) {
        // Set at creation because the properties handled here carry only a colour and an opacity,
        // not the type. A failed create is returned as null.
        layout->setBackgroundColorType(stage::ui::Layout::BackgroundColorType::Solid);
    }
    return layout;
}

void UiLayoutLoader::applyColor(stage::Node* node, const Property& property,
                                stage::Color3B value) {
    if (property.name == "backgroundColor") {
        layoutProperties_->applyColor(node, property, value);
    } else {
        UiWidgetLoader::applyColor(node, property, value);
    }
}

void UiLayoutLoader::applyByte(stage::Node* node, const Property& property, uint8_t value) {
    if (property.name == "backgroundColorOpacity") {
        layoutProperties_->applyByte(node, property, value);
    } else {
        UiWidgetLoader::applyByte(node, property, value);
    }
}

} // namespace ux
