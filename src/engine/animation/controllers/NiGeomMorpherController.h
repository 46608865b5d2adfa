#pragma once
// Vertex morphing: blends the morph targets of a NiMorphData into the vertices of its target geometry
// with one animated weight per target (a float interpolator each).
//
// Update only marks the morph as pending; the weights are evaluated and the vertices rebuilt in
// OnPreDraw, just before the geometry is drawn, so a geometry that is not drawn is not morphed.
// The rebuild: vertex k = sum of w_i x target_i vertex k over the targets whose weight is at least
// 0.001 in magnitude; with relative targets target 0 (the base shape) always weighs 1.
//
// TRAP: the rebuild reads target vertex k for every vertex of the geometry. A geometry with more
// vertices than the targets hold is left unmorphed.
//
// Stream forms: up to 10.1.0.103 the interpolators come from the morph data's legacy tracks; 10.1.0.104
// to 20.1.0.2 a list of interpolator links with the weights in the morph data; from 20.1.0.3 an
// interpolator link and a weight per target (the form always saved).

#include "engine/animation/controllers/NiInterpController.h"
#include "engine/animation/interpolators/NiInterpolator.h"
#include "engine/animation/controllers/NiMorphData.h"

#include <cstdint>
#include <vector>

class NiGeometry;
class NiPoint3;

class NiGeomMorpherController : public NiInterpController {
    NI_DECLARE_STREAMABLE(NiGeomMorpherController)

public:
    static constexpr uint16_t UPDATE_NORMALS_MASK = 0x0001;  // morph flags: recompute normals after a morph
    static constexpr float MIN_WEIGHT = 0.001f;              // smaller weights (in magnitude) add nothing

    NiGeomMorpherController() = default;
    ~NiGeomMorpherController() override;

    uint16_t GetMorphFlags() const { return m_usMorphFlags; }
    void SetMorphFlags(uint16_t flags) { m_usMorphFlags = flags; }
    bool GetAlwaysUpdate() const { return m_bUpdateEveryTime; }
    void SetAlwaysUpdate(bool always) { m_bUpdateEveryTime = always; }
    bool IsMorphPending() const { return m_bMorphPending; }

    NiMorphData* GetMorphData() const { return m_spMorphBlock; }
    // Takes the data and rebuilds the weighted targets (one empty entry per morph target, weight 0);
    // with `updateBound`, the target's bound follows the new targets.
    void AttachMorphData(NiMorphData* data, bool updateBound);
    float GetWeight(uint16_t index) const;  // the last evaluated weight; 0 outside the targets
    void SetWeight(uint16_t index, float weight);

    // The target geometry data's vertices; null without a target.
    NiPoint3* GetTargetVertices() const;
    // The target geometry data's model bound becomes the union of the bounds of all morph targets.
    void UpdateTargetBound();

    // --- NiTimeController operations ---
    // Marks the morph pending when the time changed (always under manager control or with the
    // always-update flag); the vertices are not touched.
    void Update(float time) override;
    void SetTarget(NiObjectNET* target) override;  // only a NiGeometry; anything else: no target
    bool ChangesVertices() const override;         // true
    void OnPreDraw() override;                     // the rebuild, when a morph is pending
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiGeometry

    // --- NiInterpController operations: one interpolator per morph target ---
    uint16_t CountInterpolators() const override;  // the morph targets, 0 without data
    const char* InterpolatorNameAt(uint16_t index) const override;  // the target's name
    // The first target whose name equals `name` in any letter case; 0xFFFF for none or a null name.
    uint16_t FindInterpolatorIndex(const char* name) const override;
    NiInterpolator* InterpolatorAt(uint16_t index) const override;
    void PutInterpolator(NiInterpolator* interpolator, uint16_t index) override;  // nothing outside
    // Outside manager control: the range over every target interpolator; (0, 0) without any.
    void RefreshKeyTimeBounds() override;
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;  // a NiFloatInterpolator of the weight
    // A NiFloatInterpolator is pinned to the target's weight; others are left alone.
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;
    // A NiBlendFloatInterpolator.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    void EnsureInterpolatorKeysAtRange(float begin, float end) override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;  // SupportsFloat

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CloneFixup(NiCloneContext& context) override;  // then every target interpolator's
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the data and every interpolator
    void SaveToStream(NifStream& stream) override;
    // The NiTimeController test, equal data, per target both interpolators null or equal, equal weights.
    bool IsEqualTo(const NiObject* other) const override;

private:
    struct WeightedTarget {
        NiInterpolatorPtr m_spInterpolator;
        float m_fWeight = 0.0f;
    };

    NiGeometry* GetGeometry() const;
    // Step 1 of the rebuild: the weights at the scaled time, stored.
    void EvaluateWeights();

    uint16_t m_usMorphFlags = 0;
    NiMorphDataPtr m_spMorphBlock;
    std::vector<WeightedTarget> m_kTargets;
    bool m_bMorphPending = false;
    bool m_bUpdateEveryTime = false;
};

using NiGeomMorpherControllerPtr = NiPointer<NiGeomMorpherController>;
