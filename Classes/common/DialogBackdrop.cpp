/*
 * Hooks a step into a dialog's will-show callbacks that puts one dark layer behind its content and
 * centres it in the window.
 */
#include "common/DialogBackdrop.h"

#include "stage/render/ColorLayer.h"
#include "stage/scene/Director.h"

namespace kartoval {

void DialogBackdrop::prepare(ux::dialog::Dialog* dialog) {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    stage::Node* container = dialog->getContainer();
    // The name is the only mark that the layer was added, so a second show finds it and adds none.
    if (container && !container->getChildByName(LayerName)) {
        stage::ColorLayer* layer =
            stage::ColorLayer::create({0, 0, 0, LayerOpacity}, window.width, window.height);
        if (layer) {
            layer->setName(LayerName);
            container->addChild(layer, LayerZOrder);
        }
    }
    dialog->setPosition({window.width / 2, window.height / 2});
}

void DialogBackdrop::attachTo(ux::dialog::Dialog* dialog) {
    dialog->addDialogWillShowCallback(&DialogBackdrop::prepare, 0);
}

} // namespace kartoval
