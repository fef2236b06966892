/*
 * A text field widget fed by SDL's text input. A tap or openKeyboard() starts editing and makes
 * the box the single receiver of typed text, which passes through transformed() into setText() and
 * on to the delegate. Return, closeKeyboard() or onExit() ends it. editing_ guards both ends, so a
 * repeated start or stop does nothing.
 */
#include "stage/ui/EditBox.h"

#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"

#include <SDL.h>
#include <algorithm>

namespace stage::ui {

namespace {

constexpr float TextPadding = 6;

// SDL's text input, when SDL's video is up; nothing otherwise. Events reach
// it through an event watch while SDL pumps its queue on the main thread.
class TextInput {
public:
    static TextInput& shared() {
        static TextInput input;
        return input;
    }
    ~TextInput() { stop(); }

    // Detaches the previous receiver first, so one event watch is installed at a time. Without SDL
    // video active_ stays null, and the matching end() then has nothing to undo.
    void begin(EditBox* editBox) {
        stop();
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            return;
        }
        active_ = editBox;
        SDL_AddEventWatch(&TextInput::watch, this);
        SDL_StartTextInput();
    }

    // Only the current receiver can stop the input; a box that has already been replaced does not
    // cut off its successor.
    void end(EditBox* editBox) {
        if (editBox == active_) {
            stop();
        }
    }

private:
    void stop() {
        if (active_) {
            active_ = nullptr;
            SDL_StopTextInput();
            // SDL removes a watch only when given the same function and user data as when it was
            // added.
            SDL_DelEventWatch(&TextInput::watch, this);
        }
    }

    static int watch(void* self, SDL_Event* event) {
        EditBox* editBox = static_cast<TextInput*>(self)->active_;
        if (!editBox) {
            return 0;
        }
        if (event->type == SDL_TEXTINPUT) {
            editBox->insertText(event->text.text);
        } else if (event->type == SDL_KEYDOWN) {
            // Backspace and Return arrive as key presses, not as text, so they are handled apart
            // from SDL_TEXTINPUT.
            const SDL_Keycode key = event->key.keysym.sym;
            if (key == SDLK_BACKSPACE) {
                editBox->deleteBackward();
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                editBox->submit();
            }
        }
        // SDL ignores the result of an event watch, so the event still reaches the queue.
        return 0;
    }

    EditBox* active_ = nullptr;
};

// Starts editing at the end of a tap on the box.
void tapToEdit(Ref* sender, TouchEventType type) {
    if (type == TouchEventType::Ended) {
        if (auto* editBox = dynamic_cast<EditBox*>(sender)) {
            editBox->openKeyboard();
        }
    }
}

} // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return stage::create<EditBox>(size, background);
}

bool EditBox::init() {
    return init(Size(), nullptr);
}

bool EditBox::init(const Size& size, Scale9Sprite* background) {
    if (!Widget::init()) {
        return false;
    }
    background_ = background;
    if (background_) {
        addProtectedChild(background_, -2);
    }
    label_ = Label::create();
    if (!label_) {
        return false;
    }
    label_->setAnchorPoint({0, 0.5f});
    label_->setVerticalAlignment(VerticalAlignment::Center);
    addProtectedChild(label_, -1);
    setTouchEnabled(true);
    restoreTapToEdit();
    setContentSize(size);
    // Called directly so that the background and label are placed even if the size given equals
    // the one the box already had.
    contentSizeChanged();
    return true;
}

EditBox::~EditBox() {
    // Clears the pointer held by TextInput before the box is gone. endEditing() is no substitute
    // here: it would take a new reference to an object already being destroyed and call the
    // delegate.
    if (editing_) {
        TextInput::shared().end(this);
    }
}

void EditBox::restoreTapToEdit() {
    setTouchListener(&tapToEdit);
}

