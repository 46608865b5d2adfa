// The controller manager in NIF streams, its cloning and its equality.
#include "engine/animation/sequences/NiControllerManager.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <limits>

namespace {

constexpr uint32_t LINK_BYTES = 4;

} // namespace

// --- streams ---

void NiControllerManager::LoadFromStream(NifStream& stream)
{
    NiTimeController::LoadFromStream(stream);
    stream.Read(m_bCumulative);
    uint32_t count = 0;
    if (!stream.ReadCount(count, LINK_BYTES)) {
        return;
    }
    if (count > std::numeric_limits<uint16_t>::max()) {
        stream.SetReadError("a controller manager holds more sequences than its array can.");
        return;
    }
    stream.PushLinkCount(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        stream.ReadLinkId();
    }
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104) {
        NiObject* palette = stream.ReadLinkedObject();
        if (palette && !NiIsKindOf(NiDefaultAVObjectPalette::ms_kRTTI, palette)) {
            stream.SetReadError("a controller manager's object palette is another kind of object.");
            return;
        }
        m_spObjectPalette = static_cast<NiDefaultAVObjectPalette*>(palette);
    }
}

void NiControllerManager::ResolveLinks(NifStream& stream)
{
    NiTimeController::ResolveLinks(stream);
    if (stream.HasReadError()) {
        return;
    }
    const uint32_t count = stream.GetNextLinkId();
    // Sized to the file's count: slots the links leave empty stay in the array.
    m_kSequences.SetSize(count);
    if (count > 0) {
        m_kSequences.SetAt(count - 1, nullptr);
    }
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        if (!linked) {
            continue;
        }
        auto* sequence = NiTypeCastTo<NiControllerSequence>(linked);
        if (!sequence) {
            stream.SetReadError("a controller manager's sequence link names another kind of object.");
            return;
        }
        // A sequence that already belongs to another manager stays out. One whose own link, read
        // first, already names this manager is taken in: leaving it out would lose it.
        if (!sequence->GetOwner() || sequence->GetOwner() == this) {
            sequence->SetOwner(nullptr);
            TakeIn(sequence);
        }
    }
}

void NiControllerManager::CompleteLoad(NifStream& stream)
{
    NiTimeController::CompleteLoad(stream);
    if (stream.HasReadError()) {
        return;
    }
    NiAVObject* target = GetTargetObject();
    // Files before 10.1.0.104 carry no palette: without one nothing could ever be bound.
    if (!m_spObjectPalette && target) {
        m_spObjectPalette = new NiDefaultAVObjectPalette(target);
    }
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        NiControllerSequence* sequence = m_kSequences.GetAt(i);
        if (!sequence) {
            continue;
        }
        // The sequence's own completion (target names from the string palette, the conversion of the
        // oldest files) must come before binding; the file may list the sequence after the manager.
        sequence->CompleteLoad(stream);
        if (stream.HasReadError()) {
            return;
        }
        sequence->BindToManager(target);
    }
}

bool NiControllerManager::RegisterForSave(NifStream& stream)
{
    if (!NiTimeController::RegisterForSave(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequences.GetAt(i)) {
            sequence->RegisterForSave(stream);
        }
    }
    if (m_spObjectPalette) {
        m_spObjectPalette->RegisterForSave(stream);
    }
    return true;
}

void NiControllerManager::SaveToStream(NifStream& stream)
{
    NiTimeController::SaveToStream(stream);
    stream.Write(m_bCumulative);
    stream.Write(static_cast<uint32_t>(m_kSequences.GetSize()));
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        stream.WriteLinkId(m_kSequences.GetAt(i));
    }
    stream.WriteLinkId(m_spObjectPalette);
}

// --- equality ---

bool NiControllerManager::IsEqualTo(const NiObject* other) const
{
    if (!NiTimeController::IsEqualTo(other)) {
        return false;
    }
    const auto* manager = static_cast<const NiControllerManager*>(other);
    if (m_kSequences.GetSize() != manager->m_kSequences.GetSize()) {
        return false;
    }
    NiTMapIterator pos = m_kIndexMap.GetFirstPos();
    while (pos) {
        const char* name = nullptr;
        uint32_t slot = 0;
        m_kIndexMap.GetNext(pos, name, slot);
        if (manager->GetSequenceSlotByName(name) == NO_SLOT) {
            return false;
        }
    }
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        const NiControllerSequence* mine = m_kSequences.GetAt(i);
        const NiControllerSequence* theirs = manager->m_kSequences.GetAt(i);
        if (!mine || !theirs ? mine != theirs : !mine->IsEqualTo(theirs)) {
            return false;
        }
    }
    return true;
}

// --- cloning ---

NiObject* NiControllerManager::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiControllerManager();
    CopyMembers(copy, context);
    copy->m_bCumulative = m_bCumulative;
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        if (NiControllerSequence* sequence = m_kSequences.GetAt(i)) {
            copy->AddSequence(static_cast<NiControllerSequence*>(sequence->CreateClone(context)), nullptr, false);
        }
    }
    if (m_spObjectPalette) {
        copy->m_spObjectPalette = static_cast<NiDefaultAVObjectPalette*>(m_spObjectPalette->CreateClone(context));
    }
    return copy;
}

void NiControllerManager::CloneFixup(NiCloneContext& context)
{
    NiTimeController::CloneFixup(context);
    // The palette first: binding the copies looks their objects up in the copy's palette, which
    // knows the copied scene only after its own fix-up.
    if (m_spObjectPalette) {
        m_spObjectPalette->CloneFixup(context);
    }
    auto* copy = NiTypeCastTo<NiControllerManager>(context.FindClone(this));
    for (unsigned int i = 0; i < m_kSequences.GetSize(); ++i) {
        NiControllerSequence* sequence = m_kSequences.GetAt(i);
        if (!sequence) {
            continue;
        }
        sequence->CloneFixup(context);
        auto* sequenceCopy = NiTypeCastTo<NiControllerSequence>(context.FindClone(sequence));
        if (copy && copy != this && sequenceCopy && sequenceCopy->GetOwner() == copy) {
            sequenceCopy->BindToManager(copy->GetTargetObject());
        }
    }
}
