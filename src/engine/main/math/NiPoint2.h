#pragma once
// Two floats: a texture coordinate (u, v) or a 2D point. A plain value, compared exactly.

class NiPoint2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr NiPoint2() = default;
    constexpr NiPoint2(float fx, float fy) : x(fx), y(fy) {}

    bool operator==(const NiPoint2& p) const { return x == p.x && y == p.y; }
    bool operator!=(const NiPoint2& p) const { return !(*this == p); }
};
