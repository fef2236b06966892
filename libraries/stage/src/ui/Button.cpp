/*
 * A push button widget made of three pictures (normal, pressed, disabled) and a title label.
 * Loading a picture records its source and marks its renderer as pending; refreshRenderers() later
 * fits the marked renderers to the button's size. The show...State() methods choose which picture
 * is visible and scale the parts. The renderers must be set before pictures are loaded, since
 * loading into a null renderer changes nothing. Cloning starts from an empty button and replays
 * the source's settings through the ordinary setters.
 */
#include "stage/ui/Button.h"

#include "stage/actions/IntervalActions.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/SpriteFrameCache.h"

namespace stage::ui {

namespace {

// The pictures get the lower order so that the title lies over them.
constexpr int ImageZOrder = -2;
constexpr int TitleZOrder = -1;

// A zoom still running would go on overwriting the scale, so it is stopped before the value is
// set.
void setScaleNow(Node* node, float scale) {
    if (node) {
        node->stopActionByTag(Button::ZoomActionTag);
        node->setScale(scale);
    }
}

// The tag lets a new zoom find and replace the one under way, so a quick press and release does
// not leave two actions working on the same scale.
void zoomNode(Node* node, float scale) {
    if (!node) {
        return;
    }
    node->stopActionByTag(Button::ZoomActionTag);
    Action* zoom = ScaleTo::create(Button::ZoomDuration, scale);
    zoom->setTag(Button::ZoomActionTag);
    node->runAction(zoom);
}

void show(Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

} // namespace

Button* Button::create() {
    return stage::create<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureKind kind) {
    return stage::create<Button>(normal, pressed, disabled, kind);
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    setSizeFromContent(true);
    return true;
}

// The pictures come after init() because that turns on sizing from content, which lets the normal
// picture give the button its size as it loads.
bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, TextureKind kind) {
    if (!init()) {
        return false;
    }
    loadTextures(normal, pressed, disabled, kind);
    return true;
}

// --- parts ---

void Button::buildRenderers() {
    Scale9Sprite* normal = makeImageRenderer();
    Scale9Sprite* pressed = makeImageRenderer();
    Scale9Sprite* disabled = makeImageRenderer();
    Label* title = makeTitleLabel();
    for (Scale9Sprite* image : {normal, pressed, disabled}) {
        if (image) {
            addProtectedChild(image, ImageZOrder);
        }
    }
    if (title) {
        addProtectedChild(title, TitleZOrder);
    }
    // A part that could not be made is stored as null; the methods that use the parts test for
    // that.
    setRenderers(normal, pressed, disabled, title);
}

Scale9Sprite* Button::makeImageRenderer() {
    Scale9Sprite* image = Scale9Sprite::create();
    if (image) {
        // Simple drawing is the starting mode; setScale9Enabled() switches all three pictures to
        // sliced.
        image->setRenderingType(Scale9Sprite::RenderingType::Simple);
    }
    return image;
}

Label* Button::makeTitleLabel() {
    Label* title = Label::create();
    if (title) {
        title->setAnchorPoint(Vec2::anchorMiddle());
    }
    return title;
}

void Button::setRenderers(Scale9Sprite* normal, Scale9Sprite* pressed, Scale9Sprite* disabled,
                          Label* title) {
    normalRenderer_ = normal;
    pressedRenderer_ = pressed;
    disabledRenderer_ = disabled;
    titleLabel_ = title;
}

// --- pictures ---

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureKind kind) {
    loadNormalTexture(normal, kind);
    loadPressedTexture(pressed, kind);
    loadDisabledTexture(disabled, kind);
}

// Returns true only when the renderer took the picture. The callers record the source and set
// their flags on true alone, so a failed load keeps what they had recorded before. The current cap
// insets go along with each load, so a new picture is cut like the one it replaces.
bool Button::loadInto(Scale9Sprite* renderer, const std::string& name, TextureKind kind) {
    if (!renderer) {
        return false;
    }
    renderer->setCapInsets(capInsets_);
    if (kind == TextureKind::LocalFile) {
        return renderer->setTextureFile(name);
    }
    return renderer->updateWithSpriteFrame(
        SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets_);
}

