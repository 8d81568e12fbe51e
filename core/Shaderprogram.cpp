/*
 * Compiles a vertex and a fragment shader from files, links them into a GL program and sends
 * uniforms to it by name. The constructor only stores the file names; initialize does the GL work
 * and so needs a current context. After that, bindShader makes the program current, which the
 * sendUniform calls rely on, and unload releases the GL objects. Locations are looked up once per
 * name and kept in maps.
 */
#include "Shaderprogram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

// Locations are cached unsigned; -1 ("no such name") round-trips through
// 0xFFFFFFFF back to -1, which the uniform calls silently ignore.
GLint asLocation(GLuint cached) { return static_cast<GLint>(cached); }

}  // namespace

Shaderprogram::Shaderprogram(const std::string& vertexShader, const std::string& fragmentShader)
{
    m_vertexShader.filename = vertexShader;
    m_fragmentShader.filename = fragmentShader;
}

Shaderprogram::~Shaderprogram() = default;

// Each step needs the one before: source, compile, attach, link. The first failure ends the
// sequence with false after a message on standard error.
bool Shaderprogram::initialize()
{
    m_programID = glCreateProgram();
    m_vertexShader.id = glCreateShader(GL_VERTEX_SHADER);
    m_fragmentShader.id = glCreateShader(GL_FRAGMENT_SHADER);

    m_vertexShader.source = readFile(m_vertexShader.filename);
    m_fragmentShader.source = readFile(m_fragmentShader.filename);
    // An empty string is how readFile reports failure, so a shader file that is really empty is
    // refused as well.
    if (m_vertexShader.source.empty() || m_fragmentShader.source.empty())
        return false;

    for (const Shader* shader : {&m_vertexShader, &m_fragmentShader}) {
        const GLchar* text = shader->source.c_str();
        // A null length array tells GL that the text ends at its zero character.
        glShaderSource(shader->id, 1, &text, nullptr);
    }

    // A failed vertex shader skips the fragment shader, so only the first one's log appears.
    if (!compileShader(m_vertexShader) || !compileShader(m_fragmentShader)) {
        std::cerr << "Shaderprogram: Could not compile the shaders, they are invalid" << std::endl;
        return false;
    }

    glAttachShader(m_programID, m_vertexShader.id);
    glAttachShader(m_programID, m_fragmentShader.id);
    return linkProgram();
}

bool Shaderprogram::linkProgram()
{
    glLinkProgram(m_programID);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_programID, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        std::cerr << "Shaderprogram: Could not link the program of " << m_vertexShader.filename << " and "
                  << m_fragmentShader.filename << std::endl;
        outputProgramLog();
        return false;
    }
    return true;
}

// GL applies a binding at the next link, and the program exists only after initialize, which has
// already linked it; linkProgram must therefore run again. Do so before the first location
// look-up, as cached locations are not refreshed.
void Shaderprogram::bindAttrib(GLuint index, const std::string& name)
{
    glBindAttribLocation(m_programID, index, name.c_str());
}

void Shaderprogram::bindShader() { glUseProgram(m_programID); }

void Shaderprogram::unload()
{
    // GL keeps a deleted shader alive while it is attached, so detaching first lets the deletes
    // below take effect at once.
    glDetachShader(m_programID, m_vertexShader.id);
    glDetachShader(m_programID, m_fragmentShader.id);
    glDeleteShader(m_vertexShader.id);
    glDeleteShader(m_fragmentShader.id);
    glDeleteProgram(m_programID);
}

GLuint Shaderprogram::getUniformLocation(const std::string& name)
{
    const auto cached = m_uniformMap.find(name);
    if (cached != m_uniformMap.end())
        return cached->second;
    const GLuint location = static_cast<GLuint>(glGetUniformLocation(m_programID, name.c_str()));
    // A result of -1 is cached too, so an unknown or optimised-out name costs one GL query rather
    // than one per frame.
    m_uniformMap.emplace(name, location);
    return location;
}

// Has its own map because an attribute and a uniform location are unrelated numbers.
GLuint Shaderprogram::getAttribLocation(const std::string& name)
{
    const auto cached = m_attribMap.find(name);
    if (cached != m_attribMap.end())
        return cached->second;
    const GLuint location = static_cast<GLuint>(glGetAttribLocation(m_programID, name.c_str()));
    m_attribMap.emplace(name, location);
    return location;
}

