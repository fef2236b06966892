#pragma once

// Replaces the save file off the main thread. The store hands in each new
// text of the whole file; one thread of the writer's own replaces the file
// with them one at a time, in the order they came. A text still waiting when
// a newer one comes is dropped for the newer one (each holds every value),
// so the writer never falls behind by more than one replacement.
//
// A text is durable once its replacement has completed: `waitForWrites`
// blocks until the last text handed in has been written (or has failed) and
// says which. The writer waits for its last text when it goes. The thread
// starts with the first text; should it fail to start, texts are written on
// the caller's thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace kartoval {

class SaveWriter {
public:
    // Writes one whole text; false when it did not land (it logs why).
    using Replace = std::function<bool(const std::string& text)>;

    explicit SaveWriter(Replace replace);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the text behind the replacement under way, in place of any
    // text still waiting. Returns at once.
    void submit(std::string text);
    // Blocks until every text handed in has been dealt with; true when the
    // last one landed (or none was handed in).
    bool waitForWrites();
    // Texts handed in so far, and replacements done (landed or failed).
    std::uint64_t getSubmitted() const;
    std::uint64_t getReplacements() const;

private:
    void run();
    bool startThread();
    void write(std::unique_lock<std::mutex>& lock, const std::string& text, std::uint64_t number);

    Replace replace_;
    mutable std::mutex mutex_;
    std::condition_variable textWaiting_;
    std::condition_variable textDone_;
    std::optional<std::string> waiting_;
    std::uint64_t submitted_ = 0;
    // The number of the last text dealt with (texts dropped for newer ones
    // are dealt with by the newer one).
    std::uint64_t done_ = 0;
    std::uint64_t replacements_ = 0;
    bool lastLanded_ = true;
    bool stopping_ = false;
    bool threadless_ = false;
    std::thread thread_;
};

} // namespace kartoval
