#pragma once
// What the current Direct3D 9 renderer can run, as binary-shader implementations are chosen by it:
// the highest, lowest and target version of each program kind, the platforms and whether software
// vertex processing is there. Geometry programs do not exist on Direct3D 9: their range is fixed.

#include <cstdint>

class NSBRequirements;
class NiRenderer;

struct NSBSelectionCriteria {
    static constexpr uint32_t NO_VERTEX_VERSION = 0xFFFE0000;  // version 0.0 of each kind
    static constexpr uint32_t NO_GEOMETRY_VERSION = 0xFFFD0000;
    static constexpr uint32_t NO_PIXEL_VERSION = 0xFFFF0000;
    static constexpr uint32_t NO_USER_VERSION = 0xFFFE0000;

    struct Range {
        uint32_t maximum = 0;
        uint32_t minimum = 0;
        uint32_t target = 0;  // never above the maximum
    };

    Range vertex;
    Range geometry{0xFFFD0400, NO_GEOMETRY_VERSION, 0xFFFD0400};
    Range pixel;
    Range user;
    uint32_t platforms = 0;
    bool softwareVertexProcessing = false;

    // From the renderer's version record; all zero (nothing runs) when it is not a Direct3D 9 one.
    static NSBSelectionCriteria FromRenderer(NiRenderer* renderer);

    // A requirements record's versions, 0 read as version 0.0 of its kind (no record: all 0.0).
    struct Versions {
        uint32_t vertex = NO_VERTEX_VERSION;
        uint32_t geometry = NO_GEOMETRY_VERSION;
        uint32_t pixel = NO_PIXEL_VERSION;
        uint32_t user = NO_USER_VERSION;
    };
    static Versions EffectiveVersions(const NSBRequirements* requirements);
};
