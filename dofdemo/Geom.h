#ifndef CORVALE_DOFDEMO_GEOM_H
#define CORVALE_DOFDEMO_GEOM_H

// Plain records of the shapes' vertex streams, packed as GL reads them:
// three floats per position or normal, two per texture coordinate.
struct Vertex {
    Vertex() : x(0), y(0), z(0) {}
    Vertex(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    float x, y, z;
};

struct TexCoord {
    TexCoord() : s(0), t(0) {}
    TexCoord(float s_, float t_) : s(s_), t(t_) {}
    float s, t;
};

static_assert(sizeof(Vertex) == 12, "Vertex must pack to 3 floats");
static_assert(sizeof(TexCoord) == 8, "TexCoord must pack to 2 floats");

#endif
