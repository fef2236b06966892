#pragma once

// The show requests of one ad network that wait for the network's report of
// the end of their ad, and the road of those reports to the main thread.
//
// The Java side reports a result code from any thread. The listener, which
// is installed before anything is asked of the plugin, only copies the code
// together with the newest request of each kind issued so far into a task
// for the main thread. There the result answers the requests issued before
// it arrived, never a later one:
// - 63 (interstitial closed) ends the waiting interstitials;
// - 75 (reward earned) grants the reward once, to the oldest waiting
//   rewarded video; a second 75 before the video closes is a duplicate;
// - 74 (rewarded video closed) ends the waiting rewarded videos; those not
//   granted learn that they earned nothing.
// Each callback runs at most once. Requests still waiting when the owner
// goes are dropped without being called, and a task posted for an owner
// that is gone does nothing.

#include "stage/plugin/PluginProtocol.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace kartoval {

enum AdResultCode : int {
    InterstitialClosed = 63,
    RewardedVideoClosed = 74,
    RewardedVideoEarned = 75,
};

class AdRequests {
public:
    // Runs on the main thread after a result has been applied.
    using AfterResult = std::function<void(int code)>;

    explicit AdRequests(AfterResult afterResult = {});
    ~AdRequests();
    AdRequests(const AdRequests&) = delete;
    AdRequests& operator=(const AdRequests&) = delete;

    // Installs the listener on the plugin (none for a null plugin).
    void listenTo(stage::AdsPlugin* plugin);
    // Removes the listener; once this returns none of its calls is running.
    // Call it before the plugin is unloaded.
    void stopListening();

    // A request whose ad has been asked to show waits for its end.
    void waitForInterstitial(std::function<void()> callback);
    void waitForRewardedVideo(std::function<void(bool earned)> callback);

    // Ends every waiting request of the kind. The queue is taken out before
    // the first callback runs, so a callback may ask for another ad (which
    // then waits for a later report) or flush again.
    void flushInterstitials();
    void flushRewardedVideos(bool earned);

    size_t waitingInterstitials() const { return interstitials_.size(); }
    size_t waitingRewardedVideos() const { return rewardedVideos_.size(); }

private:
    struct Shared;
    struct Request {
        std::uint64_t id;
        std::function<void(bool)> callback;
    };
    using Queue = std::deque<Request>;

    // The newest requests of each kind when a result arrived.
    struct Marks {
        std::uint64_t interstitial;
        std::uint64_t rewardedVideo;
    };

    void onResult(int code, Marks marks);
    void grantOnce(std::uint64_t upTo);
    static void finish(Queue& queue, std::uint64_t upTo, bool earned);
    std::uint64_t issue(std::atomic<std::uint64_t>& counter);

    AfterResult afterResult_;
    std::shared_ptr<Shared> shared_;
    stage::AdsPlugin* plugin_ = nullptr;
    Queue interstitials_;
    Queue rewardedVideos_;
    // The rewarded video on screen has had its reward.
    bool granted_ = false;
};

} // namespace kartoval
