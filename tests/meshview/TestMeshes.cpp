/*
 * Builds an indexed cube whose corner number carries x in bit 0, y in bit 1 and z in bit 2, so
 * corner 5 is (1, -1, 1).
 */
#include "TestMeshes.h"

Model cubeWithoutNormals()
{
    Model model;
    model.vertexCount = 8;
    for (int z = -1; z <= 1; z += 2)
        for (int y = -1; y <= 1; y += 2)
            for (int x = -1; x <= 1; x += 2)
                model.positions.insert(model.positions.end(), {float(x), float(y), float(z)});
    const std::uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        model.triangles.insert(model.triangles.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    return model;
}
