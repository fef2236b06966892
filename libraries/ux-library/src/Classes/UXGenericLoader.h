#pragma once

// A scene-file loader that makes any class T with the property handling of
// a base loader: `ux::GenericLoader<ux::detail::ButtonEx,
// ux::UiButtonLoader>::loader()` registered under "ButtonEx". The arguments
// given to `loader` are copied now and passed to `T::create` for every node.

#include "stage/base/Ref.h"

#include <functional>
#include <new>

namespace stage {
class Node;
}
namespace stage::scenefile {
class Reader;
}

namespace ux {

template <typename T, typename Base>
class GenericLoader : public Base {
public:
    template <typename... Arguments>
    static GenericLoader* loader(Arguments... arguments) {
        auto* made = new (std::nothrow) GenericLoader();
        if (!made || !made->init()) {
            delete made;
            return nullptr;
        }
        made->factory_ = [arguments...]() -> stage::Node* { return T::create(arguments...); };
        made->autorelease();
        return made;
    }

    stage::Node* createNode(stage::Node* /*parent*/, stage::scenefile::Reader& /*reader*/) override {
        return factory_ ? factory_() : nullptr;
    }

private:
    std::function<stage::Node*()> factory_;
};

} // namespace ux
