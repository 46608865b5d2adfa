// The controller manager's sequence array and name map, its update and its destruction.
#include "engine/animation/sequences/NiControllerManager.h"

#include "engine/main/scene/NiAVObject.h"

NI_IMPLEMENT_RTTI(NiControllerManager, NiTimeController);

NiControllerManager::NiControllerManager() = default;

NiControllerManager::NiControllerManager(NiAVObject* target, bool cumulative) : m_bCumulative(cumulative)
{
    NiTimeController::SetTarget(target);  // the manager's own SetTarget does nothing
    m_spObjectPalette = new NiDefaultAVObjectPalette(target);
}

NiControllerManager::~NiControllerManager()
{
    // A sequence that someone else still holds must not keep pointing at a manager that is gone.
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequences.GetAt(i)) {
            if (sequence->GetOwner() == this) {
                sequence->SetOwner(nullptr);
            }
        }
    }
    m_kSequences.RemoveAll();
    m_spObjectPalette = nullptr;
    // The map goes before m_kNameKeys because its keys are pointers into the strings those handles
    // hold.
    m_kIndexMap.RemoveAll();
    m_kNameKeys.clear();
    m_kSequences.SetSize(0);
}

NiAVObject* NiControllerManager::GetTargetObject() const
{
    return NiTypeCastTo<NiAVObject>(m_pkTarget);
}

// --- sequences ---

uint32_t NiControllerManager::TakeIn(NiControllerSequence* sequence)
{
    // Shared by AddSequence and ResolveLinks. It does not look at the previous owner, so callers
    // must have settled that first.
    sequence->SetOwner(this);
    if (sequence->GetAccumRootName().IsNull() && m_pkTarget) {
        sequence->SetAccumRootName(m_pkTarget->GetName());
    }
    const auto slot = static_cast<uint32_t>(m_kSequences.AddFirstEmpty(sequence));
    // Grows to match the slot and does not shrink when a sequence is removed: slot 4 with three
    // handles makes five, leaving slot 3 nameless.
    if (m_kNameKeys.size() <= slot) {
        m_kNameKeys.resize(slot + 1);
    }
    m_kNameKeys[slot] = sequence->GetName();
    // A sequence without a name still takes a slot but gets no map entry, so it can be reached by
    // index only.
    if (!m_kNameKeys[slot].IsNull()) {
        m_kIndexMap.SetAt(m_kNameKeys[slot].CStr(), slot);
    }
    return slot;
}

bool NiControllerManager::AddSequence(NiControllerSequence* sequence, const char* name, bool bind)
{
    if (!sequence || sequence->GetOwner()) {
        return false;
    }
    // Set ahead of binding, which looks objects up through the owner's palette while its argument
    // is just the target object.
    sequence->SetOwner(this);
    if (sequence->GetAccumRootName().IsNull() && m_pkTarget) {
        sequence->SetAccumRootName(m_pkTarget->GetName());
    }
    if (bind && !sequence->BindToManager(GetTargetObject())) {
        // Clearing the owner lets the caller offer the sequence again; with an owner left in place
        // the check at the top would refuse it.
        sequence->SetOwner(nullptr);
        return false;
    }
    // The rename comes before TakeIn, which enters the sequence in the map under whatever name it
    // has by then.
    if (name) {
        sequence->SetName(NiSharedString(name));
    }
    TakeIn(sequence);
    return true;
}

// Searches by slot rather than by name, since the name may now lead elsewhere. If slots 0 and 1
// were both entered as "Walk", the entry holds 1; emptying slot 0 finds no match and leaves that
// entry alone.
void NiControllerManager::RemoveNameEntryFor(uint32_t slot)
{
    NiTMapIterator pos = m_kIndexMap.GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        uint32_t index = 0;
        m_kIndexMap.GetNext(pos, key, index);
        if (index == slot) {
            // Returning at once keeps the iterator from being used after the map has changed, and
            // a slot has at most one entry.
            m_kIndexMap.Remove(key);
            return;
        }
    }
}

NiControllerSequencePtr NiControllerManager::RemoveSequence(NiControllerSequence* sequence)
{
    // By identity, without taking a reference: a sequence that is not here may have no holder at all.
    uint32_t slot = 0;
    // A null argument runs to the end and gives null, instead of matching the first empty slot.
    while (slot < m_kSequences.GetSize() && (!sequence || m_kSequences.GetAt(slot).Get() != sequence)) {
        ++slot;
    }
    if (slot == m_kSequences.GetSize()) {
        return nullptr;
    }
    // This handle keeps the sequence alive through the steps below, even when the array held the
    // last reference.
    NiControllerSequencePtr removed = m_kSequences.RemoveAt(slot);
    RemoveNameEntryFor(slot);
    if (slot < m_kNameKeys.size()) {
        m_kNameKeys[slot].Release();  // after the entry that used it as its key
    }
    removed->DropControllers();
    removed->SetOwner(nullptr);
    return removed;
}

void NiControllerManager::DeactivateAll(float easeOutTime)
{
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequences.GetAt(i)) {
            sequence->Deactivate(easeOutTime, false);
        }
    }
}

NiControllerSequence* NiControllerManager::GetSequenceAt(uint32_t index) const
{
    return index < m_kSequences.GetSize() ? m_kSequences.GetAt(index).Get() : nullptr;
}

uint32_t NiControllerManager::GetSequenceSlotByName(const char* name) const
{
    // The slot is reset to NO_SLOT on every failed path, so callers need to test for that one
    // value only.
    uint32_t slot = NO_SLOT;
    if (!name || !m_kIndexMap.Lookup(name, slot)) {
        return NO_SLOT;
    }
    return slot;
}

NiControllerSequence* NiControllerManager::GetSequenceByName(const char* name) const
{
    const uint32_t slot = GetSequenceSlotByName(name);
    return slot == NO_SLOT ? nullptr : GetSequenceAt(slot);
}

// --- NiTimeController operations ---

void NiControllerManager::Start(float)
{
}

void NiControllerManager::Stop()
{
}

// Ignoring the call keeps the target in step with the palette and the bindings, which were made
// for the original object.
void NiControllerManager::SetTarget(NiObjectNET*)
{
}

bool NiControllerManager::AcceptsTarget(NiObjectNET* target) const
{
    return target && NiIsKindOf(NiAVObject::ms_kRTTI, target);
}

void NiControllerManager::Update(float time)
{
    // An inactive manager passes no time on, so its sequences get no update from here, fades
    // included.
    if (!GetActive()) {
        return;
    }
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequences.GetAt(i)) {
            // Time is handed over unscaled, and slots are visited in array order, not in order of
            // activation or priority.
            sequence->Update(time, true);
        }
    }
}
