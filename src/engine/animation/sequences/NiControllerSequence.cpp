// The controller sequence's fields, entry arrays, state observers, save registration and equality.
#include "engine/animation/sequences/NiControllerSequence.h"

#include "engine/main/object/NifStream.h"

#include <utility>

// Keeps a sequence's entries and target IDs in step, reports state changes to observers, and walks
// what the sequence refers to for saving and comparison. AllocateEntries and SwapEntries treat
// both arrays alike, so one index names the same slot in each, and IsEqualTo depends on that.
// State changes made through ChangeState are stored first and then announced to the observer
// array, whose empty slots are skipped.
NI_IMPLEMENT_RTTI(NiControllerSequence, NiObject);

NiControllerSequence::NiControllerSequence() = default;

// Left to the language, members would go in reverse order of declaration, releasing the text keys
// and string palette before the entries.
NiControllerSequence::~NiControllerSequence()
{
    // The order of release is part of the contract: entries (with their interpolator and controller
    // references) first, the name last.
    m_kEntries.clear();
    m_kTargetIDs.clear();
    m_kAccumRootName.Release();
    m_spStringPalette = nullptr;
    m_kStateObservers.SetSize(0);
    m_spTextKeys = nullptr;
    m_kName.Release();
}

// --- entries ---

void NiControllerSequence::AllocateEntries(uint32_t count, uint32_t growBy)
{
    // Clearing first matters because resize alone keeps existing elements: going from 5 entries to
    // 3 would leave three old ones with their references.
    m_kEntries.clear();
    m_kTargetIDs.clear();
    m_kEntries.resize(count);
    m_kTargetIDs.resize(count);
    m_uiArrayGrowBy = growBy;
}

NiInterpolator* NiControllerSequence::GetInterpolatorAt(uint32_t index) const
{
    // Null can also mean an empty slot inside the array, so it does not prove the index is out of
    // range.
    return index < m_kEntries.size() ? m_kEntries[index].m_spInterpolator.Get() : nullptr;
}

NiInterpController* NiControllerSequence::GetControllerAt(uint32_t index) const
{
    return index < m_kEntries.size() ? m_kEntries[index].m_spInterpCtlr.Get() : nullptr;
}

NiBlendInterpolator* NiControllerSequence::GetBlendInterpolatorAt(uint32_t index) const
{
    return index < m_kEntries.size() ? m_kEntries[index].m_pkBlendInterp : nullptr;
}

uint8_t NiControllerSequence::GetBlendIndexAt(uint32_t index) const
{
    return index < m_kEntries.size() ? m_kEntries[index].m_ucBlendIdx : INVALID_BLEND_INDEX;
}

void NiControllerSequence::SwapEntries(uint32_t i, uint32_t j)
{
    if (i >= m_kEntries.size() || j >= m_kEntries.size() || i == j) {
        return;
    }
    // The blend interpolator and blend index travel inside the entry, so a bound entry still finds
    // its blend item after the swap.
    std::swap(m_kEntries[i], m_kEntries[j]);
    std::swap(m_kTargetIDs[i], m_kTargetIDs[j]);
}

// --- state observers ---

void NiControllerSequence::AddStateObserver(StateObserver* observer)
{
    if (observer) {
        // Duplicates are not checked: an observer added twice takes two slots and is told twice
        // per change.
        m_kStateObservers.AddFirstEmpty(observer);
    }
}

void NiControllerSequence::RemoveStateObserver(StateObserver* observer)
{
    // Null is ruled out before the search because empty slots hold null too.
    const int index = observer ? m_kStateObservers.Find(observer) : -1;
    if (index >= 0) {
        m_kStateObservers.RemoveAt(static_cast<unsigned int>(index));
    }
}

void NiControllerSequence::ChangeState(AnimState state)
{
    // Stored before the notice, so an observer that asks GetState sees the new value. Setting the
    // current state again still notifies.
    m_eState = state;
    NotifyStateObservers();
}

