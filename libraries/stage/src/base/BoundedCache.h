#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace stage {

// Values by text key, the most recently used kept: at most `maxEntries`
// entries and `maxBytes` bytes (as each insert reports them); the least
// recently used go first. A value larger than the whole budget is not kept.
// Not thread-safe.
template <typename Value>
class BoundedCache {
public:
    BoundedCache(size_t maxEntries, size_t maxBytes)
        : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

    // The value, now the most recently used; null when absent.
    const Value* find(const std::string& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found->second);
        return &found->second->value;
    }

    void insert(const std::string& key, Value value, size_t bytes) {
        erase(key);
        if (bytes > maxBytes_ || maxEntries_ == 0) {
            return;
        }
        entries_.push_front({key, std::move(value), bytes});
        index_[key] = entries_.begin();
        bytes_ += bytes;
        while (entries_.size() > maxEntries_ || bytes_ > maxBytes_) {
            erase(entries_.back().key);
        }
    }

    void erase(const std::string& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) {
            return;
        }
        bytes_ -= found->second->bytes;
        entries_.erase(found->second);
        index_.erase(found);
    }

    void clear() {
        index_.clear();
        entries_.clear();
        bytes_ = 0;
    }

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        std::string key;
        Value value;
        size_t bytes;
    };

    size_t maxEntries_;
    size_t maxBytes_;
    size_t bytes_ = 0;
    std::list<Entry> entries_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

} // namespace stage
