#pragma once
// A colour of three floats r, g, b (usually 0..1).

class NifStream;

class NiColor {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    static const NiColor BLACK;
    static const NiColor WHITE;

    constexpr NiColor() = default;
    constexpr NiColor(float red, float green, float blue) : r(red), g(green), b(blue) {}

    bool operator==(const NiColor& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const NiColor& c) const { return !(*this == c); }

    void LoadBinary(NifStream& stream);  // r, g, b as float32
    void SaveBinary(NifStream& stream) const;
    // "<label> = (r,g,b)" with %5.3f; NiMemAlloc'd.
    char* DebugString(const char* label) const;
};

inline constexpr NiColor NiColor::BLACK(0.0f, 0.0f, 0.0f);
inline constexpr NiColor NiColor::WHITE(1.0f, 1.0f, 1.0f);
