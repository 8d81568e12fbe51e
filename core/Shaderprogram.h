#ifndef CORVALE_CORE_SHADERPROGRAM_H
#define CORVALE_CORE_SHADERPROGRAM_H

#include <map>
#include <string>

// GL's own names for these types; declared here so that this header can come
// before either <GL/gl.h> or <GL/glew.h>.
typedef unsigned int GLuint;

// One GLSL program from a vertex and a fragment source file, with uniforms
// sent by name through a location cache. Construction makes no GL call.
class Shaderprogram {
public:
    struct Shader {
        GLuint id = 0;
        std::string filename;
        std::string source;
    };

    Shaderprogram(const std::string& vertexShader, const std::string& fragmentShader);
    virtual ~Shaderprogram();

    // Reads, compiles, attaches and links; false after the reason is
    // reported.
    bool initialize();
    // Links and checks the result; a failure is reported with the program's
    // log on standard error.
    bool linkProgram();
    void bindAttrib(GLuint index, const std::string& name);
    void bindShader();
    void unload();

    GLuint getUniformLocation(const std::string& name);
    GLuint getAttribLocation(const std::string& name);

    void sendUniform(const std::string& name, int id);
    void sendUniform(const std::string& name, float scalar);
    void sendUniform(const std::string& name, float x, float y, float z);
    void sendUniform(const std::string& name, float red, float green, float blue, float alpha);
    void sendUniform(const std::string& name, const float* matrix, bool transpose);
    void sendUniform4x4(const std::string& name, const float* matrix, bool transpose);
    void sendUniform3x3(const std::string& name, const float* matrix, bool transpose);

    GLuint programID() const { return m_programID; }

private:
    std::string readFile(const std::string& filename);
    bool compileShader(const Shader& shader);
    void outputShaderLog(GLuint shaderID);
    void outputProgramLog();

    Shader m_vertexShader;
    Shader m_fragmentShader;
    GLuint m_programID = 0;
    std::map<std::string, GLuint> m_uniformMap;
    std::map<std::string, GLuint> m_attribMap;
};

#endif
