/*
 * Shows the background picture whose index is stored in the app's data. onEnter reads the stored
 * index, and the data handler set up in init passes on later changes; both paths end in
 * updateSprite(index), which falls back to picture 0. Scaling to the window is separate and
 * happens in onNodeLoaded.
 */
#include "common/BackgroundSprite.h"

#include "UXData.h"
#include "UXDataTraits.h"
#include "components/DataIds.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <algorithm>

namespace kartoval {

BackgroundSprite* BackgroundSprite::create(stage::ResolutionPolicy resolutionPolicy) {
    return stage::create<BackgroundSprite>(resolutionPolicy);
}

bool BackgroundSprite::init(stage::ResolutionPolicy policy) {
    if (!Sprite::init()) {
        return false;
    }
    resolutionPolicy = policy;
    dataHandler = std::make_unique<ux::DataHandler>(ux::DataHandler::LowestPriority);
    // The callback captures this, so the handler must not outlive the sprite. It is also given the
    // data id, and other ids are ignored.
    dataHandler->setCallback([this](unsigned dataId, const std::string&, const std::string& value) {
        if (dataId != data::Background) {
            return;
        }
        // Text that does not parse as a number throws; catching it here shows picture 0 and leaves
        // the stored value as it is.
        try {
            updateSprite(ux::DataTraits<unsigned>::load(value));
        } catch (const std::exception&) {
            stage::log("BackgroundSprite: stored background \"%s\" is not a number; 0 is shown",
                       value.c_str());
            updateSprite(0);
        }
    });
    return true;
}

std::string BackgroundSprite::pictureName(unsigned index) {
    return "background-" + std::to_string(index) + ".jpg";
}

void BackgroundSprite::onEnter() {
    Sprite::onEnter();
    updateSprite();
}

void BackgroundSprite::onNodeLoaded(stage::Node*, stage::scenefile::NodeLoader*) {
    fitToWindow();
}

void BackgroundSprite::fitToWindow() {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    const stage::Size content = getContentSize();
    // Without a loaded picture the size is 0 and the divisions below would fail, so the scale is
    // left alone.
    if (content.width <= 0 || content.height <= 0) {
        return;
    }
    const float sx = window.width / content.width;
    const float sy = window.height / content.height;
    // For a 960 by 640 window and a 480 by 360 picture the factors are 2 and about 1.78. NoBorder
    // uses 2 for both, giving 960 by 720 with the extra height outside the window; other policies
    // stretch to exactly 960 by 640.
    if (resolutionPolicy == stage::ResolutionPolicy::NoBorder) {
        setScale(std::max(sx, sy));
    } else {
        setScaleX(sx);
        setScaleY(sy);
    }
}

void BackgroundSprite::updateSprite(unsigned index) {
    // Index 0 is not checked because it is the fallback itself. If background-3.jpg does not
    // exist, index 3 shows background-0.jpg.
    if (index != 0 && !stage::FileUtils::getInstance().isFileExist(pictureName(index))) {
        stage::log("BackgroundSprite: background %u names no picture; 0 is shown", index);
        index = 0;
    }
    setTexture(pictureName(index));
}

void BackgroundSprite::updateSprite() {
    updateSprite(ux::get<data::BackgroundInfo>());
}

} // namespace kartoval