// An empty name is ignored, so a button may be created without some of its pictures. The normal
// picture is the one that can size the button: in simple mode with sizing from content, a 120x40
// picture makes the button 120x40.
void Button::loadNormalTexture(const std::string& name, TextureKind kind) {
    if (name.empty() || !loadInto(normalRenderer_, name, kind)) {
        return;
    }
    normalSource_ = {name, kind};
    normalLoaded_ = true;
    normalAdaptPending_ = true;
    if (isSizeFromContent() && !scale9Enabled_) {
        setContentSize(getNormalTextureSize());
    }
}

// Leaves the button's size alone; this picture is fitted to that size later. pressedLoaded_ is
// what lets showPressedState() use it in place of the normal one.
void Button::loadPressedTexture(const std::string& name, TextureKind kind) {
    if (name.empty() || !loadInto(pressedRenderer_, name, kind)) {
        return;
    }
    pressedSource_ = {name, kind};
    pressedLoaded_ = true;
    pressedAdaptPending_ = true;
}

void Button::loadDisabledTexture(const std::string& name, TextureKind kind) {
    if (name.empty() || !loadInto(disabledRenderer_, name, kind)) {
        return;
    }
    disabledSource_ = {name, kind};
    disabledLoaded_ = true;
    disabledAdaptPending_ = true;
}

// Gives an empty size until a normal picture has been loaded.
Size Button::getNormalTextureSize() const {
    return normalLoaded_ && normalRenderer_ ? normalRenderer_->getOriginalSize() : Size();
}

// The flag is stored first because setSizeFromContent() reads it: when slicing is turned off, the
// button returns to its normal picture's size only if the flag is already false. This call also
// overrides an earlier choice made through setSizeFromContent().
void Button::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    const auto type =
        enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple;
    for (Scale9Sprite* image : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (image) {
            image->setRenderingType(type);
        }
    }
    setSizeFromContent(!enabled);
    // Marked here as well, because the drawing mode can change while the button's size stays the
    // same.
    normalAdaptPending_ = pressedAdaptPending_ = disabledAdaptPending_ = true;
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (Scale9Sprite* image : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (image) {
            image->setCapInsets(insets);
        }
    }
}

void Button::setSizeFromContent(bool fromContent) {
    Widget::setSizeFromContent(fromContent);
    if (fromContent && normalLoaded_ && !scale9Enabled_) {
        setContentSize(getNormalTextureSize());
    }
}

// Each flag is cleared once its renderer is fitted, so several changes of size or picture between
// two calls cost one adjustment per renderer.
void Button::refreshRenderers() {
    if (normalAdaptPending_) {
        adaptRenderer(normalRenderer_);
        normalAdaptPending_ = false;
    }
    if (pressedAdaptPending_) {
        adaptRenderer(pressedRenderer_);
        pressedAdaptPending_ = false;
    }
    if (disabledAdaptPending_) {
        adaptRenderer(disabledRenderer_);
        disabledAdaptPending_ = false;
    }
}

// Stretches the picture to the whole button and puts it at half the size: (60, 20) for a 120x40
// button.
void Button::adaptRenderer(Scale9Sprite* renderer) {
    if (!renderer) {
        return;
    }
    const Size size = getContentSize();
    renderer->setContentSize(size);
    renderer->setPosition({size.width / 2, size.height / 2});
}

// The title is moved at once, while the pictures are only marked and wait for refreshRenderers().
void Button::contentSizeChanged() {
    Widget::contentSizeChanged();
    normalAdaptPending_ = pressedAdaptPending_ = disabledAdaptPending_ = true;
    placeTitle();
}

void Button::placeTitle() {
    if (titleLabel_) {
        const Size size = getContentSize();
        titleLabel_->setPosition({size.width / 2, size.height / 2});
    }
}

// --- title ---

void Button::setTitleText(const std::string& text) {
    if (titleLabel_) {
        titleLabel_->setString(text);
    }
}

std::string Button::getTitleText() const {
    return titleLabel_ ? titleLabel_->getString() : std::string();
}

void Button::setTitleFontName(const std::string& fontName) {
    if (titleLabel_) {
        titleLabel_->setFontFile(fontName);
    }
}

std::string Button::getTitleFontName() const {
    return titleLabel_ ? titleLabel_->getFontFile() : std::string();
}

