// NiBlendInterpolator: the item array, the item setters, the weight computation and the update
// skeleton. Streaming, equality, debug lines and cloning are in NiBlendInterpolator_stream.cpp.
#include "engine/animation/interpolators/NiBlendInterpolator.h"

NI_IMPLEMENT_RTTI(NiBlendInterpolator, NiInterpolator);

NiBlendInterpolator::NiBlendInterpolator() = default;

NiBlendInterpolator::NiBlendInterpolator(bool managerControlled, float weightThreshold, uint8_t arraySize)
    : m_ucArraySize(arraySize), m_fWeightThreshold(weightThreshold)
{
    SetManagerControlled(managerControlled);
    // With a size of zero no array is allocated, and the first AddItem has to grow one.
    if (arraySize > 0) {
        m_pkInterpArray = NiNewArray<InterpArrayItem>(arraySize);
    }
}

NiBlendInterpolator::~NiBlendInterpolator()
{
    NiDeleteArray(m_pkInterpArray);
}

void NiBlendInterpolator::SetOnlyUseHighestWeight(bool onlyHighest)
{
    SetFlag(ONLY_USE_HIGHEST_WEIGHT_MASK, onlyHighest);
    // The mode takes effect inside NormalizeWeights, which would return early and keep the old
    // weights without this mark.
    MarkWeightsChanged();
}

const NiBlendInterpolator::InterpArrayItem* NiBlendInterpolator::GetItem(uint8_t index) const
{
    // The pointer leads into the slot array, so it must not be kept across an AddItem that may
    // grow and replace that array.
    return index < m_ucArraySize ? &m_pkInterpArray[index] : nullptr;
}

NiInterpolator* NiBlendInterpolator::GetInterpolator(uint8_t index) const
{
    return index < m_ucArraySize ? m_pkInterpArray[index].m_spInterpolator.Get() : nullptr;
}

// Both steps are needed: the flag lets NormalizeWeights run again, and the cleared sums make it
// add up the priority levels afresh instead of using the cached totals.
void NiBlendInterpolator::MarkWeightsChanged()
{
    m_uFlags |= WEIGHTS_CHANGED_MASK;
    ClearWeightSums();
}

void NiBlendInterpolator::ClearWeightSums()
{
    // -FLT_MAX means "not computed"; NormalizeWeights tests the first of the three sums for it and
    // then refills them together.
    m_fHighSumOfWeights = -FLT_MAX;
    m_fNextHighSumOfWeights = -FLT_MAX;
    m_fHighEaseSpinner = -FLT_MAX;
}

// --- items ---

uint8_t NiBlendInterpolator::AddItem(NiInterpolator* interpolator, float weight, int8_t priority, float easeFactor)
{
    // A null interpolator marks an empty slot: it cannot be an item.
    if (!interpolator) {
        return INVALID_INDEX;
    }
    // The first empty slot is taken, so gaps left by RemoveItem are filled before the array grows.
    // The same interpolator may occupy several slots, as duplicates are not looked for.
    uint8_t slot = 0;
    while (slot < m_ucArraySize && m_pkInterpArray[slot].m_spInterpolator) {
        ++slot;
    }
    // When the array is full, slot equals the old size, which is the index of the first new slot
    // after growing. With two occupied slots, slot is 2 and becomes valid once the array is
    // larger.
    if (slot == m_ucArraySize && !GrowItemArray()) {
        return INVALID_INDEX;
    }

    // The reference is taken only after the possible growth, which frees the old array.
    InterpArrayItem& item = m_pkInterpArray[slot];
    item.m_spInterpolator = interpolator;
    item.m_fWeight = weight;
    item.m_cPriority = priority;
    item.m_fEaseFactor = easeFactor;
    RaisePriorities(priority);

    ++m_ucInterpCount;
    // A lone item is mirrored in the single members, so updates can reach it without searching the
    // slots. A second item ends that shortcut and the members are cleared.
    if (m_ucInterpCount == 1) {
        m_ucSingleIdx = slot;
        m_pkSingleInterpolator = interpolator;
    } else {
        m_ucSingleIdx = INVALID_INDEX;
        m_fSingleTime = NO_TIME;
        m_pkSingleInterpolator = nullptr;
    }
    MarkWeightsChanged();
    return slot;
}

