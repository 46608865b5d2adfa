#pragma once
// A rectangle given by its four edges. Float rectangles are viewports and clear areas in unit
// coordinates of a render target (0 at the left and bottom, 1 at the right and top); unsigned ones
// are pixel areas of a buffer (top below bottom, rows counted from the top).

template <class T>
class NiRect {
public:
    T m_left = T();
    T m_right = T();
    T m_top = T();
    T m_bottom = T();

    constexpr NiRect() = default;
    constexpr NiRect(T left, T right, T top, T bottom) : m_left(left), m_right(right), m_top(top), m_bottom(bottom) {}

    bool operator==(const NiRect& other) const
    {
        return m_left == other.m_left && m_right == other.m_right && m_top == other.m_top &&
               m_bottom == other.m_bottom;
    }
    bool operator!=(const NiRect& other) const { return !(*this == other); }
};
