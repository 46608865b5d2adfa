// NiBlendInterpolator: the stream block in its current and older forms, equality, debug lines and
// cloning.
#include "engine/animation/interpolators/NiBlendInterpolator.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// The current form of the block (flags first, item state only without manager control).
constexpr uint32_t CURRENT_FORM_VERSION = NifPackVersion(10, 1, 0, 112);

// Before 10.1.0.110 priorities were int32: 0x80000000 stood for the lowest priority.
int8_t ReadOldPriority(NifStream& stream)
{
    // An int32 is always consumed, so the stream stays in step with the older item layout whatever
    // the value turns out to be.
    int32_t priority = 0;
    stream.Read(priority);
    // The lowest-priority marker needs its own case: its low byte is 0, so the narrowing below
    // would turn it into the ordinary priority 0 instead of -128.
    if (static_cast<uint32_t>(priority) == 0x80000000u) {
        return NiBlendInterpolator::NO_PRIORITY;
    }
    // The low byte is taken as a signed value, so -128 to 127 come through unchanged: -3 is
    // 0xFFFFFFFD, its low byte 0xFD, which reads back as -3.
    return static_cast<int8_t>(static_cast<uint8_t>(priority & 0xFF));
}

uint8_t ReadOldByteCount(NifStream& stream)  // a u16 of which the low byte counts
{
    // Both bytes are read to keep the stream aligned. 0x0004 gives 4, and 0xFFFF gives 255, which
    // as a single index is INVALID_INDEX.
    uint16_t value = 0;
    stream.Read(value);
    return static_cast<uint8_t>(value & 0xFF);
}

bool BothNullOrEqual(const NiObject* a, const NiObject* b)
{
    // Two nulls count as equal and a null never equals an object. This has to come first because
    // the call below dereferences a.
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsEqualTo(b);
}

} // namespace

NiInterpolator* NiBlendInterpolator::ReadItemInterpolator(NifStream& stream)
{
    NiObject* linked = stream.ReadLinkedObject();
    // The type is tested before the static_cast, which checks nothing itself. A null link is no
    // error: it passes through as null and leaves the slot empty.
    if (linked && !NiIsKindOf(NiInterpolator::ms_kRTTI, linked)) {
        stream.SetReadError("a blend interpolator's item names an object that is not an interpolator.");
        return nullptr;
    }
    return static_cast<NiInterpolator*>(linked);
}

void NiBlendInterpolator::LoadItem(NifStream& stream, InterpArrayItem& item)
{
    // The read order is the one SaveToStream writes for each slot; only the width of the priority
    // depends on the version. The update time is not in the stream, so it keeps the value the slot
    // already has.
    item.m_spInterpolator = ReadItemInterpolator(stream);
    stream.Read(item.m_fWeight);
    stream.Read(item.m_fNormalizedWeight);
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_110) {
        item.m_cPriority = ReadOldPriority(stream);
    } else {
        uint8_t priority = 0;
        stream.Read(priority);
        item.m_cPriority = static_cast<int8_t>(priority);
    }
    stream.Read(item.m_fEaseFactor);
}

void NiBlendInterpolator::LoadFromStream(NifStream& stream)
{
    NiInterpolator::LoadFromStream(stream);
    if (stream.GetFileVersion() >= CURRENT_FORM_VERSION) {
        LoadCurrentForm(stream);
    } else {
        LoadOldForm(stream);
    }
    // The item checks run only on a block that was read completely. After a read error the counts
    // and slots may be half filled, and the single interpolator is not set from them.
    if (!stream.HasReadError()) {
        CheckLoadedItems(stream);
    }
}

