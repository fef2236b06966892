/*
 * Merges the promotions of a new answer into the running cycle and rotates that cycle. It keeps no
 * state: the home scene owns the queue.
 */
#include "interfaces/home-scene/PromotionQueue.h"

#include <algorithm>

namespace kartoval {

std::deque<int> mergePromotionQueue(const std::deque<int>& queued, AppVersion version) {
    std::deque<int> merged;
    for (int id : queued) {
        if (version.promotes.contains(id) &&
            std::find(merged.begin(), merged.end(), id) == merged.end()) {
            merged.push_back(id);
        }
    }
    for (auto& [id, promotion] : version.promotes) {
        // Readiness counts only for new ids. Queued {5, 2} with 1, 2 and 5 offered and 1 ready
        // gives {5, 2, 1}.
        if (promotion.iSReadyForShow() &&
            std::find(merged.begin(), merged.end(), id) == merged.end()) {
            merged.push_back(id);
        }
    }
    return merged;
}

int nextPromotion(std::deque<int>& queue) {
    if (queue.empty()) {
        return -1;
    }
    const int id = queue.front();
    queue.pop_front();
    queue.push_back(id);
    return id;
}

} // namespace kartoval