NiInterpolatorPtr NiBlendInterpolator::RemoveItem(uint8_t index)
{
    if (index >= m_ucArraySize || !m_pkInterpArray[index].m_spInterpolator) {
        return nullptr;
    }
    InterpArrayItem& item = m_pkInterpArray[index];
    // This reference keeps the interpolator available to the caller after the slot is cleared; the
    // priority is likewise saved before Clear.
    NiInterpolatorPtr removed = item.m_spInterpolator;
    const int8_t priority = item.m_cPriority;
    item.Clear();

    // Only the two highest priority levels are tracked, so removing an item from a lower level
    // cannot change them.
    if (priority == m_cHighPriority || priority == m_cNextHighPriority) {
        RebuildPriorities();
    }

    --m_ucInterpCount;
    if (m_ucInterpCount == 1) {
        // With two slots the survivor must be in the other one, so no search is needed.
        if (m_ucArraySize == 2) {
            m_ucSingleIdx = index == 0 ? 1 : 0;
        } else {
            m_ucSingleIdx = INVALID_INDEX;
            // The counter runs one above the slot it examines, because an unsigned byte counting
            // down could never fall below zero to end the loop.
            for (uint8_t slot = m_ucArraySize; slot > 0; --slot) {
                if (m_pkInterpArray[slot - 1].m_spInterpolator) {
                    m_ucSingleIdx = static_cast<uint8_t>(slot - 1);
                    break;
                }
            }
        }
        if (m_ucSingleIdx != INVALID_INDEX) {
            m_pkSingleInterpolator = m_pkInterpArray[m_ucSingleIdx].m_spInterpolator;
            // From now on the survivor is timed by m_fSingleTime, so the time stored in its slot
            // is carried over.
            m_fSingleTime = m_pkInterpArray[m_ucSingleIdx].m_fUpdateTime;
        }
    } else if (m_ucInterpCount == 0) {
        m_ucSingleIdx = INVALID_INDEX;
        m_pkSingleInterpolator = nullptr;
        m_fSingleTime = NO_TIME;
    }
    MarkWeightsChanged();
    return removed;
}

bool NiBlendInterpolator::GrowItemArray()
{
    // The size is a byte and 255 marks "no slot": the array stops at 254 slots.
    if (ms_ucArrayGrowBy == 0 || m_ucArraySize + ms_ucArrayGrowBy > MAX_ARRAY_SIZE) {
        // Nothing has been changed at this point, so a refused growth leaves the existing items
        // intact.
        return false;
    }
    // The check above was made in int arithmetic, so the narrowed sum cannot wrap: 250 + 4 gives
    // 254, while 250 + 5 has already been refused.
    const auto newSize = static_cast<uint8_t>(m_ucArraySize + ms_ucArrayGrowBy);
    InterpArrayItem* grown = NiNewArray<InterpArrayItem>(newSize);
    // Items keep their indices, which callers hold from AddItem; only addresses into the old array
    // become invalid.
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        grown[i] = m_pkInterpArray[i];
    }
    NiDeleteArray(m_pkInterpArray);
    m_pkInterpArray = grown;
    m_ucArraySize = newSize;
    return true;
}

// Keeps the two highest distinct priorities. Starting from 3 and 1, a priority of 2 gives 3 and 2,
// a further 5 gives 5 and 3, and another 3 changes nothing.
void NiBlendInterpolator::RaisePriorities(int8_t priority)
{
    if (priority <= m_cNextHighPriority) {
        return;
    }
    if (priority > m_cHighPriority) {
        m_cNextHighPriority = m_cHighPriority;
        m_cHighPriority = priority;
    } else if (priority != m_cHighPriority) {
        m_cNextHighPriority = priority;
    }
}

// The two levels alone do not tell what lies beneath them, so after a removal they are rebuilt
// from the occupied slots. Removing the only 5 from 5, 3 and 1 leaves 3 and 1.
void NiBlendInterpolator::RebuildPriorities()
{
    m_cHighPriority = NO_PRIORITY;
    m_cNextHighPriority = NO_PRIORITY;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            RaisePriorities(m_pkInterpArray[i].m_cPriority);
        }
    }
}

