#include "gui/core/GenericAiPack.hpp"

#include "gui/core/ControllerManager.hpp"
#include "gui/core/Scheduler.hpp"

#include <algorithm>

namespace engine::core::detail {

namespace {

// Never destroyed: the controller manager, a static as well, may destroy the
// last pack at exit after this list's own destructor would have run.
std::vector<GenericAiPackBase*>& livePacks() {
    static auto* const packs = new std::vector<GenericAiPackBase*>();
    return *packs;
}

Scheduler& scheduler() { return *ControllerManager::getInstance().getScheduler(); }

} // namespace

void GenericAiPackBase::schedule() {
    auto& packs = livePacks();
    if (packs.empty()) {
        scheduler().schedule(
            SchedulerKey,
            [](std::chrono::milliseconds) {
                // By index: a callback may add or remove a pack.
                auto& current = livePacks();
                for (std::size_t index = 0; index < current.size(); ++index) {
                    current[index]->updateComputation();
                }
            },
            std::chrono::milliseconds(0), Scheduler::Forever);
    }
    packs.push_back(this);
}

void GenericAiPackBase::unschedule() {
    auto& packs = livePacks();
    packs.erase(std::remove(packs.begin(), packs.end(), this), packs.end());
    if (packs.empty()) {
        scheduler().unschedule(SchedulerKey);
    }
}

} // namespace engine::core::detail
