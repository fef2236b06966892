#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::core {

// Runs named callbacks after a delay, once or repeatedly. It keeps no clock:
// time passes only through `process`. Additions and removals made while
// `process` walks the entries are held back until the next `process`, so a
// callback may schedule and unschedule freely, its own key included.
class Scheduler {
public:
    using Callback = std::function<void(std::chrono::milliseconds)>;

    // The count that never runs out in practice.
    static constexpr std::uint32_t Forever = ~std::uint32_t{0};

    struct CallbackInfo {
        std::chrono::milliseconds delay{0}; // left before the next call; 0 once fired
        std::uint32_t count = 0;            // calls still to make
        Callback callback;
    };

    void schedule(std::string const& key, Callback callback, std::chrono::milliseconds delay,
                  std::uint32_t count);
    void scheduleOnce(std::string const& key, Callback callback, std::chrono::milliseconds delay);
    void unschedule(std::string const& key);

    // Advances every entry by `elapsed` and calls those that are due.
    void process(std::chrono::milliseconds elapsed);

    // Applies the held-back additions and removals.
    void flush();

    // The key is active or waits to be added, and no removal of it is pending.
    bool isScheduled(std::string const& key) const;

private:
    bool isProcessing_ = false;
    std::unordered_map<std::string, CallbackInfo> callbacks_;
    std::unordered_map<std::string, CallbackInfo> toBeAdded_;
    std::vector<std::string> toBeRemoved_;
};

} // namespace engine::core
