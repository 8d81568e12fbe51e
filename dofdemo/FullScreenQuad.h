#ifndef CORVALE_DOFDEMO_FULLSCREENQUAD_H
#define CORVALE_DOFDEMO_FULLSCREENQUAD_H

// The quad that covers the whole viewport, for the passes that run a program
// once per pixel of their target.
class FullScreenQuad {
public:
    // Draws the quad (-1, -1) to (1, 1) at z = 0 in immediate mode, corners
    // counter-clockwise from the lower left; each corner gives the same
    // texture coordinate (0 or 1 on s and t) to the first `coordinateSets`
    // texture units before its vertex.
    static void Draw(int coordinateSets);
};

#endif
