#pragma once
// A view volume: left, right, top and bottom at unit distance from the eye for a perspective view
// (in world units for an orthographic one), the near and far distances, and the projection kind.
// The default is a camera's initial volume.

class NiFrustum {
public:
    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;
    bool m_bOrtho = false;

    constexpr NiFrustum() = default;
    // Only the projection kind; the caller assigns the six planes (until then: the defaults).
    constexpr explicit NiFrustum(bool ortho) : m_bOrtho(ortho) {}
    constexpr NiFrustum(float left, float right, float top, float bottom, float nearDistance, float farDistance,
                        bool ortho)
        : m_fLeft(left), m_fRight(right), m_fTop(top), m_fBottom(bottom), m_fNear(nearDistance), m_fFar(farDistance),
          m_bOrtho(ortho)
    {
    }

    bool operator==(const NiFrustum& other) const
    {
        return m_fLeft == other.m_fLeft && m_fRight == other.m_fRight && m_fTop == other.m_fTop &&
               m_fBottom == other.m_fBottom && m_fNear == other.m_fNear && m_fFar == other.m_fFar &&
               m_bOrtho == other.m_bOrtho;
    }
    bool operator!=(const NiFrustum& other) const { return !(*this == other); }

    // "<label> = (N=..,F=..,L=..,R=..,T=..,B=..,O=0|1)" with %g, cut to the label's length + 80
    // bytes; a new NiMemAlloc text the caller frees (null when the allocation fails).
    char* GetDebugString(const char* label) const;
};
