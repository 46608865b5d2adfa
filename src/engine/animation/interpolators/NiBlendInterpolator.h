#pragma once
// Mixes the values of several source interpolators into one. A controller holds a blend while the
// sequence machinery plays or cross-fades several sequences on its target: each sequence adds one
// item (its interpolator, a weight, a priority and an ease factor), the blend computes a normalised
// weight per item and combines the item values by value kind. The typed subclasses (transform,
// quaternion, point, float, colour, bool) implement the combination; the accumulating transform
// blend builds on the same items.
//
// Items live in a byte-sized array of slots (255 marks "no slot"), grown by 2 when full, at most
// 254 slots. With one item the blend takes the single path: the item's value, weights ignored.
// Normalised weights are computed lazily: any change of items, weights or ease factors marks them
// stale and the next update (NormalizeWeights) recomputes them.
//
// Under manager control (flag bit 0) the owning controller passes -FLT_MAX as the time and the
// sequence machinery sets every item's time with ChangeItemTime; such a blend saves no items.

#include "engine/animation/interpolators/NiInterpolator.h"

#include <cfloat>
#include <cstdint>

class NiBlendInterpolator : public NiInterpolator {
    NI_DECLARE_RTTI

public:
    static constexpr uint8_t INVALID_INDEX = 255;       // "no slot"
    static constexpr uint8_t ms_ucArrayGrowBy = 2;
    static constexpr uint8_t MAX_ARRAY_SIZE = 254;
    static constexpr int8_t NO_PRIORITY = -128;

    static constexpr uint8_t MANAGER_CONTROLLED_MASK = 0x01;
    static constexpr uint8_t ONLY_USE_HIGHEST_WEIGHT_MASK = 0x02;
    static constexpr uint8_t WEIGHTS_CHANGED_MASK = 0x04;

    // One slot of the item array; a null interpolator marks an empty slot.
    struct InterpArrayItem {
        NiInterpolatorPtr m_spInterpolator;
        float m_fWeight = 0.0f;            // given by the sequence
        float m_fNormalizedWeight = 0.0f;  // the computed share, 0 to 1
        int8_t m_cPriority = 0;
        float m_fEaseFactor = 0.0f;        // the ease-in/ease-out state of the item's sequence, 0 to 1
        float m_fUpdateTime = NO_TIME;     // the item's time under manager control

        void Clear() { *this = InterpArrayItem(); }  // releases the interpolator
    };

    ~NiBlendInterpolator() override;  // releases the items last slot first

    // --- the virtual operations added after NiInterpolator's, in this order ---
    // Puts the interpolator into the first empty slot (growing the array when full) and returns the
    // slot; 255, with nothing changed, when no slot can be made or the interpolator is null.
    virtual uint8_t AddItem(NiInterpolator* interpolator, float weight, int8_t priority, float easeFactor);
    // Empties the slot and hands its interpolator to the caller; null, with nothing changed, for a
    // slot outside the array or an empty one.
    virtual NiInterpolatorPtr RemoveItem(uint8_t index);
    // Whether the interpolator produces the blend's value kind.
    virtual bool AcceptsInterpolator(const NiInterpolator* interpolator) const = 0;
    // Two more empty slots; false (nothing changed) when the array would pass 254 slots.
    virtual bool GrowItemArray();

    // Recomputes the normalised weights when they are stale (priorities, eases, the threshold and
    // highest-weight-only), and marks them fresh.
    void NormalizeWeights();
    // The single slot with one item; otherwise the first slot with the greatest normalised weight
    // above 0; 255 when there is none.
    uint8_t IndexOfHighestWeight() const;

    // Item setters of the sequence machinery; a slot outside the array is ignored. Weight and ease
    // are not stored for the single item (the single path ignores them).
    void ChangeItemWeight(uint8_t index, float weight);
    void ChangeItemEase(uint8_t index, float easeFactor);
    // The single time for the single item, else the slot's update time.
    void ChangeItemTime(uint8_t index, float time);