void NiBlendInterpolator::ChangeItemWeight(uint8_t index, float weight)
{
    // Indices outside the array are ignored, and so is the single item, whose normalised weight is
    // 1 whatever its weight.
    if (index >= m_ucArraySize || (m_ucInterpCount == 1 && index == m_ucSingleIdx)) {
        return;
    }
    // An unchanged weight is not marked, which spares the next update a recomputation.
    if (m_pkInterpArray[index].m_fWeight != weight) {
        m_pkInterpArray[index].m_fWeight = weight;
        MarkWeightsChanged();
    }
}

void NiBlendInterpolator::ChangeItemEase(uint8_t index, float easeFactor)
{
    if (index >= m_ucArraySize || (m_ucInterpCount == 1 && index == m_ucSingleIdx)) {
        return;
    }
    // The ease enters the real weights and also the mix between priority levels, so a change
    // invalidates the cached sums as well.
    if (m_pkInterpArray[index].m_fEaseFactor != easeFactor) {
        m_pkInterpArray[index].m_fEaseFactor = easeFactor;
        MarkWeightsChanged();
    }
}

void NiBlendInterpolator::ChangeItemTime(uint8_t index, float time)
{
    // The single item's time goes into the member that SingleUpdateTime reads, not into its slot.
    // Times play no part in the weights, so nothing is marked.
    if (m_ucInterpCount == 1 && index == m_ucSingleIdx) {
        m_fSingleTime = time;
    } else if (index < m_ucArraySize) {
        m_pkInterpArray[index].m_fUpdateTime = time;
    }
}

// --- normalised weights ---

void NiBlendInterpolator::NormalizeWeights()
{
    if (!GetWeightsChanged()) {
        return;
    }
    m_uFlags &= ~WEIGHTS_CHANGED_MASK;

    if (m_ucInterpCount == 1) {
        if (m_ucSingleIdx < m_ucArraySize) {
            m_pkInterpArray[m_ucSingleIdx].m_fNormalizedWeight = 1.0f;
        }
        return;
    }
    if (m_ucInterpCount == 2) {
        ComputeNormalizedWeightsFor2();
        return;
    }

    // The sums are gathered per priority level. The top level's ease is the largest ease among its
    // items, not their sum or mean.
    if (m_fHighSumOfWeights == -FLT_MAX) {
        m_fHighSumOfWeights = 0.0f;
        m_fNextHighSumOfWeights = 0.0f;
        m_fHighEaseSpinner = 0.0f;
        for (uint8_t i = 0; i < m_ucArraySize; ++i) {
            const InterpArrayItem& item = m_pkInterpArray[i];
            if (!item.m_spInterpolator) {
                continue;
            }
            const float realWeight = item.m_fWeight * item.m_fEaseFactor;
            if (item.m_cPriority == m_cHighPriority) {
                m_fHighSumOfWeights += realWeight;
                if (item.m_fEaseFactor > m_fHighEaseSpinner) {
                    m_fHighEaseSpinner = item.m_fEaseFactor;
                }
            } else if (item.m_cPriority == m_cNextHighPriority) {
                m_fNextHighSumOfWeights += realWeight;
            }
        }
    }

    // The next priority level fills what the ease of the top level leaves; lower levels never count.
    const float highEase = m_fHighEaseSpinner;
    // Take a top item of weight 1 and ease 0.5, a next-level item of weight 1 and ease 1, and a
    // third item further down. The total is 1 * 0.5 + 0.5 * 0.5 = 0.75, so they receive 1/3, 2/3
    // and 0.
    const float total = m_fNextHighSumOfWeights * (1.0f - highEase) + m_fHighSumOfWeights * highEase;
    // A total of zero yields a factor of zero, so the weights become 0 instead of dividing by
    // zero, and ItemTakesPart then rejects the items.
    const float factor = total > 0.0f ? 1.0f / total : 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        InterpArrayItem& item = m_pkInterpArray[i];
        if (!item.m_spInterpolator) {
            continue;
        }
        if (item.m_cPriority == m_cHighPriority) {
            item.m_fNormalizedWeight = item.m_fWeight * highEase * item.m_fEaseFactor * factor;
        } else if (item.m_cPriority == m_cNextHighPriority) {
            item.m_fNormalizedWeight = item.m_fWeight * (1.0f - highEase) * item.m_fEaseFactor * factor;
        } else {
            item.m_fNormalizedWeight = 0.0f;
        }
    }

    if (m_fWeightThreshold > 0.0f) {
        ApplyWeightThreshold();
    }
    if (GetOnlyUseHighestWeight()) {
        KeepOnlyHighestWeight();
    }
}

