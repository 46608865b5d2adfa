#pragma once
// The morph targets of a vertex-morphed mesh: several full copies of its vertex positions, each with
// a name, all of the same vertex count. With relative targets, target 0 is the base shape and the
// others are offsets added to it.
//
// Stream forms (always saved in the newest):
//   up to 10.1.0.103        per target: float keys (its weight track) and the vertices; the loader
//                           names the targets "MT 0", "MT 1", ... and turns keys into a legacy
//                           interpolator that the morpher controller takes over in its link step
//   10.1.0.104 - 20.1.0.2   per target: name, legacy weight, vertices
//   from 20.1.0.3           per target: name, vertices
// A block whose targets the rest of the file cannot hold fails the load as malformed.

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NifVersion.h"

#include <cstdint>
#include <vector>

class NiMorphData : public NiObject {
    NI_DECLARE_STREAMABLE(NiMorphData)

public:
    // The last file version whose targets carry a legacy weight.
    static constexpr uint32_t LAST_LEGACY_WEIGHT_VERSION = NifPackVersion(20, 1, 0, 2);

    NiMorphData() = default;
    ~NiMorphData() override;

    // Replaces the targets by `targets` zeroed, unnamed targets of `vertices` positions each.
    void AllocateTargets(uint32_t targets, uint32_t vertices);

    uint32_t GetNumTargets() const { return static_cast<uint32_t>(m_kTargets.size()); }
    uint32_t GetNumVertsPerTarget() const { return m_uiNumVertsPerTarget; }
    bool GetRelativeTargets() const { return m_bTargetsRelative; }
    void SetRelativeTargets(bool relative) { m_bTargetsRelative = relative; }

    // Target access; null (or 0) outside the targets.
    NiPoint3* GetTargetVerts(uint32_t target);
    const NiPoint3* GetTargetVerts(uint32_t target) const;
    const NiSharedString& GetTargetName(uint32_t target) const;
    void SetTargetName(uint32_t target, const NiSharedString& name);
    float GetLegacyWeight(uint32_t target) const;
    NiFloatInterpolator* GetLegacyInterpolator(uint32_t target) const;

    // --- NiObject operations ---
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then every target name
    void SaveToStream(NifStream& stream) override;
    // Equal counts and relative flag; per target the same name and equal vertices.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, the header "NiMorphData", "m_uiNumTargets", "m_uiNumVertsPerTarget", the
    // header "MorphTargets" and an "m_pcName" line per target.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    struct TargetShape {
        std::vector<NiPoint3> m_kVerts;
        NiSharedString m_kName;
        float m_fLegacyWeight = 0.0f;
        NiPointer<NiFloatInterpolator> m_spLegacyInterp;
    };

    // One target of the open stream's form; false when the stream failed.
    bool LoadTarget(NifStream& stream, uint32_t index, TargetShape& target);

    uint32_t m_uiNumVertsPerTarget = 0;
    bool m_bTargetsRelative = false;
    std::vector<TargetShape> m_kTargets;
};

using NiMorphDataPtr = NiPointer<NiMorphData>;