    // --- items and fields ---
    uint8_t GetArraySize() const { return m_ucArraySize; }
    uint8_t GetInterpCount() const { return m_ucInterpCount; }
    uint8_t GetSingleIdx() const { return m_ucSingleIdx; }
    NiInterpolator* GetSingleInterpolator() const { return m_pkSingleInterpolator; }
    float GetSingleTime() const { return m_fSingleTime; }
    int8_t GetHighPriority() const { return m_cHighPriority; }
    int8_t GetNextHighPriority() const { return m_cNextHighPriority; }
    float GetWeightThreshold() const { return m_fWeightThreshold; }
    void SetWeightThreshold(float threshold) { m_fWeightThreshold = threshold; }
    uint8_t GetFlags() const { return m_uFlags; }
    bool GetManagerControlled() const { return (m_uFlags & MANAGER_CONTROLLED_MASK) != 0; }
    void SetManagerControlled(bool controlled) { SetFlag(MANAGER_CONTROLLED_MASK, controlled); }
    bool GetOnlyUseHighestWeight() const { return (m_uFlags & ONLY_USE_HIGHEST_WEIGHT_MASK) != 0; }
    void SetOnlyUseHighestWeight(bool onlyHighest);  // marks the weights stale
    bool GetWeightsChanged() const { return (m_uFlags & WEIGHTS_CHANGED_MASK) != 0; }
    // The slot (null outside the array).
    const InterpArrayItem* GetItem(uint8_t index) const;
    NiInterpolator* GetInterpolator(uint8_t index) const;  // null outside the array or for an empty slot

    // --- NiInterpolator operations: forwarded to the single interpolator, else to every item's ---
    void CollapseConstant() override;
    void EnsureKeysAtRange(float begin, float end) override;

    // --- NiObject operations ---
    // The current form: flags, size, threshold, then (not manager-controlled) the item state, the
    // items and the single-interpolator link. Files 10.1.0.104 to 10.1.0.111 carry the older forms.
    // A count or single index the item array cannot hold fails the load.
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the items' interpolators (not managed)
    void SaveToStream(NifStream& stream) override;
    // Same type, size, items (update times aside), flags, threshold, count, single slot and single
    // interpolator, single time and priorities.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiInterpolator lines, the header "NiBlendInterpolator" and the item-array fields.
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;  // the items' interpolators

protected:
    NiBlendInterpolator();  // no array, no items
    NiBlendInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize);

    // Registers (this, copy) and gives the copy the flags, an empty array of the same size and the
    // threshold; unless manager-controlled, new copies of the items' interpolators and the item state.
    void CopyMembers(NiBlendInterpolator* copy, NiCloneContext& context) const;

    // --- the update skeleton the typed blends share ---
    // How an update at this count runs: no item (false), the single path, or the blend path (the
    // weights are normalised first).
    enum class UpdatePath { None, Single, Blend };
    UpdatePath BeginUpdate();
    // The single path's evaluation time: the single time under manager control, else `time`; false
    // when that is -FLT_MAX or there is no single interpolator.
    bool SingleUpdateTime(float time, float& itemTime) const;
    // Whether a slot takes part in the blend path: an interpolator and a normalised weight above 0.
    bool ItemTakesPart(uint8_t index) const;
    // A slot's evaluation time: its update time under manager control, else `time`.
    float ItemUpdateTime(uint8_t index, float time) const;
    // The interpolator of a blend file's item (type-checked), read at once.
    static NiInterpolator* ReadItemInterpolator(NifStream& stream);

    // An interpolator's update operation of one value kind (&NiInterpolator::UpdateFloat ...).
    template <class Value>
    using UpdateOperation = bool (NiInterpolator::*)(float, NiObjectNET*, Value&);

    // The single path: the single interpolator's value at the single path's time.
    enum class SingleResult {
        NoTime,   // no time to evaluate at: the stored value is left alone, the update answers false
        Value,    // `value` holds the item's value
        NoValue,  // the item gave no value: the stored value becomes the invalid value of its kind
    };
    template <class Value>
    SingleResult UpdateSingleItem(float time, NiObjectNET* target, UpdateOperation<Value> update, Value& value);

    // The blend path of the kinds that average linearly (float, point, colour, bool): visits the slots
    // that take part in index order and hands each value produced, with its normalised weight, to
    // `accumulate`; a slot without a time or a value gives up its weight. True when any slot produced
    // a value; `remainingWeight` is 1 less the weight given up.
    template <class Value, class Accumulate>
    bool SumWeightedItems(float time, NiObjectNET* target, UpdateOperation<Value> update, Accumulate accumulate,
                          float& remainingWeight);

    void SetFlag(uint8_t mask, bool on) { m_uFlags = on ? (m_uFlags | mask) : (m_uFlags & ~mask); }
    void MarkWeightsChanged();  // flag bit 2, and the sums must be recomputed
    void ClearWeightSums();

    uint8_t m_uFlags = 0;
    uint8_t m_ucArraySize = 0;
    uint8_t m_ucInterpCount = 0;
    uint8_t m_ucSingleIdx = INVALID_INDEX;
    int8_t m_cHighPriority = NO_PRIORITY;
    int8_t m_cNextHighPriority = NO_PRIORITY;
    InterpArrayItem* m_pkInterpArray = nullptr;     // m_ucArraySize slots (NiNewArray), owned
    NiInterpolator* m_pkSingleInterpolator = nullptr;  // the single item's interpolator (held by its slot)
    float m_fWeightThreshold = 0.0f;
    float m_fSingleTime = NO_TIME;
    float m_fHighSumOfWeights = -FLT_MAX;       // -FLT_MAX: recompute
    float m_fNextHighSumOfWeights = -FLT_MAX;
    float m_fHighEaseSpinner = -FLT_MAX;        // the greatest ease among the highest-priority items

