#pragma once

#include "stage/base/Ref.h"
#include "stage/render/Program.h"

#include <map>
#include <string>

namespace stage {

// Programs by key, shared by every node that draws with them. The layer's own
// textured program lives here under `texturedKey`, built on first use.
class ProgramCache {
public:
    static constexpr const char* texturedKey = "stage_textured";

    static ProgramCache& getInstance();

    // Keeps the program under the key; a program already there is replaced,
    // and null removes the key.
    void addProgram(const std::string& key, Program* program);
    Program* getProgram(const std::string& key) const;
    // The built-in program that draws textured, vertex-coloured geometry.
    Program* getTexturedProgram();

    // A new GL context: every program is rebuilt in place from its sources.
    void reloadAll();
    // The context is gone: forget GL names without touching GL.
    void abandonAll();
    void removeAll();

private:
    ProgramCache() = default;
    std::map<std::string, RefPtr<Program>> programs_;
};

} // namespace stage
