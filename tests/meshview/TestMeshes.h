#ifndef CORVALE_TESTS_MESHVIEW_TESTMESHES_H
#define CORVALE_TESTS_MESHVIEW_TESTMESHES_H

#include "Model.h"

// A cube of side 2 around the origin without normals: 8 corners, 12
// triangles, each counter-clockwise seen from outside, two per face in the
// order -z, +z, -y, +y, -x, +x.
Model cubeWithoutNormals();

#endif
