// NiTimeController: targets, chains, stream, equality, debug strings and cloning. The time
// conversion is in NiTimeController_time.cpp.
#include "engine/main/scene/NiTimeController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/main/object/NifStream.h"

// Links controllers into singly linked chains, where each holds the next by reference and points
// back at its target without holding it. SetTarget keeps both sides in step by leaving one chain
// before joining another. Loading runs in stages: LoadFromStream reads values and link ids,
// ResolveLinks turns the ids into pointers, and CompleteLoad checks the finished chain for loops
// and stray targets. Registering and saving both step through NextSavedController, so they agree
// on which controllers are left out.
NI_IMPLEMENT_RTTI(NiTimeController, NiObject);

namespace {

// Null until a function is installed, so SetTarget tests it before each call.
NiTimeController::MarkVerticesVolatileFunction g_pfnMarkVerticesVolatile = nullptr;

// Whether `wanted` is in the chain from `first`. Ends on a chain that loops (a file being loaded may
// hold one until its own controllers cut it): the runner visits every controller one by one and
// stops when it meets the walker that moves at half its speed, by which time it has seen them all.
bool ChainContains(const NiTimeController* first, const NiTimeController* wanted)
{
    const NiTimeController* walker = first;
    const NiTimeController* runner = first;
    while (runner) {
        if (runner == wanted) {
            return true;
        }
        runner = runner->GetNext();
        if (!runner) {
            return false;
        }
        if (runner == wanted) {
            return true;
        }
        runner = runner->GetNext();
        // The walker follows over controllers the runner has already passed, so it is never null
        // here. With A -> B -> A and `wanted` absent, the first round leaves runner A and walker
        // B, the second leaves both at A, and the search ends.
        walker = walker->GetNext();
        if (runner == walker) {
            return false;
        }
    }
    return false;
}

} // namespace

NiTimeController::~NiTimeController() = default;

void NiTimeController::SetAnimType(AnimType type)
{
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~ANIMTYPE_MASK) | (type & ANIMTYPE_MASK));
}

void NiTimeController::SetCycleType(uint16_t type)
{
    // Bits beyond the two-bit field are dropped: with the default flags 0x004C, REVERSE gives
    // 0x004A, and a type of 5 would be stored as 1.
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~CYCLETYPE_MASK) | ((type << CYCLETYPE_POS) & CYCLETYPE_MASK));
}

void NiTimeController::Start(float time)
{
    SetActive(true);
    // A remembered time would let SkipUpdate treat an update at that same time as a repeat.
    m_fLastTime = TIME_NOT_SET;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = time;
    }
}

void NiTimeController::Stop()
{
    SetActive(false);
    m_fLastTime = TIME_NOT_SET;
    if (GetAnimType() == APP_INIT) {
        m_fStartTime = TIME_NOT_SET;
    }
}

void NiTimeController::SetTarget(NiObjectNET* target)
{
    if (target == m_pkTarget) {
        return;
    }
    NiTimeControllerPtr keep(this);  // leaving the old chain may drop the last other reference
    if (m_pkTarget && m_pkTarget->GetControllers()) {
        m_pkTarget->RemoveController(this);
    }
    m_pkTarget = target;
    // A controller has a single next link, so joining a chain it is already in would make the
    // chain loop. In that case the vertex data is not marked again either.
    if (target && !ChainContains(target->GetControllers(), this)) {
        target->PrependController(this);
        if (ChangesVertices() && g_pfnMarkVerticesVolatile) {
            g_pfnMarkVerticesVolatile(target);
        }
    }
}

bool NiTimeController::AffectsTransform() const
{
    return false;
}

bool NiTimeController::ChangesVertices() const
{
    return false;
}

void NiTimeController::OnPreDraw()
{
}

bool NiTimeController::WritesToStream() const
{
    return true;
}

uint32_t NiTimeController::CountChain(const NiTimeController* first)
{
    // Unlike ChainContains, this does not end on a looping chain, so it must not be used on one
    // that CompleteLoad has yet to check.
    uint32_t count = 0;
    for (const NiTimeController* controller = first; controller; controller = controller->m_spNext) {
        ++count;
    }
    return count;
}

