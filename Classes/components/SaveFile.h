#pragma once

// The save file on disk, as the preferences store reads and writes it.
// A write replaces the file atomically through the platform layer (a
// temporary file in the same folder, flushed, renamed over the old one), so a
// crash or a kill leaves the old text or the new one, never a mix. A file
// whose text the store could not use is not overwritten: before the first
// write it is moved aside as a numbered copy beside it ("<name>.damaged-1" is
// the newest; at most KeptCopies are kept, the oldest goes first).

#include <string>

namespace kartoval {

class SaveFile {
public:
    static constexpr int KeptCopies = 3;

    explicit SaveFile(std::string path);

    const std::string& getPath() const { return path_; }
    // The whole text; empty when the file is missing or unreadable.
    std::string read() const;
    bool exists() const;
    // The file as it is now must be kept aside before the next write.
    void keepAsideBeforeWrite() { keepAside_ = true; }
    // False, logged, when the text could not be written; the old file and
    // any file still to be kept aside are left as they were.
    bool write(const std::string& text);
    std::string getKeptCopyPath(int number) const;

private:
    bool moveAside();

    std::string path_;
    bool keepAside_ = false;
};

} // namespace kartoval
