#ifndef CORVALE_DOFDEMO_GLREQUIREMENTS_H
#define CORVALE_DOFDEMO_GLREQUIREMENTS_H

#include <GL/glew.h>

#include <string>
#include <vector>

// The implementation limits that the depth-of-field frame relies on beyond
// what OpenGL 2.0 guarantees: three texture units in the blend pass, two
// texture coordinate sets on its quad, two draw buffers and colour
// attachments for the scene pass, and targets and a viewport as large as the
// screen. Checked before any resource is made.
class GlRequirements {
public:
    // Reads an implementation limit, as glGetIntegerv does.
    using Query = void (*)(GLenum name, GLint* values);

    // One line per limit below what a frame of width x height needs, naming
    // the limit, what the frame needs and what the implementation offers;
    // none when every limit is met.
    static std::vector<std::string> Shortfalls(int width, int height, Query query);
    // Writes the shortfalls of the current context on standard error; true
    // when there is none.
    static bool Check(int width, int height);
};

#endif
