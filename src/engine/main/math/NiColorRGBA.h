#pragma once
// A colour with alpha: four floats r, g, b, a (usually 0..1).

class NifStream;

class NiColorRGBA {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr NiColorRGBA() = default;
    constexpr NiColorRGBA(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const NiColorRGBA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const NiColorRGBA& c) const { return !(*this == c); }
    // Each component equal as a float: a NaN anywhere makes it false, even against itself.
    bool Equals(const NiColorRGBA& c) const { return *this == c; }

    void LoadBinary(NifStream& stream);  // r, g, b, a as float32
    void SaveBinary(NifStream& stream) const;
    // "<label> = (r,g,b,a)" with %5.3f; NiMemAlloc'd.
    char* DebugString(const char* label) const;
};
