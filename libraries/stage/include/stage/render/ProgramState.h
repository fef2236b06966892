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
//
// The callbacks upload through Program's setters (setUniformMat4 and the
// others) and do nothing else: the renderer also runs them, with the setters
// captured, to see whether a frame draws with the values of the one before,
// so they may run more than once a frame.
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
    // What drawing with this state uploads now: the program and every
    // callback's values, hashed. Equal fingerprints draw alike.
    uint64_t fingerprint();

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
