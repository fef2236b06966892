#include "services/AdRequests.h"

#include "stage/base/MainThreadQueue.h"

#include <limits>

namespace kartoval {

// What the listener may touch from the reporting thread: two counters. The
// owner pointer is read and cleared on the main thread only.
struct AdRequests::Shared {
    std::atomic<std::uint64_t> interstitialsIssued{0};
    std::atomic<std::uint64_t> rewardedVideosIssued{0};
    AdRequests* owner = nullptr;
};

AdRequests::AdRequests(AfterResult afterResult)
    : afterResult_(std::move(afterResult)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

// Tasks already posted find no owner.
AdRequests::~AdRequests() {
    stopListening();
    shared_->owner = nullptr;
}

void AdRequests::stopListening() {
    if (plugin_) {
        plugin_->setAdsResultListener({});
        plugin_ = nullptr;
    }
}

void AdRequests::listenTo(stage::AdsPlugin* plugin) {
    plugin_ = plugin;
    if (!plugin_) {
        return;
    }
    plugin_->setAdsResultListener([shared = shared_](int code, const std::string&) {
        const Marks marks{shared->interstitialsIssued.load(), shared->rewardedVideosIssued.load()};
        stage::MainThreadQueue::getInstance().post([shared, code, marks] {
            if (shared->owner) {
                shared->owner->onResult(code, marks);
            }
        });
    });
}

std::uint64_t AdRequests::issue(std::atomic<std::uint64_t>& counter) {
    return counter.fetch_add(1) + 1;
}

void AdRequests::waitForInterstitial(std::function<void()> callback) {
    interstitials_.push_back({issue(shared_->interstitialsIssued), [callback](bool) {
                                  if (callback) {
                                      callback();
                                  }
                              }});
}

void AdRequests::waitForRewardedVideo(std::function<void(bool)> callback) {
    rewardedVideos_.push_back({issue(shared_->rewardedVideosIssued), std::move(callback)});
    // A new video is on its way to the screen: its reward is still to come.
    granted_ = false;
}

void AdRequests::finish(Queue& queue, std::uint64_t upTo, bool earned) {
    Queue answered;
    while (!queue.empty() && queue.front().id <= upTo) {
        answered.push_back(std::move(queue.front()));
        queue.pop_front();
    }
    for (Request& request : answered) {
        if (request.callback) {
            request.callback(earned);
        }
    }
}

void AdRequests::flushInterstitials() {
    finish(interstitials_, std::numeric_limits<std::uint64_t>::max(), false);
}

void AdRequests::flushRewardedVideos(bool earned) {
    granted_ = false;
    finish(rewardedVideos_, std::numeric_limits<std::uint64_t>::max(), earned);
}

void AdRequests::grantOnce(std::uint64_t upTo) {
    if (granted_ || rewardedVideos_.empty() || rewardedVideos_.front().id > upTo) {
        return;
    }
    granted_ = true;
    Request request = std::move(rewardedVideos_.front());
    rewardedVideos_.pop_front();
    if (request.callback) {
        request.callback(true);
    }
}

void AdRequests::onResult(int code, Marks marks) {
    const std::shared_ptr<Shared> shared = shared_;
    switch (code) {
    case InterstitialClosed:
        finish(interstitials_, marks.interstitial, false);
        break;
    case RewardedVideoEarned:
        grantOnce(marks.rewardedVideo);
        break;
    case RewardedVideoClosed:
        granted_ = false;
        finish(rewardedVideos_, marks.rewardedVideo, false);
        break;
    default:
        return;
    }
    // The callbacks may have destroyed the owner (a scene that goes and
    // takes its services along): then nothing more runs.
    if (shared->owner == this && afterResult_) {
        afterResult_(code);
    }
}

} // namespace kartoval
