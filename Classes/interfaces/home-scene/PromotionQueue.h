#pragma once

// The order in which the home scene's promotion button cycles through the
// remote promotions. A new answer keeps the ids already queued, in their
// order, while their promotion is still offered (an id the answer dropped
// leaves the queue), then adds, in ascending id order, every promotion whose
// pictures are all in the cache and that is not queued yet.

#include "config/AppEvent.h"

#include <deque>

namespace kartoval {

std::deque<int> mergePromotionQueue(const std::deque<int>& queued, AppVersion version);
// The id at the front, moved to the back; -1 for an empty queue.
int nextPromotion(std::deque<int>& queue);

} // namespace kartoval
