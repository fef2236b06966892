#pragma once

#include "stage/math/Color.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {
class Label;
class Scale9Sprite;
} // namespace stage

namespace stage::ui {

// Where a button's picture comes from.
enum class TextureKind {
    LocalFile = 0,   // a picture file through the search paths
    SpriteFrame = 1, // a frame of a loaded sprite sheet
};

// A touch-enabled widget with a picture per press state (normal, pressed,
// disabled) and a title. Without scale-9 the button takes its normal
// picture's size; with it (or once given a size) the pictures stretch to the
// button, sliced when scale-9 is on. A button without a pressed picture
// shows its normal one when pressed, without a disabled one its normal one
// when disabled. With the pressed action on, pressing zooms the picture and
// the title by 1 + zoom scale over 0.05 s.
//
// Subclasses can replace the parts: override buildRenderers (or the two
// factories) and hand the parts over with setRenderers; the press-state hooks
// and refreshRenderers are virtual, and the loaded and pending-adaptation
// flags are theirs to read.
class Button : public Widget {
public:
    static constexpr float ZoomDuration = 0.05f;
    static constexpr int ZoomActionTag = 0x2b07;

    static Button* create();
    // The three names are files or frame names per `kind`; empty names load nothing.
    static Button* create(const std::string& normal, const std::string& pressed = {},
                          const std::string& disabled = {},
                          TextureKind kind = TextureKind::LocalFile);
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureKind kind);

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureKind kind = TextureKind::LocalFile);
    // A missing picture is logged and leaves that state without a picture.
    void loadNormalTexture(const std::string& name, TextureKind kind = TextureKind::LocalFile);
    void loadPressedTexture(const std::string& name, TextureKind kind = TextureKind::LocalFile);
    void loadDisabledTexture(const std::string& name, TextureKind kind = TextureKind::LocalFile);
    bool hasNormalTexture() const { return normalLoaded_; }
    bool hasPressedTexture() const { return pressedLoaded_; }
    bool hasDisabledTexture() const { return disabledLoaded_; }
    // The normal picture's own size in points (zero without one).
    Size getNormalTextureSize() const;

    // Scale-9 on: the pictures are sliced over the button's size, which no
    // longer follows the normal picture.
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    // The centre rectangle of every picture, in its pixels (empty: the middle third).
    void setCapInsets(const Rect& insets);
    void setSizeFromContent(bool fromContent) override;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    Label* getTitleLabel() const { return titleLabel_; }

    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }

    Scale9Sprite* getNormalRenderer() const { return normalRenderer_; }
    Scale9Sprite* getPressedRenderer() const { return pressedRenderer_; }
    Scale9Sprite* getDisabledRenderer() const { return disabledRenderer_; }

protected:
    Widget* makeCloneInstance() const override;
    void copyClassProperties(const Widget* source) override;

    // Makes the three pictures and the title as protected children of the
    // button; a subclass may put them elsewhere.
    void buildRenderers() override;
    virtual Scale9Sprite* makeImageRenderer();
    virtual Label* makeTitleLabel();
    // The parts the button works with, wherever they are attached.
    void setRenderers(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled,
                      Label* title);
    // Stretches every picture whose adaptation is pending to the button and
    // clears the flag.
    void refreshRenderers() override;
    void contentSizeChanged() override;

    void showNormalState() override;
    void showPressedState() override;
    void showDisabledState() override;

    bool normalLoaded_ = false;
    bool pressedLoaded_ = false;
    bool disabledLoaded_ = false;
    bool normalAdaptPending_ = false;
    bool pressedAdaptPending_ = false;
    bool disabledAdaptPending_ = false;

private:
    struct Source {
        std::string name;
        TextureKind kind = TextureKind::LocalFile;
    };

    bool loadInto(Scale9Sprite* renderer, const std::string& name, TextureKind kind);
    void adaptRenderer(Scale9Sprite* renderer);
    void placeTitle();
    void zoomTo(float scale);

    Scale9Sprite* normalRenderer_ = nullptr;
    Scale9Sprite* pressedRenderer_ = nullptr;
    Scale9Sprite* disabledRenderer_ = nullptr;
    Label* titleLabel_ = nullptr;
    Source normalSource_;
    Source pressedSource_;
    Source disabledSource_;
    Rect capInsets_;
    bool scale9Enabled_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

} // namespace stage::ui
