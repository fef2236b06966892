/*
 * Builds a GL program from vertex and fragment source, and passes uniform values to it.
 * Initialising compiles both shaders with a short header in front, links them, then looks up the
 * projection and points the texture sampler at unit 0. Uniform locations are cached per link and
 * dropped when the program is linked again, reset or abandoned. While a UniformCapture is active,
 * the setters record their values there instead of calling GL.
 */
#include "stage/render/Program.h"

#include "render/RenderStamp.h"
#include "render/UniformCapture.h"
#include "stage/base/Log.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace stage {
namespace {

std::string shaderInfoLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the closing zero and may be 0, so at least one character is
    // reserved; the text is then cut at its first zero.
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

// Lines count from 1, as in the driver's messages. A number outside the source, such as one that
// falls in the header, gives an empty string.
std::string sourceLine(const std::string& source, int lineNumber) {
    std::istringstream lines(source);
    std::string line;
    for (int index = 1; std::getline(lines, line); ++index) {
        if (index == lineNumber) {
            return line;
        }
    }
    return {};
}

int countLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Logs each line of the driver's log; where it names a line ("0:12(3): ..."
// or "ERROR: 0:12: ..."), the offending line of the caller's source follows.
void logCompileErrors(const char* stageName, const std::string& infoLog, const std::string& source,
                      int headerLines) {
    std::istringstream entries(infoLog);
    std::string entry;
    while (std::getline(entries, entry)) {
        if (entry.empty()) {
            continue;
        }
        int fileIndex = 0;
        int lineNumber = 0;
        const size_t colon = entry.find("0:");
        if (colon != std::string::npos &&
            std::sscanf(entry.c_str() + colon, "%d:%d", &fileIndex, &lineNumber) == 2) {
            // The driver counts from the top of the header. With its single line, "0:12(3)" is
            // read as 0 and 12, and the caller's own line is 11.
            const int ownLine = lineNumber - headerLines;
            logAt(LogLevel::Error, "%s shader, line %d: %s\n    %s", stageName, ownLine,
                  entry.c_str(), sourceLine(source, ownLine).c_str());
        } else {
            logAt(LogLevel::Error, "%s shader: %s", stageName, entry.c_str());
        }
    }
}

} // namespace

// Put before each vertex source, which therefore must not declare u_projection again. The closing
// newline keeps the caller's first line separate and is what countLines counts.
const std::string& Program::vertexHeader() {
    static const std::string header = "uniform mat4 u_projection;\n";
    return header;
}

const std::string& Program::fragmentHeader() {
    static const std::string header = "uniform sampler2D u_texture;\n";
    return header;
}

Program* Program::createWithSources(const std::string& vertexSource,
                                    const std::string& fragmentSource) {
    return create<Program>(vertexSource, fragmentSource);
}

Program::~Program() {
    reset();
}

bool Program::init(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!initWithSources(vertexSource, fragmentSource) || !link()) {
        return false;
    }
    updateUniforms();
    return true;
}

bool Program::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    // Lets a program be initialised again without leaking the GL objects it already had.
    reset();
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexHeader(), vertexSource);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, fragmentHeader(), fragmentSource);
    // Both stages are compiled before this test, so errors in both get logged at once; reset then
    // deletes the one that did compile.
    if (vertexShader_ == 0 || fragmentShader_ == 0) {
        reset();
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    return true;
}

