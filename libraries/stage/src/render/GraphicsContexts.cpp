/*
 * Tracks which registered GL context is current and which one owns the cached programs and
 * textures. Making a context current releases the one before, binds the new one and, if it is not
 * the owner, hands it ownership and rebuilds the cached objects there. Removing the owner leaves
 * the caches without GL names until another context becomes current.
 */
#include "render/GraphicsContexts.h"

#include "stage/render/Graphics.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/TextureCache.h"

#include <map>

namespace stage::graphicsContexts {
namespace {

struct Registry {
    std::map<unsigned, Binding> contexts;
    // Ids count up from 1 and are not reused, since 0 stands for no context in owner and current.
    unsigned nextId = 1;
    unsigned owner = 0;
    unsigned current = 0;
};

// Never destroyed: contexts still alive at exit unregister during static
// destruction.
Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

} // namespace

unsigned add(Binding binding) {
    Registry& contexts = registry();
    const unsigned id = contexts.nextId++;
    contexts.contexts[id] = std::move(binding);
    return id;
}

bool makeCurrent(unsigned id) {
    Registry& contexts = registry();
    auto found = contexts.contexts.find(id);
    if (found == contexts.contexts.end()) {
        return false;
    }
    if (contexts.current != id) {
        releaseCurrent();
    }
    // If this fails after a switch, current stays 0 and the owner is unchanged, so no rebuild
    // happens.
    if (!found->second.makeCurrent()) {
        return false;
    }
    contexts.current = id;
    if (contexts.owner != id) {
        // The old names stay with the other context (which frees them when
        // it goes); new ones are made here.
        contexts.owner = id;
        rebuildCachedGraphicsObjects();
    }
    return true;
}

void releaseCurrent() {
    Registry& contexts = registry();
    auto current = contexts.contexts.find(contexts.current);
    // With current at 0 the lookup finds nothing and no release is called.
    if (current != contexts.contexts.end() && current->second.release) {
        current->second.release();
    }
    contexts.current = 0;
}

void removed(unsigned id) {
    Registry& contexts = registry();
    contexts.contexts.erase(id);
    if (contexts.current == id) {
        contexts.current = 0;
    }
    if (contexts.owner == id) {
        // These names go with their context, so they are forgotten, not deleted.
        ProgramCache::getInstance().abandonAll();
        TextureCache::getInstance().abandonAll();
        contexts.owner = 0;
        return;
    }
    // The owner still holds the cached objects, so it is bound again; being the owner, it needs no
    // rebuild.
    if (contexts.owner != 0) {
        makeCurrent(contexts.owner);
    }
}

unsigned owner() {
    return registry().owner;
}

} // namespace stage::graphicsContexts