private:
    // AddItem's step 3: a new priority among the two highest.
    void RaisePriorities(int8_t priority);
    // After a removal: both priorities rebuilt from the occupied slots.
    void RebuildPriorities();
    void ComputeNormalizedWeightsFor2();
    void ApplyWeightThreshold();
    void KeepOnlyHighestWeight();
    // The item array's block of the stream: the current form, and the forms before 10.1.0.112.
    void LoadCurrentForm(NifStream& stream);
    void LoadOldForm(NifStream& stream);
    void LoadItem(NifStream& stream, InterpArrayItem& item);
    // After a load: the count and single slot agree with the items; the single interpolator is the
    // single slot's (never a link the items do not hold).
    void CheckLoadedItems(NifStream& stream);
};

using NiBlendInterpolatorPtr = NiPointer<NiBlendInterpolator>;

// --- implementation of the update templates --------------------------------------------------------

template <class Value>
NiBlendInterpolator::SingleResult NiBlendInterpolator::UpdateSingleItem(float time, NiObjectNET* target,
                                                                        UpdateOperation<Value> update, Value& value)
{
    float itemTime = NO_TIME;
    if (!SingleUpdateTime(time, itemTime)) {
        return SingleResult::NoTime;
    }
    return (m_pkSingleInterpolator->*update)(itemTime, target, value) ? SingleResult::Value : SingleResult::NoValue;
}

template <class Value, class Accumulate>
bool NiBlendInterpolator::SumWeightedItems(float time, NiObjectNET* target, UpdateOperation<Value> update,
                                           Accumulate accumulate, float& remainingWeight)
{
    remainingWeight = 1.0f;
    bool produced = false;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (!ItemTakesPart(i)) {
            continue;
        }
        const InterpArrayItem& item = m_pkInterpArray[i];
        const float itemTime = ItemUpdateTime(i, time);
        Value value{};
        if (itemTime == NO_TIME || !(item.m_spInterpolator->*update)(itemTime, target, value)) {
            remainingWeight -= item.m_fNormalizedWeight;
            continue;
        }
        accumulate(value, item.m_fNormalizedWeight);
        produced = true;
    }
    return produced;
}