unsigned Program::compile(unsigned stage, const std::string& header, const std::string& source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    GLuint shader = glCreateShader(stage);
    // GL joins the two strings into one source, which is why line numbers in its log include the
    // header.
    const GLchar* parts[] = {header.c_str(), source.c_str()};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        logCompileErrors(stageName, shaderInfoLog(shader), source, countLines(header));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Can be called again on the same program. It doesn't refresh the projection location or the
// sampler; updateUniforms has to follow, as in init.
bool Program::link() {
    if (program_ == 0) {
        logAt(LogLevel::Error, "program: link without compiled shaders");
        return false;
    }
    // Attribute locations take effect only at the next link, so they are bound before it. They
    // give programs the same vertex layout.
    glBindAttribLocation(program_, position, "a_position");
    glBindAttribLocation(program_, texCoord, "a_texCoord");
    glBindAttribLocation(program_, color, "a_color");
    glLinkProgram(program_);
    GLint status = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program_, length, nullptr, text.data());
        logAt(LogLevel::Error, "program link failed: %s", text.c_str());
        linked_ = false;
        return false;
    }
    linked_ = true;
    // Both values change with each successful link, so a holder of older locations can tell that
    // they are out of date. The cached ones are dropped for the same reason.
    ++linkGeneration_;
    stamp_ = nextRenderStamp();
    uniformLocations_.clear();
    return true;
}

void Program::updateUniforms() {
    if (!linked_) {
        return;
    }
    projectionLocation_ = glGetUniformLocation(program_, projectionUniform);
    const GLint sampler = glGetUniformLocation(program_, textureUniform);
    // The location is -1 when the shader doesn't use the texture. glUniform1i acts on the program
    // in use, so this one is selected first, and it stays selected afterwards.
    if (sampler >= 0) {
        glUseProgram(program_);
        glUniform1i(sampler, 0);
    }
}

// Deletes the GL objects, so their context must be current. The zero tests make it harmless on a
// program that was never built, and a second call does nothing.
void Program::reset() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    if (vertexShader_ != 0) {
        glDeleteShader(vertexShader_);
    }
    if (fragmentShader_ != 0) {
        glDeleteShader(fragmentShader_);
    }
    abandon();
}

// Forgets the names without calling GL, for when the context that owned them is gone. The sources
// are kept.
void Program::abandon() {
    program_ = 0;
    vertexShader_ = 0;
    fragmentShader_ = 0;
    linked_ = false;
    projectionLocation_ = -1;
    uniformLocations_.clear();
}

int Program::getUniformLocation(const std::string& uniform) const {
    if (!linked_) {
        return -1;
    }
    auto found = uniformLocations_.find(uniform);
    if (found == uniformLocations_.end()) {
        // A result of -1 is cached too, so a uniform the program lacks is looked up only once per
        // link.
        found = uniformLocations_.emplace(uniform, glGetUniformLocation(program_, uniform.c_str()))
                    .first;
    }
    return found->second;
}

void Program::use() const {
    glUseProgram(program_);
}

void Program::setProjection(const Mat4& projection) const {
    setUniformMat4(projectionLocation_, projection);
}

// Writes to whichever program is in use, so use() has to come first. A location of -1 is skipped
// when going to GL, but a capture is given it as it is.
void Program::setUniformMat4(int location, const Mat4& matrix) {
    if (UniformCapture* capture = UniformCapture::active()) {
        capture->add(location, matrix.m.data(), matrix.m.size());
    } else if (location >= 0) {
        // GLES 2 takes no transposed matrices, so the 16 values must already be in column order.
        glUniformMatrix4fv(location, 1, GL_FALSE, matrix.m.data());
    }
}

void Program::setUniformFloat(int location, float value) {
    if (UniformCapture* capture = UniformCapture::active()) {
        capture->add(location, &value, 1);
    } else if (location >= 0) {
        glUniform1f(location, value);
    }
}

void Program::setUniformVec2(int location, float x, float y) {
    if (UniformCapture* capture = UniformCapture::active()) {
        // The capture takes a run of floats, so the separate values are gathered into an array
        // first.
        const float values[] = {x, y};
        capture->add(location, values, 2);
    } else if (location >= 0) {
        glUniform2f(location, x, y);
    }
}

void Program::setUniformVec4(int location, float x, float y, float z, float w) {
    if (UniformCapture* capture = UniformCapture::active()) {
        const float values[] = {x, y, z, w};
        capture->add(location, values, 4);
    } else if (location >= 0) {
        glUniform4f(location, x, y, z, w);
    }
}

} // namespace stage