void NiBlendInterpolator::LoadCurrentForm(NifStream& stream)
{
    stream.Read(m_uFlags);
    // The stale mark is not taken over from the file, since an unmanaged block brings its own
    // normalised weights and sums.
    m_uFlags &= ~WEIGHTS_CHANGED_MASK;
    stream.Read(m_ucArraySize);
    stream.Read(m_fWeightThreshold);
    // The size goes back to 0 because no array has been allocated yet, and the loops elsewhere
    // index the array by this size alone.
    if (stream.HasReadError()) {
        m_ucArraySize = 0;
        return;
    }
    if (m_ucArraySize > 0) {
        m_pkInterpArray = NiNewArray<InterpArrayItem>(m_ucArraySize);
    }
    if (GetManagerControlled()) {
        // On a fresh blend the item count is still 0 here, which matches the empty slots, so
        // CheckLoadedItems accepts it and sets the single interpolator to null.
        return;  // the sequence machinery rebuilds the items
    }

    stream.Read(m_ucInterpCount);
    stream.Read(m_ucSingleIdx);
    // Priorities travel as unsigned bytes and are cast back: NO_PRIORITY is stored as 128 and
    // becomes -128 again.
    uint8_t priority = 0;
    stream.Read(priority);
    m_cHighPriority = static_cast<int8_t>(priority);
    stream.Read(priority);
    m_cNextHighPriority = static_cast<int8_t>(priority);
    stream.Read(m_fSingleTime);
    stream.Read(m_fHighSumOfWeights);
    stream.Read(m_fNextHighSumOfWeights);
    stream.Read(m_fHighEaseSpinner);
    // Reading stops at the first error, such as a wrongly typed link reported by
    // ReadItemInterpolator, so the remaining slots stay untouched.
    for (uint8_t i = 0; i < m_ucArraySize && !stream.HasReadError(); ++i) {
        LoadItem(stream, m_pkInterpArray[i]);
    }
    // The result is dropped, but the call must stay: SaveToStream ends an unmanaged block with
    // this link, and it has to be consumed.
    stream.ReadLinkedObject();  // the single interpolator: CheckLoadedItems takes it from its slot
}

void NiBlendInterpolator::LoadOldForm(NifStream& stream)
{
    const uint32_t version = stream.GetFileVersion();
    if (version >= NIF_VERSION_10_1_0_110) {
        stream.Read(m_ucArraySize);
    } else {
        m_ucArraySize = ReadOldByteCount(stream);
        uint16_t growBy = 0;
        stream.Read(growBy);  // the class's own step is used
    }
    if (stream.HasReadError()) {
        m_ucArraySize = 0;
        return;
    }
    if (m_ucArraySize > 0) {
        m_pkInterpArray = NiNewArray<InterpArrayItem>(m_ucArraySize);
    }
    // The older forms store the items ahead of the flags, so they are read whether or not the
    // blend is manager-controlled, unlike in the current form.
    for (uint8_t i = 0; i < m_ucArraySize && !stream.HasReadError(); ++i) {
        LoadItem(stream, m_pkInterpArray[i]);
    }

    // The older forms hold two separate bools with the threshold between them; each is moved into
    // its bit of m_uFlags.
    bool flag = false;
    stream.Read(flag);
    SetFlag(MANAGER_CONTROLLED_MASK, flag);
    stream.Read(m_fWeightThreshold);
    stream.Read(flag);
    SetFlag(ONLY_USE_HIGHEST_WEIGHT_MASK, flag);
    if (version >= NIF_VERSION_10_1_0_110) {
        stream.Read(m_ucInterpCount);
        stream.Read(m_ucSingleIdx);
    } else {
        m_ucInterpCount = ReadOldByteCount(stream);
        m_ucSingleIdx = ReadOldByteCount(stream);
    }
    if (version >= NIF_VERSION_10_1_0_108) {
        stream.ReadLinkedObject();  // the single interpolator: CheckLoadedItems takes it from its slot
        stream.Read(m_fSingleTime);
    }
    if (version >= NIF_VERSION_10_1_0_110) {
        uint8_t priority = 0;
        stream.Read(priority);
        m_cHighPriority = static_cast<int8_t>(priority);
        stream.Read(priority);
        m_cNextHighPriority = static_cast<int8_t>(priority);
    } else {
        m_cHighPriority = ReadOldPriority(stream);
        m_cNextHighPriority = ReadOldPriority(stream);
    }
    // The sums stay at -FLT_MAX: recomputed on first use.
}