void NiBlendInterpolator::ComputeNormalizedWeightsFor2()
{
    InterpArrayItem* first = nullptr;
    InterpArrayItem* second = nullptr;
    for (uint8_t i = 0; i < m_ucArraySize && !second; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            (first ? second : first) = &m_pkInterpArray[i];
        }
    }
    if (!second) {
        return;
    }
    InterpArrayItem& a = *first;
    InterpArrayItem& b = *second;

    float realA = a.m_fWeight * a.m_fEaseFactor;
    float realB = b.m_fWeight * b.m_fEaseFactor;
    // Without any real weight there is nothing to share, and neither item takes part in the blend.
    if (realA == 0.0f && realB == 0.0f) {
        a.m_fNormalizedWeight = 0.0f;
        b.m_fNormalizedWeight = 0.0f;
        return;
    }

    // A fully eased-in higher item takes everything. Otherwise a higher item with weight 1 and
    // ease 0.5 against a lower one with weight 1 and ease 1 gives 0.25 and 0.5, hence 1/3 and 2/3
    // as in the general computation.
    if (a.m_cPriority > b.m_cPriority) {
        if (a.m_fEaseFactor == 1.0f) {
            a.m_fNormalizedWeight = 1.0f;
            b.m_fNormalizedWeight = 0.0f;
            return;
        }
        // The higher item's ease counts twice: in its real weight and as the level mix.
        realA *= a.m_fEaseFactor;
        realB *= 1.0f - a.m_fEaseFactor;
    } else if (b.m_cPriority > a.m_cPriority) {
        if (b.m_fEaseFactor == 1.0f) {
            a.m_fNormalizedWeight = 0.0f;
            b.m_fNormalizedWeight = 1.0f;
            return;
        }
        realA *= 1.0f - b.m_fEaseFactor;
        realB *= b.m_fEaseFactor;
    }
    const float sum = realA + realB;
    // Weights or eases outside their ranges can cancel out: nothing to share then, rather than the
    // 0/0 that would carry NaN into every blended value.
    a.m_fNormalizedWeight = sum != 0.0f ? realA / sum : 0.0f;
    b.m_fNormalizedWeight = sum != 0.0f ? realB / sum : 0.0f;

    if (GetOnlyUseHighestWeight()) {
        // On a tie the item in the lower slot wins.
        const bool firstWins = a.m_fNormalizedWeight >= b.m_fNormalizedWeight;
        a.m_fNormalizedWeight = firstWins ? 1.0f : 0.0f;
        b.m_fNormalizedWeight = firstWins ? 0.0f : 1.0f;
    } else if (m_fWeightThreshold > 0.0f) {
        // With two items the other simply takes the whole weight, so no rescaling is needed: at a
        // threshold of 0.2, weights of 0.1 and 0.9 become 0 and 1.
        if (a.m_fNormalizedWeight < m_fWeightThreshold) {
            a.m_fNormalizedWeight = 0.0f;
            b.m_fNormalizedWeight = 1.0f;
        }
        if (b.m_fNormalizedWeight < m_fWeightThreshold) {
            b.m_fNormalizedWeight = 0.0f;
            a.m_fNormalizedWeight = 1.0f;
        }
    }
}

