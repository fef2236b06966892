#pragma once

// A one-line command console for developers: a bar 50 points high and as
// wide as the window, translucent black, with an edit box; it can be dragged
// anywhere. A confirmed line is split at blanks, its words upper-cased
// (ASCII letters only), and offered to the command pools in the order they
// were added until one accepts; the line is then cleared. The console and
// its edit box carry dialog components, so open dialogs never pause them.
// Its owner places it and sets its z-order.

#include "UXCommandPool.h"
#include "stage/ui/EditBox.h"
#include "stage/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace ux {

class Console;

namespace detail {

class ConsoleDelegate : public stage::ui::EditBoxDelegate {
public:
    explicit ConsoleDelegate(Console* console) : console_(console) {}
    void onEditingBegan(stage::ui::EditBox*) override {}
    void onEditingEnded(stage::ui::EditBox*) override {}
    void onTextChanged(stage::ui::EditBox*, const std::string&) override {}
    void onReturn(stage::ui::EditBox* editBox) override;

private:
    Console* console_;
};

// The line's words, split at runs of white space and upper-cased.
std::vector<std::string> splitCommandLine(const std::string& line);

} // namespace detail

class Console : public stage::ui::Widget {
public:
    static constexpr float Height = 50;

    static Console* create();
    bool init() override;

    Console* addCommandPool(std::unique_ptr<detail::CommandPoolBase> pool);
    // Offers the line to the pools; true when a command ran.
    bool processLine(const std::string& line);

    stage::ui::EditBox* getEditBox() const { return editBox_; }

    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;

private:
    std::vector<std::unique_ptr<detail::CommandPoolBase>> commandPools_;
    stage::ui::EditBox* editBox_ = nullptr;
    std::unique_ptr<detail::ConsoleDelegate> delegate_;
};

} // namespace ux
