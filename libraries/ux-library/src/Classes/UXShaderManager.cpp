/*
 * Registers shaders by key in one shared map and forwards program and state requests to the shader
 * found. Adding a shader only stores its sources; the program is compiled on the first request, so
 * shaders can be added early.
 */
#include "UXShaderManager.h"

#include "UXAssert.h"

namespace ux {

ShaderManager& ShaderManager::getInstance() {
    static ShaderManager instance;
    return instance;
}

void ShaderManager::addShader(const std::string& key, const std::string& vertexSource,
                              const std::string& fragmentSource) {
    // The first shader under a key stays; a second one is reported and ignored.
    if (isAdded(key)) {
        UX_ASSERT_MSG(false, ("shader " + key + " is already added").c_str());
        return;
    }
    shaders_.emplace(key, Shader::create(key, vertexSource, fragmentSource));
}

bool ShaderManager::isAdded(const std::string& key) const {
    return shaders_.count(key) != 0;
}

const Shader* ShaderManager::find(const std::string& key) const {
    auto found = shaders_.find(key);
    // A missing key is reported here once, and the callers pass the null on.
    UX_ASSERT_MSG(found != shaders_.end(), ("no shader " + key).c_str());
    return found != shaders_.end() ? found->second.get() : nullptr;
}

stage::Program* ShaderManager::getProgram(const std::string& key) const {
    const Shader* shader = find(key);
    return shader != nullptr ? shader->getProgram() : nullptr;
}

stage::ProgramState* ShaderManager::createProgramState(const std::string& key) const {
    const Shader* shader = find(key);
    return shader != nullptr ? shader->createProgramState() : nullptr;
}

} // namespace ux