// Drops the small weights and stretches the rest back to a sum of 1. At a threshold of 0.2,
// weights of 0.6, 0.3 and 0.1 leave a sum of 0.9 and become about 0.667, 0.333 and 0.
void NiBlendInterpolator::ApplyWeightThreshold()
{
    float sum = 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        float& weight = m_pkInterpArray[i].m_fNormalizedWeight;
        if (weight != 0.0f && weight < m_fWeightThreshold) {
            weight = 0.0f;
        }
        sum += weight;
    }
    if (sum == 1.0f) {
        return;
    }
    // If the threshold removed every weight, the sum is 0 and the weights all stay at 0.
    const float factor = sum > 0.0f ? 1.0f / sum : 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        float& weight = m_pkInterpArray[i].m_fNormalizedWeight;
        if (weight != 0.0f) {
            weight *= factor;
        }
    }
}

void NiBlendInterpolator::KeepOnlyHighestWeight()
{
    if (m_ucArraySize == 0) {
        return;
    }
    uint8_t highest = 0;
    float highestWeight = -1.0f;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        // Each weight is compared before it is zeroed, so one pass is enough; the strict
        // comparison lets the lowest slot win a tie.
        if (m_pkInterpArray[i].m_fNormalizedWeight > highestWeight) {
            highest = i;
            highestWeight = m_pkInterpArray[i].m_fNormalizedWeight;
        }
        m_pkInterpArray[i].m_fNormalizedWeight = 0.0f;
    }
    m_pkInterpArray[highest].m_fNormalizedWeight = 1.0f;
}

uint8_t NiBlendInterpolator::IndexOfHighestWeight() const
{
    if (m_ucInterpCount == 1) {
        return m_ucSingleIdx;
    }
    // This reads the weights left by the last normalisation and does not refresh them.
    // INVALID_INDEX comes back when no weight is above 0.
    uint8_t highest = INVALID_INDEX;
    float highestWeight = 0.0f;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_fNormalizedWeight > highestWeight) {
            highest = i;
            highestWeight = m_pkInterpArray[i].m_fNormalizedWeight;
        }
    }
    return highest;
}

// --- the update skeleton ---

NiBlendInterpolator::UpdatePath NiBlendInterpolator::BeginUpdate()
{
    // Weights are normalised only for several items. On the other two paths a pending change mark
    // stays set until a blend needs it.
    if (m_ucInterpCount == 1) {
        return UpdatePath::Single;
    }
    if (m_ucInterpCount == 0) {
        return UpdatePath::None;
    }
    NormalizeWeights();
    return UpdatePath::Blend;
}

bool NiBlendInterpolator::SingleUpdateTime(float time, float& itemTime) const
{
    // Under manager control the time comes from ChangeItemTime and the caller's time is ignored.
    // The output is written even when the answer is false.
    itemTime = GetManagerControlled() ? m_fSingleTime : time;
    return itemTime != NO_TIME && m_pkSingleInterpolator != nullptr;
}

bool NiBlendInterpolator::ItemTakesPart(uint8_t index) const
{
    const InterpArrayItem& item = m_pkInterpArray[index];
    // Items with a normalised weight of 0 are left out altogether. The index is not checked, so it
    // must lie inside the array.
    return item.m_spInterpolator && item.m_fNormalizedWeight > 0.0f;
}

float NiBlendInterpolator::ItemUpdateTime(uint8_t index, float time) const
{
    return GetManagerControlled() ? m_pkInterpArray[index].m_fUpdateTime : time;
}

// --- forwarding ---

void NiBlendInterpolator::CollapseConstant()
{
    // The lone item is reached through its cached pointer; with no items the loop below finds only
    // empty slots.
    if (m_ucInterpCount == 1) {
        if (m_pkSingleInterpolator) {
            m_pkSingleInterpolator->CollapseConstant();
        }
        return;
    }
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            m_pkInterpArray[i].m_spInterpolator->CollapseConstant();
        }
    }
}

void NiBlendInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_ucInterpCount == 1) {
        if (m_pkSingleInterpolator) {
            m_pkSingleInterpolator->EnsureKeysAtRange(begin, end);
        }
        return;
    }
    // Occupied slots are served whatever their current weight, since a later weight change can
    // bring an item into the blend.
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            m_pkInterpArray[i].m_spInterpolator->EnsureKeysAtRange(begin, end);
        }
    }
}