void NiControllerSequence::NotifyStateObservers()
{
    // Size and state are read afresh on each pass, so if an observer changes the state during its
    // call, later observers receive the newer one.
    for (unsigned int i = 0; i < m_kStateObservers.GetSize(); ++i) {
        if (StateObserver* observer = m_kStateObservers.GetAt(i)) {
            observer->OnSequenceStateChanged(this, m_eState);
        }
    }
}

// --- NiObject operations ---

bool NiControllerSequence::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    // Results of the nested calls are ignored, so a refusal by one object does not stop the rest.
    // Blend interpolators and the owner are not registered here.
    for (const InterpolatorEntry& entry : m_kEntries) {
        if (entry.m_spInterpolator) {
            entry.m_spInterpolator->RegisterForSave(stream);
        }
        if (entry.m_spInterpCtlr) {
            entry.m_spInterpCtlr->RegisterForSave(stream);
        }
    }
    for (const TargetID& id : m_kTargetIDs) {
        stream.RegisterSaveString(id.m_kAVObjectName);
        stream.RegisterSaveString(id.m_kPropertyType);
        stream.RegisterSaveString(id.m_kCtlrType);
        stream.RegisterSaveString(id.m_kCtlrID);
        stream.RegisterSaveString(id.m_kInterpolatorID);
    }
    if (m_spTextKeys) {
        m_spTextKeys->RegisterForSave(stream);
    }
    stream.RegisterSaveString(m_kName);
    stream.RegisterSaveString(m_kAccumRootName);
    return true;
}

namespace {

// Both null, or equal objects.
bool EqualObjects(const NiObject* a, const NiObject* b)
{
    if (!a || !b) {
        // At least one is null here, so this is true just when both are.
        return a == b;
    }
    return a->IsEqualTo(b);
}

bool SameTargetID(const NiControllerSequence::TargetID& a, const NiControllerSequence::TargetID& b)
{
    return a.m_kAVObjectName == b.m_kAVObjectName && a.m_kPropertyType == b.m_kPropertyType &&
           a.m_kCtlrType == b.m_kCtlrType && a.m_kCtlrID == b.m_kCtlrID && a.m_kInterpolatorID == b.m_kInterpolatorID;
}

} // namespace

bool NiControllerSequence::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* sequence = static_cast<const NiControllerSequence*>(other);
    // Equal counts must be settled before the loop, which indexes the other sequence's arrays by
    // this one's size.
    if (m_kName != sequence->m_kName || m_kEntries.size() != sequence->m_kEntries.size() ||
        m_uiArrayGrowBy != sequence->m_uiArrayGrowBy) {
        return false;
    }
    for (size_t i = 0; i < m_kEntries.size(); ++i) {
        const InterpolatorEntry& mine = m_kEntries[i];
        const InterpolatorEntry& theirs = sequence->m_kEntries[i];
        // Entries are compared by position, so the same set in another order is unequal;
        // BindToManager can reorder them. Blend bindings are left out.
        if (!EqualObjects(mine.m_spInterpolator, theirs.m_spInterpolator) ||
            !EqualObjects(mine.m_spInterpCtlr, theirs.m_spInterpCtlr) ||
            !SameTargetID(m_kTargetIDs[i], sequence->m_kTargetIDs[i])) {
            return false;
        }
    }
    // The owners are compared by presence only: the manager compares its sequences, so comparing
    // the managers here would never end.
    return m_fSeqWeight == sequence->m_fSeqWeight && EqualObjects(m_spTextKeys, sequence->m_spTextKeys) &&
           m_uiCycleType == sequence->m_uiCycleType && m_fFrequency == sequence->m_fFrequency &&
           m_fBeginKeyTime == sequence->m_fBeginKeyTime && m_fEndKeyTime == sequence->m_fEndKeyTime &&
           (m_pkOwner == nullptr) == (sequence->m_pkOwner == nullptr) &&
           m_kAccumRootName == sequence->m_kAccumRootName && m_uiExtraWord == sequence->m_uiExtraWord;
}
