// The promotion button's queue: it cycles, keeps its order across answers,
// drops what an answer no longer offers, and takes a promotion only once all
// its pictures are cached.

#include "interfaces/home-scene/PromotionQueue.h"

#include <gtest/gtest.h>

namespace {

using kartoval::AppEvent;
using kartoval::AppVersion;

// Promotions without pictures count as cached; one with a picture URL whose
// cache file does not exist does not.
AppVersion offering(std::initializer_list<int> ready, std::initializer_list<int> waiting = {}) {
    AppVersion version;
    for (int id : ready) {
        version.promotes[id].id = id;
    }
    for (int id : waiting) {
        version.promotes[id].id = id;
        version.promotes[id].images["https://example.invalid/never-cached.png"] = false;
    }
    return version;
}

TEST(PromotionQueue, CyclesThroughTheQueue) {
    std::deque<int> queue = kartoval::mergePromotionQueue({}, offering({5, 3}));
    EXPECT_EQ(queue, (std::deque<int>{3, 5}));
    EXPECT_EQ(kartoval::nextPromotion(queue), 3);
    EXPECT_EQ(kartoval::nextPromotion(queue), 5);
    EXPECT_EQ(kartoval::nextPromotion(queue), 3);
    std::deque<int> empty;
    EXPECT_EQ(kartoval::nextPromotion(empty), -1);
}

TEST(PromotionQueue, AnswersKeepTheOrderAddNewcomersAtTheBackAndDropTheGone) {
    const struct {
        std::deque<int> queued;
        AppVersion version;
        std::deque<int> merged;
    } rows[] = {
        {{5, 3}, offering({3, 5, 9}), {5, 3, 9}},
        {{5, 3}, offering({3}), {3}},
        {{}, offering({4}, {2}), {4}},
        {{2}, offering({4}, {2}), {2, 4}},
        {{7}, AppVersion{}, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kartoval::mergePromotionQueue(row.queued, row.version), row.merged);
    }
}

} // namespace