void EditBox::contentSizeChanged() {
    Widget::contentSizeChanged();
    const Size size = getContentSize();
    // The parts are tested because a size change can come before init() has created them.
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition({size.width / 2, size.height / 2});
    }
    if (label_) {
        label_->setPosition({TextPadding, size.height / 2});
    }
}

// Stores the text as given: it is not passed through transformed(), and the delegate is not told.
void EditBox::setText(const std::string& text) {
    text_ = text;
    if (label_) {
        label_->setString(text_);
    }
}

void EditBox::setFontName(const std::string& fontName) {
    if (label_) {
        label_->setFontFile(fontName);
    }
}

void EditBox::setFontSize(float size) {
    if (label_) {
        label_->setFontSize(size);
    }
}

void EditBox::setFontColor(const Color4B& color) {
    if (label_) {
        label_->setTextColor(color);
    }
}

// Applies the new flag to the text already there, so "abc" becomes "ABC" under
// InitialCapsAllCharacters. Choosing another flag later does not bring the lower case back.
void EditBox::setInputFlag(EditBoxInputFlag flag) {
    inputFlag_ = flag;
    setText(transformed(text_));
}

void EditBox::openKeyboard() {
    if (editing_) {
        return;
    }
    // The delegate may release the box during the call.
    const RefPtr<EditBox> keep(this);
    editing_ = true;
    TextInput::shared().begin(this);
    if (delegate_) {
        delegate_->onEditingBegan(this);
    }
}

void EditBox::closeKeyboard() {
    endEditing(EditBoxDelegate::EndAction::Unknown);
}

void EditBox::endEditing(EditBoxDelegate::EndAction action) {
    if (!editing_) {
        return;
    }
    const RefPtr<EditBox> keep(this);
    // Cleared before the delegate is called, so a closeKeyboard() from inside it returns at once
    // and the end is reported once.
    editing_ = false;
    TextInput::shared().end(this);
    if (delegate_) {
        delegate_->onEditingEnded(this);
        delegate_->onEditingEndedWithAction(this, action);
    }
}

std::string EditBox::transformed(const std::string& typed) const {
    std::string text = typed;
    if (inputMode_ == EditBoxInputMode::SingleLine) {
        std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    }
    if (inputFlag_ == EditBoxInputFlag::InitialCapsAllCharacters) {
        // ASCII letters only: the bytes of other UTF-8 characters stay as they are.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    }
    return text;
}

void EditBox::insertText(const std::string& typed) {
    // Only the new piece is transformed. If nothing is left of it, such as a lone line break in
    // single-line mode, the text stays as it was and the delegate hears nothing.
    const std::string text = transformed(typed);
    if (text.empty()) {
        return;
    }
    setText(text_ + text);
    textChanged();
}

// Removes one whole UTF-8 character. In "aé", bytes 61 C3 A9, the loop steps back over A9 to end
// 2, and substr(0, 1) leaves "a". The end > 0 test covers text made of continuation bytes alone,
// which becomes empty.
void EditBox::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    // Drop the continuation bytes of the last UTF-8 character, then its lead byte.
    size_t end = text_.size();
    while (end > 0 && (static_cast<unsigned char>(text_[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    setText(text_.substr(0, end > 0 ? end - 1 : 0));
    textChanged();
}

void EditBox::submit() {
    const RefPtr<EditBox> keep(this);
    if (delegate_) {
        // The delegate hears of the Return key while the box is still editing. If it closes the
        // keyboard here, the end is reported as Unknown and the endEditing() below does nothing.
        delegate_->onReturn(this);
    }
    endEditing(EditBoxDelegate::EndAction::Return);
}

void EditBox::textChanged() {
    if (delegate_) {
        const RefPtr<EditBox> keep(this);
        delegate_->onTextChanged(this, text_);
    }
}

void EditBox::onExit() {
    // Ends editing before the widget leaves, so a box that has left no longer receives typing. It
    // has no effect when the box is not being edited.
    closeKeyboard();
    Widget::onExit();
}

} // namespace stage::ui
