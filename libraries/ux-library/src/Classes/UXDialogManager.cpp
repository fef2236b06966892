/*
 * Routes each dialog request to the tree of the scene that is running at that moment, making the
 * tree on first use. A timer prunes the map and lets the remaining trees recover; `getTree` sets
 * it up again whenever it is missing. Without a running scene a push or pop is dropped and a query
 * answers null or 0.
 */
#include "UXDialogManager.h"

#include "UXDialog.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scheduler/Scheduler.h"

#include <vector>

namespace ux::dialog {
namespace {

constexpr const char* UpdateKey = "___update";

} // namespace

DialogManager& DialogManager::getInstance() {
    static DialogManager instance;
    return instance;
}

DialogManager::DialogManager() {
    scheduleUpdate();
}

DialogManager::~DialogManager() {
    // The timer's function holds a bare pointer to the manager, so it must not outlive it.
    stage::Director::getInstance().getScheduler().unschedule(this, UpdateKey);
}

void DialogManager::scheduleUpdate() {
    stage::Scheduler& scheduler = stage::Director::getInstance().getScheduler();
    if (!scheduler.isScheduled(this, UpdateKey)) {
        scheduler.schedule([this](float) { updateTree(); }, this, UpdateKey, 0);
    }
}

void DialogManager::updateTree() {
    // A count of 1 means that the map's own key is the last reference to the scene.
    std::erase_if(trees_, [](const auto& entry) { return entry.first->getReferenceCount() == 1; });
    // A recovery may open the next dialog, whose callbacks may ask for trees.
    std::vector<DialogTree*> trees;
    // The walk uses copied pointers because a new tree may enter the map meanwhile. The trees sit
    // behind `unique_ptr`, so their addresses do not change.
    for (const auto& [scene, tree] : trees_) {
        trees.push_back(tree.get());
    }
    for (DialogTree* tree : trees) {
        tree->recoverDetachedDialogs();
    }
}

DialogTree* DialogManager::getTree(stage::Scene* scene) {
    scheduleUpdate();
    if (!scene) {
        return nullptr;
    }
    auto found = trees_.find(stage::RefPtr<stage::Scene>(scene));
    if (found == trees_.end()) {
        found =
            trees_.emplace(stage::RefPtr<stage::Scene>(scene), std::make_unique<DialogTree>(scene))
                .first;
    }
    return found->second.get();
}

DialogTree* DialogManager::getCurrentTree() {
    DialogTree* tree = getTree(stage::Director::getInstance().getRunningScene());
    if (!tree) {
        stage::logAt(stage::LogLevel::Error, "dialog manager: no scene is running");
    }
    return tree;
}

void DialogManager::pushDialog(Dialog* dialog) {
    pushDialog(dialog, Dialog::TopLevel);
}

void DialogManager::pushDialog(Dialog* dialog, unsigned level) {
    if (DialogTree* tree = getCurrentTree()) {
        tree->pushDialog(dialog, level);
    }
}

void DialogManager::popDialog(Dialog* dialog) {
    // A dialog that is open in another scene is unknown to this tree, which then drops the pop.
    if (DialogTree* tree = getCurrentTree()) {
        tree->popDialog(dialog);
    }
}

void DialogManager::popDialog() {
    if (DialogTree* tree = getCurrentTree()) {
        tree->popDialog();
    }
}

Dialog* DialogManager::getDialog(unsigned level) {
    DialogTree* tree = getCurrentTree();
    // With dialogs open, level 0 or a level above the stack makes the tree throw
    // `std::out_of_range`.
    return tree ? tree->getDialog(level) : nullptr;
}

Dialog* DialogManager::getTopDialog() {
    DialogTree* tree = getCurrentTree();
    return tree ? tree->getTopDialog() : nullptr;
}

unsigned DialogManager::getTopDialogLevel() {
    DialogTree* tree = getCurrentTree();
    return tree ? tree->getLevel() : 0;
}

} // namespace ux::dialog
