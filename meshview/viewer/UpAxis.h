#ifndef CORVALE_MESHVIEW_VIEWER_UPAXIS_H
#define CORVALE_MESHVIEW_VIEWER_UPAXIS_H

#include <string>

// Which of the model's axes points up: +y for most modellers, +z for many
// scanners and CAD programs. The viewer turns the model so that this axis
// points up on screen, and orbits around it.
class UpAxis {
public:
    UpAxis() = default;  // +y

    // "+x", "-x", "+y", "-y", "+z" or "-z" ("x" stands for "+x"). False
    // for anything else, leaving axis unchanged.
    static bool Parse(const std::string& text, UpAxis& axis);

    int Index() const { return m_index; }  // 0, 1, 2 for x, y, z
    int Sign() const { return m_sign; }    // +1 or -1
    std::string Name() const;

    // The rotation, column-major 4x4, that turns this axis into +y: a
    // quarter or half turn that keeps the model's handedness.
    void ToYUp(float matrix[16]) const;

private:
    int m_index = 1;
    int m_sign = 1;
};

#endif
