// NiObjectNET: controllers, stream, equality, debug strings and cloning. The extra-data array is in
// NiObjectNET_extradata.cpp.
#include "engine/main/object/NiObjectNET.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiObjectNET, NiObject);

NiObjectNET::~NiObjectNET()
{
    RemoveAllExtraData();
    // A controller that outlives this object (held elsewhere) must not keep pointing at it.
    for (NiTimeController* controller = m_spControllers; controller; controller = controller->m_spNext) {
        // A controller in the list may have another target by now; only those that still name this
        // object are told.
        if (controller->m_pkTarget == this) {
            controller->OnTargetDestroyed();
        }
    }
    // Released only after the walk, which needs the chain intact.
    m_spControllers = nullptr;
}

NiTimeController* NiObjectNET::GetControllers() const
{
    return m_spControllers;
}

// Overwrites the controller's own next link, so the controller must not be in a list already. Its
// target is left as it is.
void NiObjectNET::PrependController(NiTimeController* controller)
{
    if (!controller) {
        return;
    }
    controller->m_spNext = m_spControllers;
    m_spControllers = controller;
}

void NiObjectNET::RemoveController(NiTimeController* controller)
{
    if (!controller || !m_spControllers) {
        return;
    }
    NiTimeControllerPtr keep(controller);  // survives until the unlinking is done
    if (m_spControllers == controller) {
        // This assignment drops the list's hold on the controller; without `keep` it could be
        // destroyed before its next link is cleared.
        m_spControllers = controller->m_spNext;
        controller->m_spNext = nullptr;
        return;
    }
    // Looks one node ahead, because unlinking needs the predecessor. A controller that is not in
    // the list falls through with nothing changed.
    for (NiTimeController* previous = m_spControllers; previous->m_spNext; previous = previous->m_spNext) {
        if (previous->m_spNext == controller) {
            previous->m_spNext = controller->m_spNext;
            controller->m_spNext = nullptr;
            return;
        }
    }
}

void NiObjectNET::InsertControllerAfter(NiTimeController* controller, NiTimeController* after)
{
    if (!controller || !after || controller == after) {
        return;
    }
    // `after` must be in this object's list, or the controller would be taken out of the list and
    // hung on a foreign chain.
    bool found = false;
    for (NiTimeController* current = m_spControllers; current; current = current->m_spNext) {
        found = found || current == after;
    }
    if (!found) {
        return;
    }
    NiTimeControllerPtr keep(controller);  // survives its unlinking
    // Allows moving a controller that is already listed: with A, B, C, putting A after C first
    // leaves B, C and then gives B, C, A. For a new controller this does nothing.
    RemoveController(controller);
    controller->m_spNext = after->m_spNext;
    after->m_spNext = controller;
}

void NiObjectNET::RemoveAllControllers()
{
    // Takes the head off each time, which also clears its next link, so a controller held
    // elsewhere does not keep the rest of the chain alive.
    while (m_spControllers) {
        RemoveController(m_spControllers);
    }
}

NiTimeController* NiObjectNET::GetController(const NiRunTimeType& type) const
{
    for (NiTimeController* controller = m_spControllers; controller; controller = controller->m_spNext) {
        // Classes derived from `type` match too, and the first one in list order wins.
        if (NiIsKindOf(type, controller)) {
            return controller;
        }
    }
    return nullptr;
}

// Skips leading controllers that are not written, so the file's single controller link names one
// that is. Null when none is written.
NiTimeController* NiObjectNET::FirstSavedController() const
{
    NiTimeController* controller = m_spControllers;
    while (controller && !controller->WritesToStream()) {
        controller = controller->m_spNext;
    }
    return controller;
}

void NiObjectNET::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.ReadSharedString(m_kName);
    // Reads the ids of the extra data and then the one of the controller; ResolveLinks must take
    // them back in this same order.
    stream.ReadLinkIdArray();
    stream.ReadLinkId();
}

void NiObjectNET::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    // The array's length comes out of the link ids first, ahead of its elements. 65535 is
    // accepted, 65536 is an error.
    const uint32_t count = stream.GetNextLinkId();
    if (count > 0xFFFF) {
        stream.SetReadError("an object has more than 65535 extra data.");
        return;
    }
    SetExtraDataCapacity(count);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        // An empty link is skipped, so the object can end up with fewer extra data than the file's
        // count.
        if (!linked) {
            continue;
        }
        auto* extraData = NiTypeCastTo<NiExtraData>(linked);
        // The file decides what an id refers to, so the type is checked before the object is used
        // as extra data.
        if (!extraData) {
            stream.SetReadError("an extra-data link names an object that is not extra data.");
            return;
        }
        AddExtraDataAutoNamed(extraData);
    }
    NiObject* controller = stream.GetNextLinkedObject();
    if (controller && !NiIsKindOf(NiTimeController::ms_kRTTI, controller)) {
        stream.SetReadError("a controller link names an object that is not a controller.");
        return;
    }
    // The cast rests on the kind check above; a null link simply gives an empty list.
    m_spControllers = static_cast<NiTimeController*>(controller);
}

