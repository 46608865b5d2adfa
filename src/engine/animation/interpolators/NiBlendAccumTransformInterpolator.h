#pragma once
// The transform blend of an accumulation root: instead of replaying the blended pose of its items it
// adds up their motion. Every update measures how far each item moved since its previous update (also
// across the wrap-around of a looping item), blends these changes by the normalised weights and adds
// the result to the accumulated transform, so that a looping walk keeps walking instead of jumping
// back at every loop.
//
// One record per item slot remembers the item's last time and value, its latest change and the
// frame that turns its translation changes into the accumulated frame. The accumulation re-bases
// whenever the blend switches between one item and several, so the output stays continuous across
// sequence changes.

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/main/math/NiMat3.h"

class NiBlendAccumTransformInterpolator : public NiBlendInterpolator {
    NI_DECLARE_STREAMABLE(NiBlendAccumTransformInterpolator)

public:
    // The accumulation state of one item slot.
    struct AccumArrayItem {
        float m_fLastTime = NO_TIME;     // of the item's previous evaluation
        NiQuatTransform m_kLastValue;    // the item's value at that time
        NiQuatTransform m_kDeltaValue;   // the change since the previous evaluation (several items), or
                                         // the whole-cycle change (single item)
        NiMat3 m_kRefFrame = NiMat3::IDENTITY;  // turns translation changes into the accumulated frame

        void Reset() { *this = AccumArrayItem(); }
    };

    NiBlendAccumTransformInterpolator() = default;  // no slots, no records (stream loading)
    NiBlendAccumTransformInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);
    ~NiBlendAccumTransformInterpolator() override;

    const NiQuatTransform& GetAccumulatedTransform() const { return m_kAccumulatedTransform; }
    const AccumArrayItem* GetAccumRecord(uint8_t index) const;  // null outside the array

    // --- the operation added by this class ---
    // False when nothing has accumulated yet; otherwise the accumulation, followed by the single
    // item's last value while there is exactly one item.
    virtual bool ReadAccumulation(NiQuatTransform& value);

    // --- NiInterpolator / NiBlendInterpolator operations ---
    // The accumulated transform after this update's motion; false when there is none. The last update
    // time is always set.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;
    bool AcceptsInterpolator(const NiInterpolator* interpolator) const override;  // SupportsTransform
    // The item operations keep the records in step with the slots.
    uint8_t AddItem(NiInterpolator* interpolator, float weight, int8_t priority, float easeFactor) override;
    NiInterpolatorPtr RemoveItem(uint8_t index) override;
    bool GrowItemArray() override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // the copy does not re-base
    // The blend block, then per slot the last value, the change and the frame, then the accumulated
    // transform. Record times are not stored: they restart at -FLT_MAX.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // then equal accumulated transforms
    // The blend lines, the header "NiBlendAccumTransformInterpolator" and the accumulated transform.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void CopyMembers(NiBlendAccumTransformInterpolator* copy, NiCloneContext& context) const;

private:
    bool UpdateSingle(float time, NiObjectNET* target, NiQuatTransform& value);
    // The single item's record follows its item; a time earlier than the last one is a wrap-around.
    void AccumulateSingle(float time, NiObjectNET* target);
    // A slot's change since its last evaluation, wrap-around included.
    void AccumulateItem(uint8_t index, float time, NiObjectNET* target);
    // The weighted blend of the slots' changes (of their values while nothing has accumulated),
    // added to the accumulation.
    bool BlendChanges(NiQuatTransform& value);
    // qA * conj(qV) as a matrix, an absent rotation counting as none.
    NiMat3 FrameBetween(const NiQuatTransform& accumulated, const NiQuatTransform& value) const;

    NiQuatTransform m_kAccumulatedTransform;   // all parts absent until the first update
    AccumArrayItem* m_pkAccumArray = nullptr;  // m_ucArraySize records (NiNewArray), owned
    bool m_bReset = false;                     // re-base the accumulation at the next update
};

using NiBlendAccumTransformInterpolatorPtr = NiPointer<NiBlendAccumTransformInterpolator>;
