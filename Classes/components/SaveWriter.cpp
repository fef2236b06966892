#include "components/SaveWriter.h"

#include "stage/base/Log.h"

#include <system_error>

namespace kartoval {

SaveWriter::SaveWriter(Replace replace) : replace_(std::move(replace)) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    textWaiting_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SaveWriter::submit(std::string text) {
    std::unique_lock lock(mutex_);
    ++submitted_;
    if (threadless_ || (!thread_.joinable() && !startThread())) {
        write(lock, text, submitted_); // no thread: the caller writes, as it would have
        return;
    }
    waiting_ = std::move(text);
    lock.unlock();
    textWaiting_.notify_one();
}

bool SaveWriter::startThread() {
    try {
        thread_ = std::thread([this] { run(); });
        return true;
    } catch (const std::system_error& error) {
        threadless_ = true;
        stage::logAt(stage::LogLevel::Error,
                     "Preferences: no thread for the save file (%s); it is written at once",
                     error.what());
        return false;
    }
}

// Takes the newest text, writes it unlocked, and reports it done; ends once
// stopping with nothing left to write.
void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        textWaiting_.wait(lock, [this] { return waiting_.has_value() || stopping_; });
        if (!waiting_) {
            return;
        }
        const std::string text = std::move(*waiting_);
        waiting_.reset();
        write(lock, text, submitted_);
        textDone_.notify_all();
    }
}

// Writes the text with the lock let go, and records it as the last one dealt
// with.
void SaveWriter::write(std::unique_lock<std::mutex>& lock, const std::string& text,
                       std::uint64_t number) {
    lock.unlock();
    const bool landed = replace_(text);
    lock.lock();
    ++replacements_;
    done_ = number;
    lastLanded_ = landed;
}

bool SaveWriter::waitForWrites() {
    std::unique_lock lock(mutex_);
    textDone_.wait(lock, [this] { return done_ == submitted_; });
    return lastLanded_;
}

std::uint64_t SaveWriter::getSubmitted() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

std::uint64_t SaveWriter::getReplacements() const {
    std::lock_guard lock(mutex_);
    return replacements_;
}

} // namespace kartoval
