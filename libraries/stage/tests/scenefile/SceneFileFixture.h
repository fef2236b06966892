#pragma once

#include "WidgetFixture.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/scenefile/Reader.h"

#include <string>
#include <string_view>

namespace stagetest {

// A loader of class T with the property handling of Base, as applications
// make them for their own classes.
template <typename T, typename Base>
class LoaderOf : public Base {
public:
    static LoaderOf* create() { return stage::create<LoaderOf>(); }
    stage::Node* createNode(stage::Node*, stage::scenefile::Reader&) override {
        return T::create();
    }
};

// Binds `node` to `member` when the file's name is the member's without its
// underscores and the node has the member's class.
template <typename T>
bool bindMember(T*& member, std::string_view memberName, std::string_view fileName,
                stage::Node* node) {
    if (!stage::scenefile::isMemberNamed(memberName, fileName)) {
        return false;
    }
    member = dynamic_cast<T*>(node);
    return true;
}

} // namespace stagetest
