/*
 * Keeps shader programs under string keys so that each is built once and shared.
 * getTexturedProgram() builds the built-in program on first use and files it like any other. The
 * entries outlive a rebuild: abandonAll() and reloadAll() work on the Program objects in place, so
 * pointers handed out earlier stay good.
 */
#include "stage/render/ProgramCache.h"

#include "stage/base/Log.h"

namespace stage {
namespace {

const char* const texturedVertexSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const texturedFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

} // namespace

ProgramCache& ProgramCache::getInstance() {
    static ProgramCache cache;
    return cache;
}

// A null program removes the key; a known key has its program replaced.
void ProgramCache::addProgram(const std::string& key, Program* program) {
    if (!program) {
        programs_.erase(key);
        return;
    }
    programs_[key] = program;
}

Program* ProgramCache::getProgram(const std::string& key) const {
    auto found = programs_.find(key);
    return found == programs_.end() ? nullptr : found->second.get();
}

Program* ProgramCache::getTexturedProgram() {
    if (Program* program = getProgram(texturedKey)) {
        return program;
    }
    // A failed build is not stored, so the next call tries again.
    Program* program = Program::createWithSources(texturedVertexSource, texturedFragmentSource);
    if (!program) {
        logAt(LogLevel::Error, "the built-in textured program does not build");
        return nullptr;
    }
    addProgram(texturedKey, program);
    return program;
}

void ProgramCache::reloadAll() {
    for (auto& [key, program] : programs_) {
        // Both sources are copied before reset(), so the rebuild does not depend on what reset()
        // leaves in the program.
        const std::string vertexSource = program->getVertexSource();
        const std::string fragmentSource = program->getFragmentSource();
        program->reset();
        if (!program->initWithSources(vertexSource, fragmentSource) || !program->link()) {
            logAt(LogLevel::Error, "program \"%s\" does not rebuild", key.c_str());
            // A program that fails keeps its entry, and the others are still rebuilt.
            continue;
        }
        program->updateUniforms();
    }
}

void ProgramCache::abandonAll() {
    for (auto& entry : programs_) {
        entry.second->abandon();
    }
}

void ProgramCache::removeAll() {
    programs_.clear();
}

} // namespace stage
