#pragma once

// The save file on disk, as the preferences store reads and writes it.
//
// A read takes only a regular file (a link to one is followed) of at most
// MaxBytes. Whatever else lies at the path (a folder, a FIFO, a device, a
// file too large or that cannot be read) is unusable: the read says why,
// never blocks and never throws.
//
// A write replaces the file atomically through the platform layer (a
// temporary file in the same folder, flushed, renamed over the old one), so a
// crash or a kill leaves the old text or the new one, never a mix. The file
// it replaces stays beside it as "<name>.previous", so that a current file
// damaged later still has the one before it. A file whose text the store
// could not use is not overwritten: before the first write it is moved aside
// as a numbered copy beside it ("<name>.damaged-1" is the newest; at most
// KeptCopies are kept, the oldest goes first).
//
// The store reads on the main thread when it loads, before its writer
// thread exists; the writes run on that thread, one at a time.

#include <atomic>
#include <cstddef>
#include <string>

namespace kartoval {

class SaveFile {
public:
    static constexpr int KeptCopies = 3;
    // Far above any save the app writes (a few kilobytes).
    static constexpr std::size_t MaxBytes = std::size_t{8} << 20;

    struct Contents {
        enum class State { Missing, Read, Unusable };
        State state = State::Missing;
        std::string text;
        // Why it is unusable, for the log: "is a folder", ...
        std::string problem;
    };

    explicit SaveFile(std::string path);

    const std::string& getPath() const { return path_; }
    std::string getPreviousPath() const { return path_ + ".previous"; }
    std::string getKeptCopyPath(int number) const;

    Contents readCurrent() const { return readFrom(path_); }
    Contents readPrevious() const { return readFrom(getPreviousPath()); }
    // Whatever is at the path now must be kept aside before the next write.
    void keepAsideBeforeWrite() { keepAside_ = true; }
    // False, logged, when the text could not be written; the old file and
    // any file still to be kept aside are left as they were.
    bool write(const std::string& text);

private:
    static Contents readFrom(const std::string& path);
    bool moveAside();

    std::string path_;
    std::atomic<bool> keepAside_ = false;
};

} // namespace kartoval