void Button::setTitleFontSize(float size) {
    if (titleLabel_) {
        titleLabel_->setFontSize(size);
    }
}

float Button::getTitleFontSize() const {
    return titleLabel_ ? titleLabel_->getFontSize() : 0;
}

// The title is always made opaque; getTitleColor() in turn leaves the alpha out.
void Button::setTitleColor(const Color3B& color) {
    if (titleLabel_) {
        titleLabel_->setTextColor(Color4B(color, 255));
    }
}

Color3B Button::getTitleColor() const {
    if (!titleLabel_) {
        return Color3B::white();
    }
    const Color4B color = titleLabel_->getTextColor();
    return {color.r, color.g, color.b};
}

// --- press states ---

void Button::showNormalState() {
    // The normal picture shows whether or not one was loaded. Without the press zoom the scale is
    // set directly, which also ends a zoom begun before pressedActionEnabled_ was turned off. The
    // resting scale is 1, so any other scale given to these parts is lost here.
    show(normalRenderer_, true);
    show(pressedRenderer_, false);
    show(disabledRenderer_, false);
    if (pressedActionEnabled_) {
        zoomTo(1);
    } else {
        for (Node* part : {static_cast<Node*>(normalRenderer_),
                           static_cast<Node*>(pressedRenderer_), static_cast<Node*>(titleLabel_)}) {
            setScaleNow(part, 1);
        }
    }
}

void Button::showPressedState() {
    // Without a pressed picture the normal one stays visible, so the button does not vanish while
    // held down.
    show(normalRenderer_, !pressedLoaded_);
    show(pressedRenderer_, pressedLoaded_);
    show(disabledRenderer_, false);
    if (pressedActionEnabled_) {
        // A zoomScale_ of 0.1 makes the parts grow to 1.1. The hidden picture is scaled too, so
        // both match when they are swapped.
        zoomTo(1 + zoomScale_);
    }
}

void Button::showDisabledState() {
    // Falls back to the normal picture in the same way when no disabled one is loaded. The zoom is
    // dropped without animation. The disabled renderer is left out of the reset because zoomTo()
    // does not scale it.
    show(normalRenderer_, !disabledLoaded_);
    show(pressedRenderer_, false);
    show(disabledRenderer_, disabledLoaded_);
    for (Node* part : {static_cast<Node*>(normalRenderer_), static_cast<Node*>(pressedRenderer_),
                       static_cast<Node*>(titleLabel_)}) {
        setScaleNow(part, 1);
    }
}

void Button::zoomTo(float scale) {
    zoomNode(normalRenderer_, scale);
    zoomNode(pressedRenderer_, scale);
    zoomNode(titleLabel_, scale);
}

// --- cloning ---

Widget* Button::makeCloneInstance() const {
    // Returns a button without pictures; copyClassProperties() fills in the rest.
    return Button::create();
}

// A source that is not a Button gives only its Widget properties. Insets and drawing mode come
// before the pictures, because loadInto() applies the insets and loadNormalTexture() checks the
// mode before it resizes the button.
void Button::copyClassProperties(const Widget* source) {
    Widget::copyClassProperties(source);
    const auto* button = dynamic_cast<const Button*>(source);
    if (!button) {
        return;
    }
    setCapInsets(button->capInsets_);
    setScale9Enabled(button->scale9Enabled_);
    // Pictures are loaded again by name and kind, so the clone uses its own renderers. A slot with
    // an empty name is skipped by its loader.
    loadNormalTexture(button->normalSource_.name, button->normalSource_.kind);
    loadPressedTexture(button->pressedSource_.name, button->pressedSource_.kind);
    loadDisabledTexture(button->disabledSource_.name, button->disabledSource_.kind);
    if (scale9Enabled_ || !isSizeFromContent()) {
        setContentSize(button->getContentSize());
    }
    setTitleText(button->getTitleText());
    setTitleFontName(button->getTitleFontName());
    setTitleFontSize(button->getTitleFontSize());
    setTitleColor(button->getTitleColor());
    if (titleLabel_ && button->titleLabel_) {
        titleLabel_->setAnchorPoint(button->titleLabel_->getAnchorPoint());
    }
    zoomScale_ = button->zoomScale_;
    pressedActionEnabled_ = button->pressedActionEnabled_;
}

} // namespace stage::ui
