#include "UpAxis.h"

bool UpAxis::Parse(const std::string& text, UpAxis& axis)
{
    std::string rest = text;
    int sign = 1;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        sign = rest[0] == '-' ? -1 : 1;
        rest.erase(0, 1);
    }
    if (rest.size() != 1 || rest[0] < 'x' || rest[0] > 'z')
        return false;
    axis.m_index = rest[0] - 'x';
    axis.m_sign = sign;
    return true;
}

std::string UpAxis::Name() const { return std::string(m_sign < 0 ? "-" : "+") + char('x' + m_index); }

void UpAxis::ToYUp(float matrix[16]) const
{
    // Where each model axis goes: the images of x, y and z in turn.
    static const float kRotations[3][2][9] = {
        // x up: a quarter turn about z; -x up: the opposite one.
        {{0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
        // y up: nothing; -y up: a half turn about x.
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
        // z up: a quarter turn about x, so the model's -y faces the viewer;
        // -z up: the opposite one.
        {{1, 0, 0, 0, 0, -1, 0, 1, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    };
    // Those images are the matrix's columns.
    const float* columns = kRotations[m_index][m_sign < 0 ? 1 : 0];
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            matrix[4 * c + r] = (c < 3 && r < 3) ? columns[3 * c + r] : (c == r ? 1.0f : 0.0f);
}