void NiTimeController::SetMarkVerticesVolatileFunction(MarkVerticesVolatileFunction function)
{
    g_pfnMarkVerticesVolatile = function;
}

NiTimeController* NiTimeController::NextSavedController() const
{
    // With A -> B -> C and B not written, A is saved with C as its next link, so the chain in the
    // file stays connected. Null when nothing further is written.
    NiTimeController* controller = m_spNext;
    while (controller && !controller->WritesToStream()) {
        controller = controller->m_spNext;
    }
    return controller;
}

void NiTimeController::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // The next link comes first and the target link last; ResolveLinks must take them in that
    // order.
    stream.ReadLinkId();
    stream.Read(m_usFlags);
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_109) {
        m_usFlags &= static_cast<uint16_t>(~MANAGER_CONTROLLED_MASK);
    }
    // These two bits do not depend on the file: a stored 0x0088 becomes 0x0048.
    m_usFlags = static_cast<uint16_t>((m_usFlags & ~FORCE_UPDATE_MASK) | COMPUTE_SCALED_TIME_MASK);
    stream.Read(m_fFrequency);
    stream.Read(m_fPhase);
    stream.Read(m_fLoKeyTime);
    stream.Read(m_fHiKeyTime);
    stream.ReadLinkId();
}

void NiTimeController::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    NiObject* next = stream.GetNextLinkedObject();
    // The kind is checked before the static_cast, which does no check of its own. A null link
    // passes and simply ends the chain.
    if (next && !NiIsKindOf(ms_kRTTI, next)) {
        stream.SetReadError("a controller's next link names an object that is not a controller.");
        return;
    }
    m_spNext = static_cast<NiTimeController*>(next);
    NiObject* target = stream.GetNextLinkedObject();
    if (target && !NiIsKindOf(NiObjectNET::ms_kRTTI, target)) {
        stream.SetReadError("a controller's target is not a named object.");
        return;
    }
    // Sets only the back pointer and does not join the target's chain; CompleteLoad compares the
    // two sides once links are resolved.
    m_pkTarget = static_cast<NiObjectNET*>(target);
}

void NiTimeController::DropLinksOfFailedLoad()
{
    // Clearing the pointer gives up its reference, so controllers in a loop stop keeping each
    // other alive.
    m_spNext = nullptr;
    m_pkTarget = nullptr;
}

void NiTimeController::CompleteLoad(NifStream& stream)
{
    NiObject::CompleteLoad(stream);

    // A chain that comes back to a controller would never end and never be freed: find the loop
    // (tortoise and hare), cut it at its last link and refuse the file.
    const NiTimeController* slow = this;
    const NiTimeController* fast = this;
    while (fast && fast->m_spNext) {
        slow = slow->m_spNext;
        fast = fast->m_spNext->m_spNext;
        if (slow == fast) {
            // From the meeting point and from the start, equal steps lead to the first controller
            // of the loop. With A -> B -> C -> D -> B the two meet at D, one step each brings both
            // to B, and the search below finds D as the link to cut, leaving A -> B -> C -> D.
            const NiTimeController* entry = this;
            while (entry != slow) {
                entry = entry->m_spNext;
                slow = slow->m_spNext;
            }
            NiTimeController* last = const_cast<NiTimeController*>(entry);
            while (last->m_spNext != entry) {
                last = last->m_spNext;
            }
            last->m_spNext = nullptr;
            stream.SetReadError("a controller chain loops back on itself.");
            return;
        }
    }

    // The target does not hold the controller: a target that is not in the chain it names would be
    // free to go while the controller still points at it.
    if (m_pkTarget && !ChainContains(m_pkTarget->GetControllers(), this)) {
        m_pkTarget = nullptr;
    }
}

bool NiTimeController::RegisterForSave(NifStream& stream)
{
    // A false answer from the base ends the walk here, before the rest of the chain. The target is
    // not registered by this method, only named by its link in SaveToStream.
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (NiTimeController* next = NextSavedController()) {
        next->RegisterForSave(stream);
    }
    return true;
}