void NiBlendInterpolator::CheckLoadedItems(NifStream& stream)
{
    uint32_t occupied = 0;
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            ++occupied;
        }
    }
    // The item code indexes the array by these: a count the slots do not hold, or a single slot
    // outside the array, would reach past it.
    if (m_ucInterpCount != occupied) {
        stream.SetReadError("a blend interpolator's item count does not match its items.");
        return;
    }
    // 255 is allowed as "no slot"; any other index must be below the size. With 4 slots, 3 passes
    // and 4 fails the load.
    if (m_ucSingleIdx != INVALID_INDEX && m_ucSingleIdx >= m_ucArraySize) {
        stream.SetReadError("a blend interpolator's single item lies outside its item array.");
        return;
    }
    // The 255 test comes first so that it never indexes the array. Since exactly one slot is
    // occupied here, an index that passes must be that slot: with the item in slot 2, a single
    // index of 0 is rejected because slot 0 is empty.
    if (m_ucInterpCount == 1 && (m_ucSingleIdx == INVALID_INDEX || !m_pkInterpArray[m_ucSingleIdx].m_spInterpolator)) {
        stream.SetReadError("a blend interpolator with one item does not name its slot.");
        return;
    }
    // The single interpolator is a plain pointer: it is always the single slot's own interpolator,
    // never a link to an object that nothing else holds.
    m_pkSingleInterpolator = m_ucInterpCount == 1 ? m_pkInterpArray[m_ucSingleIdx].m_spInterpolator.Get() : nullptr;
}

bool NiBlendInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiInterpolator::RegisterForSave(stream)) {
        return false;
    }
    // This condition must match the one in SaveToStream: item links are written only without
    // manager control, and the objects they name have to be registered beforehand.
    if (!GetManagerControlled()) {
        for (uint8_t i = 0; i < m_ucArraySize; ++i) {
            if (m_pkInterpArray[i].m_spInterpolator) {
                m_pkInterpArray[i].m_spInterpolator->RegisterForSave(stream);
            }
        }
    }
    return true;
}

void NiBlendInterpolator::SaveToStream(NifStream& stream)
{
    // The writes follow the order in which LoadCurrentForm reads, so a change to one needs the
    // same change in the other. Saving always produces the current form.
    NiInterpolator::SaveToStream(stream);
    stream.Write(m_uFlags);
    stream.Write(m_ucArraySize);
    stream.Write(m_fWeightThreshold);
    // A managed block ends after the threshold, exactly where LoadCurrentForm stops reading.
    if (GetManagerControlled()) {
        return;
    }
    stream.Write(m_ucInterpCount);
    stream.Write(m_ucSingleIdx);
    stream.Write(static_cast<uint8_t>(m_cHighPriority));
    stream.Write(static_cast<uint8_t>(m_cNextHighPriority));
    stream.Write(m_fSingleTime);
    stream.Write(m_fHighSumOfWeights);
    stream.Write(m_fNextHighSumOfWeights);
    stream.Write(m_fHighEaseSpinner);
    // Empty slots are written too, so each item keeps its slot number and the saved single index
    // still points at the right one.
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        const InterpArrayItem& item = m_pkInterpArray[i];
        stream.WriteLinkId(item.m_spInterpolator);
        stream.Write(item.m_fWeight);
        stream.Write(item.m_fNormalizedWeight);
        stream.Write(static_cast<uint8_t>(item.m_cPriority));
        stream.Write(item.m_fEaseFactor);
    }
    stream.WriteLinkId(m_pkSingleInterpolator);
}

bool NiBlendInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpolator::IsEqualTo(other)) {
        return false;
    }
    const auto* blend = NiTypeCastTo<NiBlendInterpolator>(const_cast<NiObject*>(other));
    // The sizes must agree before the loop, which uses one index for both arrays.
    if (!blend || blend->m_ucArraySize != m_ucArraySize) {
        return false;
    }
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        const InterpArrayItem& mine = m_pkInterpArray[i];
        const InterpArrayItem& theirs = blend->m_pkInterpArray[i];
        // Interpolators are compared by content, not by address, so a clone can equal its source.
        // The floats must match exactly.
        if (!BothNullOrEqual(mine.m_spInterpolator, theirs.m_spInterpolator) || mine.m_fWeight != theirs.m_fWeight ||
            mine.m_fNormalizedWeight != theirs.m_fNormalizedWeight || mine.m_cPriority != theirs.m_cPriority ||
            mine.m_fEaseFactor != theirs.m_fEaseFactor) {
            return false;
        }
    }
    // The flags are compared whole, so a blend with stale weights differs from one whose weights
    // are fresh. The weight sums are left out; a copy does not take them over either.
    return m_uFlags == blend->m_uFlags && m_fWeightThreshold == blend->m_fWeightThreshold &&
           m_ucInterpCount == blend->m_ucInterpCount && m_ucSingleIdx == blend->m_ucSingleIdx &&
           BothNullOrEqual(m_pkSingleInterpolator, blend->m_pkSingleInterpolator) &&
           m_fSingleTime == blend->m_fSingleTime && m_cHighPriority == blend->m_cHighPriority &&
           m_cNextHighPriority == blend->m_cNextHighPriority;
}

void NiBlendInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpolator::CollectDebugStrings(strings);
    // The name comes from this class's own RTTI, so the header stays the same for the typed
    // subclasses.
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_ucArraySize", m_ucArraySize));
    strings.Add(DebugStringUInt("ms_ucArrayGrowBy", ms_ucArrayGrowBy));
    strings.Add(DebugStringBool("ManagerControlled", GetManagerControlled()));
    strings.Add(DebugStringFloat("m_fWeightThreshold", m_fWeightThreshold));
    strings.Add(DebugStringBool("m_bOnlyUseHighestWeight", GetOnlyUseHighestWeight()));
    strings.Add(DebugStringUInt("m_ucInterpCount", m_ucInterpCount));
    strings.Add(DebugStringUInt("m_ucSingleIdx", m_ucSingleIdx));
}

void NiBlendInterpolator::CopyMembers(NiBlendInterpolator* copy, NiCloneContext& context) const
{
    NiInterpolator::CopyMembers(copy, context);
    copy->m_uFlags = m_uFlags;
    copy->m_ucArraySize = m_ucArraySize;
    // The copy gets an array of its own, because each blend owns its slots.
    copy->m_pkInterpArray = m_ucArraySize > 0 ? NiNewArray<InterpArrayItem>(m_ucArraySize) : nullptr;
    copy->m_fWeightThreshold = m_fWeightThreshold;
    if (GetManagerControlled()) {
        return;  // the sequence machinery fills the copy's items
    }
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        const InterpArrayItem& item = m_pkInterpArray[i];
        InterpArrayItem& copied = copy->m_pkInterpArray[i];
        if (item.m_spInterpolator) {
            // Each item is cloned through the same context, so the copy does not share
            // interpolators with this blend.
            copied.m_spInterpolator = static_cast<NiInterpolator*>(item.m_spInterpolator->CreateClone(context));
        }
        copied.m_fWeight = item.m_fWeight;
        copied.m_fNormalizedWeight = item.m_fNormalizedWeight;
        copied.m_cPriority = item.m_cPriority;
        copied.m_fEaseFactor = item.m_fEaseFactor;
        copied.m_fUpdateTime = item.m_fUpdateTime;
    }
    // The weight sums and the single interpolator are not copied here: the sums keep their initial
    // value in the copy, and CloneFixup sets the pointer.
    copy->m_ucInterpCount = m_ucInterpCount;
    copy->m_ucSingleIdx = m_ucSingleIdx;
    copy->m_fSingleTime = m_fSingleTime;
    copy->m_cHighPriority = m_cHighPriority;
    copy->m_cNextHighPriority = m_cNextHighPriority;
}

void NiBlendInterpolator::CloneFixup(NiCloneContext& context)
{
    NiInterpolator::CloneFixup(context);
    for (uint8_t i = 0; i < m_ucArraySize; ++i) {
        if (m_pkInterpArray[i].m_spInterpolator) {
            m_pkInterpArray[i].m_spInterpolator->CloneFixup(context);
        }
    }
    // This runs on the source blend, so the copy has to be looked up through the pair that
    // CopyMembers registered. Without a separate copy there is no pointer to set.
    auto* copy = NiTypeCastTo<NiBlendInterpolator>(context.FindClone(this));
    if (!copy || copy == this) {
        return;
    }
    // The copy's single interpolator is its own single slot's, the clone of this one's: never this
    // blend's pointer, which the copy does not hold (and a managed copy has no items at all).
    copy->m_pkSingleInterpolator = copy->m_ucInterpCount == 1 && copy->m_ucSingleIdx < copy->m_ucArraySize
                                       ? copy->m_pkInterpArray[copy->m_ucSingleIdx].m_spInterpolator.Get()
                                       : nullptr;
}
