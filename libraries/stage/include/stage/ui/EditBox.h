#pragma once

#include "stage/math/Color.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {
class Label;
class Scale9Sprite;
} // namespace stage

namespace stage::ui {

class EditBox;

// How typed text is taken. The values are the ones callers pass.
enum class EditBoxInputMode {
    Any = 0,        // line breaks allowed
    SingleLine = 6, // line breaks dropped
};

enum class EditBoxInputFlag {
    Sensitive = 1,                // as typed
    InitialCapsAllCharacters = 4, // every letter upper case
};

// The label of the keyboard's return key on phones.
enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2 };

// Told what happens to an edit box's text.
class EditBoxDelegate {
public:
    enum class EndAction { Unknown, Return };

    virtual ~EditBoxDelegate() = default;
    virtual void onEditingBegan(EditBox* /*editBox*/) {}
    virtual void onEditingEnded(EditBox* /*editBox*/) {}
    virtual void onTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}
    // The user confirmed the text (the return key).
    virtual void onReturn(EditBox* editBox) = 0;
    // After onEditingEnded, with what ended the editing.
    virtual void onEditingEndedWithAction(EditBox* /*editBox*/, EndAction /*action*/) {}
};

// A one-line (or multi-line) text field over a background picture. A tap
// (its default touch-event listener) starts editing; the typed text shows in
// the field, transformed by the input flag and mode; the return key hands it
// to the delegate's onReturn and ends editing. While SDL's video is up (the
// desktop window) the keyboard types through SDL's text input; otherwise
// (tests, tools) code types with insertText, deleteBackward and submit.
class EditBox : public Widget {
public:
    // `background` may be null; it is stretched over `size`.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool init() override;
    bool init(const Size& size, Scale9Sprite* background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    void setFontColor(const Color4B& color);
    void setInputMode(EditBoxInputMode mode) { inputMode_ = mode; }
    EditBoxInputMode getInputMode() const { return inputMode_; }
    void setInputFlag(EditBoxInputFlag flag);
    EditBoxInputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    // Not owned; null for none.
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    // The listener that starts editing at the end of a tap, installed at
    // creation; a caller that replaced it can put it back.
    void restoreTapToEdit();

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return editing_; }

    // What the text input source calls (tests too): typed text (UTF-8),
    // the backspace key, the return key.
    void insertText(const std::string& typed);
    void deleteBackward();
    void submit();

    Label* getLabel() const { return label_; }
    Scale9Sprite* getBackground() const { return background_; }

    void onExit() override;

protected:
    void contentSizeChanged() override;

private:
    void textChanged();
    std::string transformed(const std::string& typed) const;
    void endEditing(EditBoxDelegate::EndAction action);

    Scale9Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    std::string text_;
    EditBoxInputMode inputMode_ = EditBoxInputMode::Any;
    EditBoxInputFlag inputFlag_ = EditBoxInputFlag::Sensitive;
    KeyboardReturnType returnType_ = KeyboardReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

} // namespace stage::ui