// The argument's type picks the GL call: 1 ends up here and 1.0f in the float overload. GL rejects
// an integer sent to a float uniform, so the literal matters. Samplers take their texture unit
// through this overload.
void Shaderprogram::sendUniform(const std::string& name, int id)
{
    glUniform1i(asLocation(getUniformLocation(name)), id);
}

void Shaderprogram::sendUniform(const std::string& name, float scalar)
{
    glUniform1f(asLocation(getUniformLocation(name)), scalar);
}

void Shaderprogram::sendUniform(const std::string& name, float x, float y, float z)
{
    glUniform3f(asLocation(getUniformLocation(name)), x, y, z);
}

void Shaderprogram::sendUniform(const std::string& name, float red, float green, float blue, float alpha)
{
    glUniform4f(asLocation(getUniformLocation(name)), red, green, blue, alpha);
}

void Shaderprogram::sendUniform(const std::string& name, const float* matrix, bool transpose)
{
    sendUniform4x4(name, matrix, transpose);
}

void Shaderprogram::sendUniform4x4(const std::string& name, const float* matrix, bool transpose)
{
    // Without transpose GL reads the 16 floats column by column, the order in which Matrix stores
    // them.
    glUniformMatrix4fv(asLocation(getUniformLocation(name)), 1, transpose ? GL_TRUE : GL_FALSE, matrix);
}

void Shaderprogram::sendUniform3x3(const std::string& name, const float* matrix, bool transpose)
{
    // Reads nine consecutive floats; a 4x4 array would not yield its upper-left part.
    glUniformMatrix3fv(asLocation(getUniformLocation(name)), 1, transpose ? GL_TRUE : GL_FALSE, matrix);
}

// istream::read turns a failing read of the file buffer (a folder, an I/O
// error part-way) into the stream's bad state instead of an exception.
std::string Shaderprogram::readFile(const std::string& filename)
{
    // Only a regular file has an end: a pipe would block the open and a
    // device such as /dev/zero would be read until memory runs out.
    std::error_code notRegular;
    // With the error_code a missing file gives false rather than an exception.
    if (!std::filesystem::is_regular_file(filename, notRegular)) {
        std::cerr << "Shaderprogram: Could not load shader: " << filename << std::endl;
        return std::string();
    }
    std::ifstream file(filename);
    std::string text;
    char block[4096];
    while (file.good()) {
        file.read(block, sizeof block);
        // The last read usually comes up short and sets the end and fail flags, but gcount still
        // holds its bytes: a file of 5000 yields 4096 and then 904.
        text.append(block, static_cast<std::size_t>(file.gcount()));
    }
    // A file that did not open skips the loop without reaching the end, so it is caught here along
    // with read errors; partial text is not returned.
    if (file.bad() || !file.eof()) {
        std::cerr << "Shaderprogram: Could not load shader: " << filename << std::endl;
        return std::string();
    }
    return text;
}

bool Shaderprogram::compileShader(const Shader& shader)
{
    glCompileShader(shader.id);
    // A query that writes nothing leaves this non-zero and counts as success.
    GLint result = static_cast<GLint>(0xDEADBEEF);
    glGetShaderiv(shader.id, GL_COMPILE_STATUS, &result);
    if (result == 0) {
        std::cout << "Shaderprogram: Could not compile shader: " << shader.id << std::endl;
        outputShaderLog(shader.id);
        return false;
    }
    return true;
}

void Shaderprogram::outputShaderLog(GLuint shaderID)
{
    GLint infoLen = 0;
    // The length GL reports includes the terminating zero, and is 0 when there is no log.
    glGetShaderiv(shaderID, GL_INFO_LOG_LENGTH, &infoLen);
    // One extra zeroed character so that an empty log is still a valid string.
    std::vector<GLchar> infoLog(infoLen > 0 ? infoLen + 1 : 1, '\0');
    std::cerr << "Shaderprogram: Shader contains errors, please validate this shader!" << std::endl;
    glGetShaderInfoLog(shaderID, infoLen, nullptr, infoLog.data());
    std::cerr << infoLog.data() << std::endl;
}

void Shaderprogram::outputProgramLog()
{
    GLint infoLen = 0;
    glGetProgramiv(m_programID, GL_INFO_LOG_LENGTH, &infoLen);
    // Sized as in outputShaderLog: at least one zero character, so printing is valid even when GL
    // writes nothing.
    std::vector<GLchar> infoLog(infoLen > 0 ? infoLen + 1 : 1, '\0');
    glGetProgramInfoLog(m_programID, infoLen, nullptr, infoLog.data());
    std::cerr << infoLog.data() << std::endl;
}
