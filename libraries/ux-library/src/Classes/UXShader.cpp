/*
 * Keeps a shader's sources and obtains its program from the shared program cache, compiling only
 * when the key is missing there. A listener for the renderer-recreated event calls rebind, which
 * rebuilds that same program object. Each getProgram call first makes sure the listener is still
 * registered.
 */
#include "UXShader.h"

#include "UXAssert.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/Graphics.h"
#include "stage/render/Program.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/ProgramState.h"
#include "stage/scene/Director.h"

namespace ux {
namespace {

constexpr int rendererRecreatedPriority = -1;

stage::EventDispatcher& dispatcher() {
    return stage::Director::getInstance().getEventDispatcher();
}

} // namespace

std::unique_ptr<Shader> Shader::create(const std::string& key, const std::string& vertexSource,
                                       const std::string& fragmentSource) {
    return std::make_unique<Shader>(key, vertexSource, fragmentSource);
}

Shader::Shader(const std::string& key, const std::string& vertexSource,
               const std::string& fragmentSource)
    : key_(key), vertexSource_(vertexSource), fragmentSource_(fragmentSource) {
    // The callback captures this, so the destructor has to remove the listener, and the object
    // must stay at one address; copying is deleted.
    listener_ = stage::EventListenerCustom::create(stage::rendererRecreatedEvent,
                                                   [this](stage::EventCustom*) { rebind(); });
    listenForRendererRecreated();
}

Shader::~Shader() {
    if (listener_) {
        dispatcher().removeEventListener(listener_.get());
    }
}

void Shader::listenForRendererRecreated() const {
    // The registration test lets every getProgram call come through here without adding the
    // listener twice.
    if (listener_ && !listener_->isRegistered()) {
        dispatcher().addEventListenerWithFixedPriority(listener_.get(), rendererRecreatedPriority);
    }
}

stage::Program* Shader::getProgram() const {
    listenForRendererRecreated();
    stage::ProgramCache& cache = stage::ProgramCache::getInstance();
    // The key alone decides: a program already cached under it is returned without comparing
    // sources.
    stage::Program* program = cache.getProgram(key_);
    if (program == nullptr) {
        program = stage::Program::createWithSources(vertexSource_, fragmentSource_);
        if (program != nullptr) {
            cache.addProgram(key_, program);
        }
    }
    UX_ASSERT_MSG(program != nullptr, ("no program for shader " + key_).c_str());
    return program;
}

stage::ProgramState* Shader::createProgramState() const {
    stage::Program* program = getProgram();
    return program != nullptr ? stage::ProgramState::create(program) : nullptr;
}

void Shader::rebind() {
    stage::Program* program = stage::ProgramCache::getInstance().getProgram(key_);
    if (program == nullptr) {
        return;
    }
    // Reset, compile and link act on the existing object, so pointers held by nodes and program
    // states stay valid.
    program->reset();
    const bool built = program->initWithSources(vertexSource_, fragmentSource_) && program->link();
    UX_ASSERT_MSG(built, ("shader " + key_ + " did not rebuild").c_str());
    // Linking assigns uniform locations anew, so they are looked up again after it.
    program->updateUniforms();
}

} // namespace ux
