#pragma once

// The process-wide registry of the toolkit's programs, by key. Registering
// compiles nothing: each program is built on its first use. Main thread only.

#include "UXShader.h"

#include <map>
#include <memory>
#include <string>

namespace ux {

class ShaderManager {
public:
    static ShaderManager& getInstance();
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // A key that is present keeps its first sources (a logged check).
    void addShader(const std::string& key, const std::string& vertexSource,
                   const std::string& fragmentSource);
    bool isAdded(const std::string& key) const;
    // Null, with a logged check, for an unknown key or a program that does not build.
    stage::Program* getProgram(const std::string& key) const;
    stage::ProgramState* createProgramState(const std::string& key) const;

private:
    ShaderManager() = default;
    const Shader* find(const std::string& key) const;

    std::map<std::string, std::unique_ptr<Shader>> shaders_;
};

} // namespace ux
