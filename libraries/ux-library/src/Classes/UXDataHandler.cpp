#include "UXDataHandler.h"

#include "UXAssert.h"

#include <algorithm>
#include <map>
#include <new>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ux {
namespace {

using Entry = std::pair<int, DataHandler*>;

// The process-wide registry with its two re-entry counters. Changes asked
// for during a dispatch wait in `joining` and `leaving` until the outermost
// dispatch ends, so the walk never sees its containers change; a handler in
// `departed` has left and is skipped for the rest of that dispatch.
struct Registry {
    std::map<int, std::unordered_set<DataHandler*>> handlers_;
    int dispatchDepth = 0;
    int registryChangeDepth = 0;
    std::vector<Entry> joining;
    std::vector<Entry> leaving;
    std::unordered_set<const DataHandler*> departed;

    bool holds(int priority, DataHandler* handler) const {
        auto found = handlers_.find(priority);
        return found != handlers_.end() && found->second.count(handler) != 0 &&
               departed.count(handler) == 0;
    }
    auto findJoining(int priority, DataHandler* handler) {
        return std::find(joining.begin(), joining.end(), Entry{priority, handler});
    }
    void applyDeferredChanges();
};

// Built and destroyed by DataRegistryLifetime (the header), never on first
// use: a registry made on first use would go at exit before the handlers of
// objects made earlier, which then unregister into freed memory.
alignas(Registry) unsigned char registryStorage[sizeof(Registry)];
// Constant-initialised, so it is 0 before any dynamic initialisation runs.
int registryHolders = 0;

Registry& registry() {
    return *std::launder(reinterpret_cast<Registry*>(registryStorage));
}

class Depth {
public:
    explicit Depth(int& counter) : counter_(counter) { ++counter_; }
    ~Depth() { --counter_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& counter_;
};

void Registry::applyDeferredChanges() {
    Depth changing(registryChangeDepth);
    for (const auto& [priority, handler] : leaving) {
        handlers_[priority].erase(handler);
    }
    for (const auto& [priority, handler] : joining) {
        handlers_[priority].insert(handler);
    }
    leaving.clear();
    joining.clear();
    departed.clear();
}

// Holds the dispatch depth for one dispatch, on every way out; the outermost
// dispatch applies what was registered or unregistered meanwhile.
class Dispatch {
public:
    Dispatch() : registry_(registry()) {
        UX_ASSERT_MSG(registry_.registryChangeDepth == 0,
                      "a data dispatch started while the handlers were being changed");
        ++registry_.dispatchDepth;
    }
    ~Dispatch() {
        if (--registry_.dispatchDepth == 0 &&
            (!registry_.joining.empty() || !registry_.leaving.empty())) {
            registry_.applyDeferredChanges();
        }
    }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

    // Calls `visit` on every handler in dispatch order until it returns true.
    template <typename Visit>
    bool walk(Visit&& visit) {
        for (const auto& [priority, handlers] : registry_.handlers_) {
            for (DataHandler* handler : handlers) {
                if (!registry_.departed.empty() && registry_.departed.count(handler) != 0) {
                    continue;
                }
                if (visit(*handler)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    Registry& registry_;
};

void registerHandler(int priority, DataHandler* handler) {
    Registry& r = registry();
    UX_ASSERT_MSG(r.dispatchDepth == 0,
                  "a data handler was registered during a dispatch; it takes part from the next "
                  "dispatch on");
    Depth changing(r.registryChangeDepth);
    const bool registered =
        r.holds(priority, handler) || r.findJoining(priority, handler) != r.joining.end();
    UX_ASSERT_MSG(!registered, "the data handler is registered already");
    if (registered) {
        return;
    }
    if (r.dispatchDepth > 0) {
        r.joining.emplace_back(priority, handler);
    } else {
        r.handlers_[priority].insert(handler);
    }
}

void unregisterHandler(int priority, DataHandler* handler) {
    Registry& r = registry();
    UX_ASSERT_MSG(r.dispatchDepth == 0,
                  "a data handler was unregistered during a dispatch; it is not called again");
    Depth changing(r.registryChangeDepth);
    if (auto joining = r.findJoining(priority, handler); joining != r.joining.end()) {
        r.joining.erase(joining);
        return;
    }
    if (!r.holds(priority, handler)) {
        // Only a corrupted handler can get here: a fatal invariant.
        detail::reportFatalCheck(__FILE__, __func__, __LINE__,
                                 "handlers_[priority_].count(this) != 0");
    }
    if (r.dispatchDepth > 0) {
        r.leaving.emplace_back(priority, handler);
        r.departed.insert(handler);
    } else {
        r.handlers_[priority].erase(handler);
    }
}

} // namespace

namespace detail {

DataRegistryLifetime::DataRegistryLifetime() {
    if (registryHolders++ == 0) {
        new (registryStorage) Registry();
    }
}

DataRegistryLifetime::~DataRegistryLifetime() {
    if (--registryHolders == 0) {
        registry().~Registry();
    }
}

} // namespace detail

DataHandler::DataHandler(int priority) : priority_(priority) {
    registerHandler(priority_, this);
}

DataHandler::~DataHandler() {
    unregisterHandler(priority_, this);
}

DataHandler& DataHandler::setPriority(int priority) {
    unregisterHandler(priority_, this);
    priority_ = priority;
    registerHandler(priority_, this);
    return *this;
}

DataHandler& DataHandler::setCallback(SaveCallback callback) {
    save_ = std::move(callback);
    return *this;
}

DataHandler& DataHandler::setCallback(LoadCallback callback) {
    load_ = std::move(callback);
    return *this;
}

DataHandler& DataHandler::setCallback(RemoveCallback callback) {
    remove_ = std::move(callback);
    return *this;
}

namespace detail {

void set0(unsigned dataId, const std::string& key, const std::string& value) {
    Dispatch dispatch;
    dispatch.walk([&](const DataHandler& handler) {
        // A copy: the handler may be destroyed inside its own callback.
        if (auto save = handler.saveCallback()) {
            save(dataId, key, value);
        }
        return false;
    });
}

bool get0(unsigned dataId, const std::string& key, std::string& value) {
    Dispatch dispatch;
    return dispatch.walk([&](const DataHandler& handler) {
        auto load = handler.loadCallback();
        return load && load(dataId, key, value);
    });
}

void remove0(unsigned dataId, const std::string& key) {
    Dispatch dispatch;
    dispatch.walk([&](const DataHandler& handler) {
        if (auto remove = handler.removeCallback()) {
            remove(dataId, key);
        }
        return false;
    });
}

} // namespace detail
} // namespace ux
