/*
 * Builds dialogs that write down what happens to them, and a fixture that shows them on a running
 * scene. A dialog takes its name, journal, size and scaling policy in init; from then on each show
 * or hide notification adds a line to the journal and goes on to the base class. The fixture lends
 * its own journal to the dialogs it makes, so the entries of several dialogs form one ordered
 * list. Set up the scene before showing a dialog, and keep the journal alive as long as any
 * dialog.
 */
#pragma once

// Dialogs on a headless 480 x 320 window, stepped frame by frame on the
// virtual clock, with a journal of every notification in order.

#include "StageFixture.h"
#include "UXDialog.h"
#include "UXDialogManager.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scene/Scene.h"

#include <string>

namespace uxtest {

using ux::dialog::Dialog;
using ux::dialog::DialogManager;

// A dialog of a given content size and scaling policy that journals its
// notifications as "<name> <event>" and notes its destruction.
class JournalDialog : public Dialog {
public:
    static JournalDialog* create(std::string name, stagetest::Journal* journal,
                                 stage::Size content = {300, 200}, bool autoScale = true,
                                 float fixedRatio = 0) {
        return stage::create<JournalDialog>(std::move(name), journal, content, autoScale,
                                            fixedRatio);
    }
    // The arguments come here from stage::create. The name and journal are set first, since note()
    // uses both without a check.
    bool init(std::string name, stagetest::Journal* journal, stage::Size content, bool autoScale,
              float fixedRatio) {
        name_ = std::move(name);
        journal_ = journal;
        autoScale_ = autoScale;
        fixedRatio_ = fixedRatio;
        setContentSize(content);
        return Dialog::init();
    }
    ~JournalDialog() override {
        if (destroyed_) {
            *destroyed_ = true;
        }
    }

    void onDialogWillShow() override {
        // Noted before the base class is called, so this entry comes ahead of those made by
        // registered callbacks.
        note("will show");
        Dialog::onDialogWillShow();
    }
    void onDialogDidShow() override {
        note("did show");
        Dialog::onDialogDidShow();
    }
    void onDialogWillHide() override {
        note("will hide");
        Dialog::onDialogWillHide();
    }
    void onDialogDidHide() override {
        note("did hide");
        Dialog::onDialogDidHide();
    }

    // The flag is written from the destructor, so it must outlive the dialog.
    void noteDestructionIn(bool* destroyed) { destroyed_ = destroyed; }
    const std::string& name() const { return name_; }

protected:
    void note(const std::string& event) { journal_->add(name_ + " " + event); }

private:
    std::string name_;
    stagetest::Journal* journal_ = nullptr;
    bool* destroyed_ = nullptr;
};

class DialogTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        scene = runScene();
    }

    JournalDialog* dialog(const std::string& name, stage::Size content = {300, 200}) {
        return JournalDialog::create(name, &journal, content);
    }

    static DialogManager& manager() { return DialogManager::getInstance(); }
    // Looked up anew on each call, so after a change of scene it follows the current tree.
    static ux::dialog::DialogTree& tree() { return *manager().getCurrentTree(); }

    stage::Scene* scene = nullptr;
};

} // namespace uxtest
