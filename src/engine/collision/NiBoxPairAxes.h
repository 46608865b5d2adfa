#pragma once
// The fifteen separating axes of two oriented boxes A and B whose centre offset D = cB - cA changes
// linearly over a time interval, from `offsetStart` to `offsetEnd`, and the six further axes that
// contain the relative motion. What the box-box tests (and the box trees) project the boxes on.
//
// Axes are numbered 0..14 here: A0, A1, A2 (0-2), B0, B1, B2 (3-5), then Ai x Bj with i major
// (6-14: A0xB0, A0xB1, A0xB2, A1xB0, ...). The projections use the direction cosines
// Cij = Ai . Bj, not the cross products, and no axis is normalised: a cross axis of parallel edges
// projects everything to 0.

#include "engine/main/math/NiPoint3.h"

class NiBoxBV;

class NiBoxPairAxes {
public:
    static constexpr int AXIS_COUNT = 15;
    static constexpr int FIRST_CROSS_AXIS = 6;

    struct Projection {
        float start;   // L . D at the start of the interval
        float end;     // L . D at its end
        float radius;  // the two boxes' projected radii, summed
    };

    NiBoxPairAxes(const NiBoxBV& a, const NiBoxBV& b, const NiPoint3& offsetStart, const NiPoint3& offsetEnd);

    Projection Project(int axis) const;
    float Cosine(int i, int j) const { return m_afCosine[i][j]; }

    // Whether one of the axes w x A0, w x A1, w x A2, w x B0, w x B1, w x B2 (in this order) separates
    // the boxes: on them the projected offset does not change over the interval, so it is compared
    // once, strictly (radius < |L . offsetStart|). With w = 0 they never separate.
    bool MotionSeparates(const NiPoint3& w) const;

    // The axes of a cross axis: Ai x Bj for axis FIRST_CROSS_AXIS + 3 i + j.
    static int CrossAxisOfA(int axis) { return (axis - FIRST_CROSS_AXIS) / 3; }
    static int CrossAxisOfB(int axis) { return (axis - FIRST_CROSS_AXIS) % 3; }

private:
    const NiBoxBV& m_kA;
    const NiBoxBV& m_kB;
    NiPoint3 m_kOffsetStart;
    float m_afCosine[3][3];
    float m_afAbsCosine[3][3];
    float m_afAStart[3];  // Ai . D at the start and the end
    float m_afAEnd[3];
    float m_afBStart[3];  // Bj . D
    float m_afBEnd[3];
};
