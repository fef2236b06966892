#pragma once

#include "stage/math/Color.h"
#include "stage/ui/Widget.h"

namespace stage {
class ColorLayer;
}

namespace stage::ui {

// A widget that holds others, with an optional solid background over its
// whole size. Its anchor point starts at the lower left.
class Layout : public Widget {
public:
    enum class BackgroundColorType { None, Solid };

    static Layout* create();
    bool init() override;

    void setBackgroundColorType(BackgroundColorType type);
    BackgroundColorType getBackgroundColorType() const { return backgroundType_; }
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    void setBackgroundColorOpacity(uint8_t opacity);
    uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }

protected:
    Widget* makeCloneInstance() const override;
    void copyClassProperties(const Widget* source) override;
    void contentSizeChanged() override;

private:
    void updateBackground();

    BackgroundColorType backgroundType_ = BackgroundColorType::None;
    Color3B backgroundColor_ = Color3B::white();
    uint8_t backgroundOpacity_ = 255;
    ColorLayer* background_ = nullptr;
};

} // namespace stage::ui