void NiObjectNET::CompleteLoad(NifStream& stream)
{
    NiObject::CompleteLoad(stream);
    uint32_t i = 0;
    while (i < m_usExtraDataCount) {
        // Only the exact class is dropped, not classes derived from it.
        if (NiIsExactKind(NiVertWeightsExtraData::ms_kRTTI, m_ppkExtra[i])) {
            RemoveExtraDataAt(i);
            // Starts over after a removal, so the loop does not depend on how the remaining
            // entries are moved. It ends because each restart has removed one entry.
            i = 0;
        } else {
            ++i;
        }
    }
}

bool NiObjectNET::RegisterForSave(NifStream& stream)
{
    // Stopping here for an object already registered also ends the recursion when links lead back
    // to it.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    stream.RegisterSaveString(m_kName);
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        // The same test as in SaveToStream, so that each extra data whose link is written has been
        // offered for registration. The result is ignored, as false only means that it was
        // registered before.
        if (m_ppkExtra[i]->IsSavedWithOwner()) {
            m_ppkExtra[i]->RegisterForSave(stream);
        }
    }
    if (NiTimeController* controller = FirstSavedController()) {
        controller->RegisterForSave(stream);
    }
    return true;
}

void NiObjectNET::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteSharedString(m_kName);
    // The count precedes the ids, so it is worked out in a pass of its own with the same test.
    // With three extra data of which one is not saved, this writes 2 and then two ids.
    uint32_t saved = 0;
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        saved += m_ppkExtra[i]->IsSavedWithOwner() ? 1u : 0u;
    }
    stream.Write(saved);
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        if (m_ppkExtra[i]->IsSavedWithOwner()) {
            stream.WriteLinkId(m_ppkExtra[i]);
        }
    }
    stream.WriteLinkId(FirstSavedController());
}

bool NiObjectNET::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    // The const is cast away only to suit the cast helper; the other object is just read.
    const auto* named = NiTypeCastTo<NiObjectNET>(const_cast<NiObject*>(other));
    if (!named || named->m_kName != m_kName) {
        return false;
    }

    // The extra data that a save would keep, pairwise in order.
    uint32_t i = 0;
    uint32_t j = 0;
    for (;;) {
        // Both sides skip unsaved entries on their own, so [A, x, B] matches [A, B] when x is not
        // saved.
        while (i < m_usExtraDataCount && !m_ppkExtra[i]->IsSavedWithOwner()) {
            ++i;
        }
        while (j < named->m_usExtraDataCount && !named->m_ppkExtra[j]->IsSavedWithOwner()) {
            ++j;
        }
        const bool endHere = i >= m_usExtraDataCount;
        const bool endThere = j >= named->m_usExtraDataCount;
        if (endHere || endThere) {
            // One side still has a saved entry that the other lacks.
            if (endHere != endThere) {
                return false;
            }
            break;
        }
        if (!m_ppkExtra[i]->IsEqualTo(named->m_ppkExtra[j])) {
            return false;
        }
        ++i;
        ++j;
    }

    // Unlike the extra data, the controllers are compared without leaving out the unsaved ones, so
    // one of those can make two objects differ.
    const NiTimeController* mine = m_spControllers;
    const NiTimeController* theirs = named->m_spControllers;
    while (mine && theirs) {
        if (!mine->IsEqualTo(theirs)) {
            return false;
        }
        mine = mine->m_spNext;
        theirs = theirs->m_spNext;
    }
    // Both lists must end together; a longer one means a difference.
    return !mine && !theirs;
}

void NiObjectNET::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("m_kName", m_kName.CStr()));
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        m_ppkExtra[i]->CollectDebugStrings(strings);
    }
    for (const NiTimeController* controller = m_spControllers; controller; controller = controller->m_spNext) {
        controller->CollectDebugStrings(strings);
    }
}

void NiObjectNET::CopyMembers(NiObjectNET* copy, NiCloneContext& context)
{
    // Registered before anything is copied, so that a member that leads back to this object finds
    // this copy instead of making another.
    context.RegisterClone(this, copy);
    copy->m_kName = context.MakeCopyName(m_kName);
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        // Extra data that should not follow their owner are left out, so the copy may hold fewer
        // than the source.
        if (m_ppkExtra[i]->IsCopiedWithOwner()) {
            copy->AddExtraDataAutoNamed(static_cast<NiExtraData*>(m_ppkExtra[i]->CreateClone(context)));
        }
    }
    if (m_spControllers) {
        // Only the head is cloned here; anything after it in the copy's list has to come from the
        // controller's own CreateClone.
        copy->m_spControllers = static_cast<NiTimeController*>(m_spControllers->CreateClone(context));
    }
}

void NiObjectNET::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    for (uint32_t i = 0; i < m_usExtraDataCount; ++i) {
        // Walks the source's members, as CloneWith starts from the source, and includes extra data
        // that CopyMembers left out.
        m_ppkExtra[i]->CloneFixup(context);
    }
    if (m_spControllers) {
        m_spControllers->CloneFixup(context);
    }
}
