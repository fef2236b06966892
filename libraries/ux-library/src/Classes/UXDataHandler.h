#pragma once

// The one road by which the app reads, writes and removes its stored values.
// A value is addressed by a numeric data id and a key text and travels as
// text; the layer stores nothing itself. Every write and removal goes to all
// registered handlers in ascending priority, every read to the same handlers
// until one answers. A handler registers itself while it lives.
//
// Registering, re-prioritising or destroying a handler from inside one of
// the handlers' callbacks is a usage error that is logged; the layer stays
// sound anyway: a handler that leaves is not called again, and one that
// joins takes part from the next outermost dispatch on.

#include <functional>
#include <string>

namespace ux {

class DataHandler {
public:
    static constexpr int LowestPriority = 2147483647;

    using SaveCallback =
        std::function<void(unsigned dataId, const std::string& key, const std::string& value)>;
    // Returns true when it has put the value into the text.
    using LoadCallback =
        std::function<bool(unsigned dataId, const std::string& key, std::string& value)>;
    using RemoveCallback = std::function<void(unsigned dataId, const std::string& key)>;

    explicit DataHandler(int priority);
    ~DataHandler();
    DataHandler(const DataHandler&) = delete;
    DataHandler& operator=(const DataHandler&) = delete;

    DataHandler& setPriority(int priority);
    DataHandler& setCallback(SaveCallback callback);
    DataHandler& setCallback(LoadCallback callback);
    DataHandler& setCallback(RemoveCallback callback);

    int getPriority() const { return priority_; }
    const SaveCallback& saveCallback() const { return save_; }
    const LoadCallback& loadCallback() const { return load_; }
    const RemoveCallback& removeCallback() const { return remove_; }

private:
    int priority_;
    SaveCallback save_;
    LoadCallback load_;
    RemoveCallback remove_;
};

namespace detail {

// The registry of handlers lives from static initialisation until after the
// last handler has gone: every source that includes this header holds one
// of these (made before anything of that source can make a handler), and
// the last one to go destroys the registry. So a handler owned by any
// object, whenever that object was made, leaves a registry that is there.
class DataRegistryLifetime {
public:
    DataRegistryLifetime();
    ~DataRegistryLifetime();
    DataRegistryLifetime(const DataRegistryLifetime&) = delete;
    DataRegistryLifetime& operator=(const DataRegistryLifetime&) = delete;
};
static const DataRegistryLifetime dataRegistryLifetime;

// The untyped dispatch under the typed front of UXData.h.
void set0(unsigned dataId, const std::string& key, const std::string& value);
// True when a load callback answered. The text travels from one handler to
// the next without being reset.
bool get0(unsigned dataId, const std::string& key, std::string& value);
void remove0(unsigned dataId, const std::string& key);

} // namespace detail
} // namespace ux
