#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Matrix.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace stage {

// A linked GL program. The layer prepends a standard header to every source:
// the vertex stage gets `uniform mat4 u_projection;` (design points to clip
// space), the fragment stage `uniform sampler2D u_texture;` (texture unit 0).
// Attributes are bound before linking: a_position (vec4), a_texCoord (vec2),
// a_color (vec4). The sources are kept so that a new GL context can rebuild
// the program in place (reset, initWithSources, link, updateUniforms).
class Program : public Ref {
public:
    static constexpr const char* projectionUniform = "u_projection";
    static constexpr const char* textureUniform = "u_texture";
    enum Attribute : unsigned { position = 0, texCoord = 1, color = 2 };

    // Autoreleased, or null after logging the compile or link error.
    static Program* createWithSources(const std::string& vertexSource,
                                      const std::string& fragmentSource);
    ~Program() override;

    bool init(const std::string& vertexSource, const std::string& fragmentSource);

    // Compiles both stages and attaches them; false (logged) on a compile error.
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    bool link();
    // Looks the standard uniforms up again and points the sampler at unit 0.
    void updateUniforms();
    // Deletes the GL objects (if the context still has them) and forgets locations.
    void reset();
    // After a context loss: the old names belong to a dead context.
    void abandon();

    bool isLinked() const { return linked_; }
    unsigned name() const { return program_; }
    // Bumped on every successful link, so holders of locations look them up again.
    uint32_t linkGeneration() const { return linkGeneration_; }
    // New at every link and never another program's: what the renderer tells
    // programs apart by from frame to frame.
    uint64_t stamp() const { return stamp_; }
    int getUniformLocation(const std::string& uniform) const;
    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    void use() const;
    void setProjection(const Mat4& projection) const;

    // Uploads to a uniform of the program in use; location -1 is ignored.
    // Uniform callbacks of program states upload through these, so the
    // renderer can see when a value changes (see ProgramState).
    static void setUniformMat4(int location, const Mat4& matrix);
    static void setUniformFloat(int location, float value);
    static void setUniformVec2(int location, float x, float y);
    static void setUniformVec4(int location, float x, float y, float z, float w);

    static const std::string& vertexHeader();
    static const std::string& fragmentHeader();

private:
    unsigned compile(unsigned stage, const std::string& header, const std::string& source);

    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned program_ = 0;
    unsigned vertexShader_ = 0;
    unsigned fragmentShader_ = 0;
    bool linked_ = false;
    uint32_t linkGeneration_ = 0;
    uint64_t stamp_ = 0;
    int projectionLocation_ = -1;
    mutable std::unordered_map<std::string, int> uniformLocations_;
};

} // namespace stage
