#pragma once

#include "stage/base/Ref.h"
#include "stage/render/Program.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {

// The per-node use of a shared program: callbacks that upload the node's own
// uniform values each time the renderer draws with this state. Quads are
// batched only while their program state is the same object.
class ProgramState : public Ref {
public:
    // Called with the program in use and the uniform's location (-1 when the
    // program has no such active uniform).
    using UniformCallback = std::function<void(Program& program, int location)>;

    static ProgramState* create(Program* program);
    bool init(Program* program);

    Program* getProgram() const { return program_.get(); }
    // Replaces the callback of that uniform; an empty callback removes it.
    void setUniformCallback(const std::string& uniform, UniformCallback callback);
    // Runs every callback, in the order the uniforms were first given.
    void applyUniforms();

private:
    struct Binding {
        std::string uniform;
        UniformCallback callback;
        int location = -1;
        uint32_t generation = 0; // the program link the location belongs to
    };

    RefPtr<Program> program_;
    std::vector<Binding> bindings_;
};

} // namespace stage
