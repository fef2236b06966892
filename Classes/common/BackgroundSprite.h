#pragma once

// The table background picture, "background-<n>.jpg" after the stored
// background choice (data id 0). It swaps the picture as soon as that value
// is written anywhere in the app, and fits itself to the window once its
// scene file has been read: with the no-border policy it covers the window
// without distortion, with any other policy it is stretched to it.

#include "UXDataHandler.h"
#include "stage/render/Sprite.h"
#include "stage/scene/Director.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/scenefile/OwnerHooks.h"

#include <memory>
#include <string>

namespace kartoval {

class BackgroundSprite : public stage::Sprite, public stage::scenefile::NodeLoadedListener {
public:
    using BaseLoader = stage::scenefile::SpriteLoader;

    static BackgroundSprite* create(stage::ResolutionPolicy resolutionPolicy);
    bool init(stage::ResolutionPolicy resolutionPolicy);

    static std::string pictureName(unsigned index);

    void onEnter() override;
    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    // Scales the picture to the window by the policy.
    void fitToWindow();

    // Shows the picture of the index; one that names no picture shows 0.
    void updateSprite(unsigned index);
    void updateSprite();

private:
    stage::ResolutionPolicy resolutionPolicy = stage::ResolutionPolicy::NoBorder;
    std::unique_ptr<ux::DataHandler> dataHandler;
};

} // namespace kartoval
