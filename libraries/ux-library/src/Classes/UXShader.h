#pragma once

// One GPU program of the toolkit: its key and its two source texts. The
// compiled program lives in the platform's program cache under the same key,
// built on first use. When the renderer is recreated (a new GL context) the
// program is rebuilt in place, so nodes holding it or a state of it keep
// drawing.

#include "stage/base/Ref.h"

#include <memory>
#include <string>

namespace stage {
class EventListenerCustom;
class Program;
class ProgramState;
} // namespace stage

namespace ux {

class Shader {
public:
    static std::unique_ptr<Shader> create(const std::string& key, const std::string& vertexSource,
                                          const std::string& fragmentSource);

    Shader(const std::string& key, const std::string& vertexSource,
           const std::string& fragmentSource);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The cached program, compiled and linked on first use; null (with a
    // logged check) when the sources do not build.
    stage::Program* getProgram() const;
    // A new, autoreleased state of the one program: a node's own uniform values.
    stage::ProgramState* createProgramState() const;
    // Rebuilds the cached program in place from the sources; nothing when it
    // was never built (the next getProgram builds it).
    void rebind();

    const std::string& getKey() const { return key_; }

private:
    // The director's end drops every listener; the shader listens again on its next use.
    void listenForRendererRecreated() const;

    std::string key_;
    std::string vertexSource_;
    std::string fragmentSource_;
    // Retained here as well as by the dispatcher, so ending the director
    // leaves no dangling listener behind.
    stage::RefPtr<stage::EventListenerCustom> listener_;
};

} // namespace ux
