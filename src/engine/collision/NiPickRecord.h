#pragma once
// One hit of a pick (NiPicker): the object hit, where and how far along the ray, which triangle and
// vertices, and, when the picker asks for them, the texture coordinate, normal and colour
// interpolated at the hit. A record is owned by its picker and reused by later picks: read it
// before the next pick.
//
// Fields a pick does not compute keep their defaults: texture coordinate (0, 0), normal (0, 0, 0),
// colour (1, 1, 1, 1), and 0 for the rest.

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiPickRecord : public NiMemObject
{
public:
    // Back to the defaults, holding `object` (and no second object).
    void Reset(NiAVObject* object);

    NiAVObjectPtr m_spObject;       // the object hit
    NiAVObjectPtr m_spSecondObject; // never set by picking; kept for readers that look at it
    NiPoint3 m_kIntersection;       // world or model space, by the picker's coordinate mode
    float m_fDistance = 0.0f;       // along the ray, in world units
    uint16_t m_usTriangleIndex = 0;
    uint16_t m_ausVertexIndex[3] = {0, 0, 0};
    NiPoint2 m_kTexture;
    NiPoint3 m_kNormal; // unit length (or zero); world or model space like the point
    NiColorRGBA m_kColor{1.0f, 1.0f, 1.0f, 1.0f};
};
