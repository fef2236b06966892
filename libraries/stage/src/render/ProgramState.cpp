/*
 * Ties a program to callbacks that set its uniforms, one for each uniform name. applyUniforms()
 * runs them in the order they were first added, and fingerprint() runs them too, to reduce what
 * they would set to a number. Callbacks therefore run more often than the program draws.
 */
#include "stage/render/ProgramState.h"

#include "render/FrameHash.h"
#include "render/UniformCapture.h"

#include <algorithm>

namespace stage {

ProgramState* ProgramState::create(Program* program) {
    return stage::create<ProgramState>(program);
}

bool ProgramState::init(Program* program) {
    program_ = program;
    return program != nullptr;
}

// An empty callback removes the binding. Replacing one keeps its place in the order and its
// looked-up location.
void ProgramState::setUniformCallback(const std::string& uniform, UniformCallback callback) {
    auto found = std::find_if(bindings_.begin(), bindings_.end(),
                              [&](const Binding& binding) { return binding.uniform == uniform; });
    if (!callback) {
        if (found != bindings_.end()) {
            bindings_.erase(found);
        }
        return;
    }
    if (found == bindings_.end()) {
        bindings_.push_back({uniform, std::move(callback)});
    } else {
        found->callback = std::move(callback);
    }
}

void ProgramState::applyUniforms() {
    Program& program = *program_;
    for (Binding& binding : bindings_) {
        // Locations hold only for one link of the program, so they are looked up again when its
        // generation has moved on.
        if (binding.generation != program.linkGeneration()) {
            binding.location = program.getUniformLocation(binding.uniform);
            binding.generation = program.linkGeneration();
        }
        binding.callback(program, binding.location);
    }
}

} // namespace stage

namespace stage {

uint64_t ProgramState::fingerprint() {
    FrameHash hash;
    hash.add(program_->stamp());
    if (!bindings_.empty()) {
        // The capture must exist before the callbacks run and be read after them.
        UniformCapture capture;
        applyUniforms();
        hash.add(capture.hash());
    }
    return hash.value();
}

} // namespace stage
