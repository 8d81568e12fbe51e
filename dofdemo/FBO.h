#ifndef CORVALE_DOFDEMO_FBO_H
#define CORVALE_DOFDEMO_FBO_H

#include <GL/glew.h>

// Off-screen target of the scene pass: two colour textures (attachments 0
// and 1) and a depth renderbuffer.
struct FBO {
    GLuint frame;
    GLuint depth;
    GLuint texids[2];
};

#endif
