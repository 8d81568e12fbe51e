/*
 * Turns GLSL source into a linked program and reports failure as text instead of throwing. Build
 * compiles both stages before it judges the outcome, so one log can hold the errors of both, and
 * it links only while that log is still empty. The calls act on the GL context that is current at
 * the time.
 */
#include "GlProgram.h"

namespace {

// The info log of a shader (glGetShaderiv, glGetShaderInfoLog) or a program.
template <typename GetValue, typename GetLog>
std::string InfoLog(GLuint object, GetValue getValue, GetLog getLog)
{
    GLint length = 0;
    getValue(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        getLog(object, length, nullptr, &log[0]);
    // GL counts the terminating zero in the length, so going through c_str() drops it from the
    // end.
    return log.c_str();
}

}  // namespace

GLuint GlProgram::Compile(GLenum stage, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
        log = "shader does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    return shader;
}

bool GlProgram::Link(GLuint program, std::string& log)
{
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
        log = "program does not link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    return linked == GL_TRUE;
}

GLuint GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource, std::string& log,
                        const std::vector<std::string>& attributes)
{
    log.clear();
    const GLuint program = glCreateProgram();
    for (const GLenum stage : {GLenum(GL_VERTEX_SHADER), GLenum(GL_FRAGMENT_SHADER)}) {
        std::string stageLog;
        const GLuint shader = Compile(stage, stage == GL_VERTEX_SHADER ? vertexSource : fragmentSource, stageLog);
        log += stageLog;
        glAttachShader(program, shader);
        // GL only marks an attached shader for deletion; it lives on until the program is deleted.
        glDeleteShader(shader);
    }
    // A bound location takes effect at the next link, so this has to come before Link.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        glBindAttribLocation(program, GLuint(i), attributes[i].c_str());
    if (log.empty() && Link(program, log))
        return program;
    glDeleteProgram(program);
    return 0;
}