void NiTimeController::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteLinkId(NextSavedController());
    stream.Write(m_usFlags);
    stream.Write(m_fFrequency);
    stream.Write(m_fPhase);
    stream.Write(m_fLoKeyTime);
    stream.Write(m_fHiKeyTime);
    stream.WriteLinkId(m_pkTarget);
}

bool NiTimeController::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiTimeController>(const_cast<NiObject*>(other));
    // Targets are compared only for being present or absent, so controllers on different objects
    // can be equal. The next controller and the running times (start, last, scaled) are left out.
    return controller && m_usFlags == controller->m_usFlags && m_fFrequency == controller->m_fFrequency &&
           m_fPhase == controller->m_fPhase && m_fLoKeyTime == controller->m_fLoKeyTime &&
           m_fHiKeyTime == controller->m_fHiKeyTime && (m_pkTarget == nullptr) == (controller->m_pkTarget == nullptr);
}

void NiTimeController::CollectDebugStrings(NiDebugStringList& strings) const
{
    // The two-bit cycle field can hold 0 to 3, so the fourth name keeps the lookup below within
    // the table.
    static constexpr const char* CYCLE_NAMES[] = {"LOOP", "REVERSE", "CLAMP", "UNKNOWN!!!"};
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("m_fFrequency", m_fFrequency));
    strings.Add(DebugStringFloat("m_fPhase", m_fPhase));
    strings.Add(DebugStringFloat("m_fLoKeyTime", m_fLoKeyTime));
    strings.Add(DebugStringFloat("m_fHiKeyTime", m_fHiKeyTime));
    strings.Add(DebugStringFloat("m_fStartTime", m_fStartTime));
    strings.Add(DebugStringFloat("m_fLastTime", m_fLastTime));
    strings.Add(DebugStringPointer("m_pkTarget", m_pkTarget));
    strings.Add(DebugStringText("anim type", GetAnimType() == APP_INIT ? "APP_INIT" : "APP_TIME"));
    strings.Add(DebugStringText("cycle type", CYCLE_NAMES[GetCycleType()]));
    strings.Add(DebugStringBool("Active", GetActive()));
    strings.Add(DebugStringBool("Play Backwards", GetPlayBackwards()));
}

void NiTimeController::CopyMembers(NiTimeController* copy, NiCloneContext& context)
{
    // Registered before the chain is cloned, so that clones made further along can already find
    // this copy in the context.
    context.RegisterClone(this, copy);
    copy->m_usFlags = m_usFlags;
    copy->m_fFrequency = m_fFrequency;
    copy->m_fPhase = m_fPhase;
    copy->m_fLoKeyTime = m_fLoKeyTime;
    copy->m_fHiKeyTime = m_fHiKeyTime;
    copy->m_fStartTime = m_fStartTime;
    copy->m_fLastTime = m_fLastTime;
    copy->m_fScaledTime = m_fScaledTime;
    copy->m_pkTarget = nullptr;
    if (m_pkTarget) {
        // Finds a copy only if the target was cloned earlier in this context; a controller cloned
        // without its target ends up with none. The type test makes the static_cast below valid.
        NiObject* targetCopy = context.FindClone(m_pkTarget);
        if (targetCopy && targetCopy->GetType() == m_pkTarget->GetType()) {
            copy->m_pkTarget = static_cast<NiObjectNET*>(targetCopy);
        }
    }
    if (m_spNext) {
        // Each clone copies its own next in turn, so this one call reaches the end of the chain.
        copy->m_spNext = static_cast<NiTimeController*>(m_spNext->CreateClone(context));
    }
}

void NiTimeController::OnTargetDestroyed()
{
    // Cleared directly because SetTarget(nullptr) would call back into the target to leave its
    // chain while it is being destroyed.
    m_pkTarget = nullptr;
}

void NiTimeController::CloneFixup(NiCloneContext& context)
{
    NiObject::CloneFixup(context);
    if (m_spNext) {
        // Passes the call down the chain, so calling it on the first controller is enough.
        m_spNext->CloneFixup(context);
    }
}
