// NiMat3: Euler angles in the z, x, y order.
#include "engine/main/math/NiMat3.h"

#include "engine/main/math/NiMath.h"

#include <cmath>

void NiMat3::FromEulerAnglesZXY(float z, float x, float y)
{
    NiMat3 rz;
    NiMat3 rx;
    NiMat3 ry;
    rz.MakeZRotation(z);
    rx.MakeXRotation(x);
    ry.MakeYRotation(y);
    *this = rz * rx * ry;
}

bool NiMat3::ToEulerAnglesZXY(float& z, float& x, float& y) const
{
    const float v = m_afEntry[2][1];
    if (v <= -1.0f) {
        x = NI_HALF_PI;
    } else if (v >= 1.0f) {
        x = -NI_HALF_PI;
    } else {
        x = -std::asin(v);
    }

    if (x > -NI_HALF_PI && x < NI_HALF_PI) {
        z = -NiFastATan2(-m_afEntry[0][1], m_afEntry[1][1]);
        y = -NiFastATan2(-m_afEntry[2][0], m_afEntry[2][2]);
        return true;
    }
    // At a pole only z + y (or z - y) is defined: all of it goes to z.
    y = 0.0f;
    if (x <= -NI_HALF_PI) {
        z = NiFastATan2(m_afEntry[0][2], m_afEntry[0][0]);
    } else {
        z = -NiFastATan2(m_afEntry[0][2], m_afEntry[0][0]);
    }
    return false;
}
