/*
 * Keeps a controller attached to one extra data of its target, found by name. The name is the
 * lasting part, which is streamed and copied; the counted pointer is derived from the name and the
 * target, so it is looked up again when either is set and once a load completes. A clone prefers
 * the copy of the original's extra data and falls back to the name. Subclasses read and write
 * through the pointer and have to expect null.
 */
#include "engine/animation/controllers/NiExtraDataController.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiObjectNET.h"
#include "engine/main/object/NifStream.h"

#include <cstdio>
#include <string>

NI_IMPLEMENT_RTTI(NiExtraDataController, NiSingleInterpController);

NiExtraDataController::~NiExtraDataController() = default;

void NiExtraDataController::SetExtraDataName(const NiSharedString& name)
{
    m_kExtraDataName = name;
    BindToTarget();
}

void NiExtraDataController::BindToTarget()
{
    NiObjectNET* target = GetTarget();
    // The pointer is overwritten on both paths, so a missing target or a null name clears an
    // earlier binding instead of leaving extra data of the old name in place.
    m_spExtraData = (target && !m_kExtraDataName.IsNull()) ? target->FindExtraDataByName(m_kExtraDataName) : nullptr;
}

void NiExtraDataController::SetTarget(NiObjectNET* target)
{
    // Dropped before the base class switches targets, so the controller does not hold the former
    // target's extra data while that call runs.
    m_spExtraData = nullptr;
    NiSingleInterpController::SetTarget(target);
    BindToTarget();
}

const char* NiExtraDataController::IndexedControllerKey(NiSharedString& cache, int32_t index) const
{
    if (!cache.IsNull()) {
        return cache.CStr();
    }
    if (m_kExtraDataName.IsNull()) {
        return nullptr;
    }
    // The name, '[', at most 11 characters of a signed 32-bit number and ']': within the name + 15.
    std::string key(m_kExtraDataName.GetLength() + 15, '\0');
    // For a 4-character name and index 12 the buffer has 19 bytes and snprintf reports 8: four for
    // the name, two for the digits, two for the brackets. The resize then cuts off the unused
    // zeros; a failed call, reported as a negative number, gives an empty key.
    const int written =
        std::snprintf(key.data(), key.size(), "%s[%d]", m_kExtraDataName.CStr(), static_cast<int>(index));
    key.resize(written > 0 ? static_cast<size_t>(written) : 0);
    cache = key.c_str();
    return cache.CStr();
}

const char* NiExtraDataController::GetControllerKey() const
{
    return m_kExtraDataName.CStr();
}

bool NiExtraDataController::AcceptsInterpTarget(NiObjectNET* target) const
{
    // The kind test comes first because it also turns away a null target, which the loop below
    // would dereference.
    if (!NiIsKindOf(NiObjectNET::ms_kRTTI, target) || m_kExtraDataName.IsNull()) {
        return false;
    }
    const uint32_t count = target->GetExtraDataCount();
    for (uint32_t i = 0; i < count; ++i) {
        const NiExtraData* extraData = target->GetExtraDataAt(i);
        // Empty entries in the target's list are skipped. The search looks at names alone, so a
        // match of the wrong extra data type is accepted here and is left for the subclasses'
        // casts to sort out.
        if (extraData && extraData->GetName() == m_kExtraDataName) {
            return true;
        }
    }
    return false;
}

void NiExtraDataController::LoadFromStream(NifStream& stream)
{
    NiSingleInterpController::LoadFromStream(stream);
    // Read straight after the base block, the same order in which SaveToStream writes it.
    stream.ReadSharedString(m_kExtraDataName);
}

bool NiExtraDataController::RegisterForSave(NifStream& stream)
{
    if (!NiSingleInterpController::RegisterForSave(stream)) {
        return false;
    }
    // Reached only when the base class accepts the registration; SaveToStream later writes this
    // same string as a shared one.
    stream.RegisterSaveString(m_kExtraDataName);
    return true;
}

void NiExtraDataController::SaveToStream(NifStream& stream)
{
    NiSingleInterpController::SaveToStream(stream);
    stream.WriteSharedString(m_kExtraDataName);
}

void NiExtraDataController::CompleteLoad(NifStream& stream)
{
    NiSingleInterpController::CompleteLoad(stream);
    // The target arrives as a link, so the lookup by name has to wait until the links are in
    // place.
    BindToTarget();
}

bool NiExtraDataController::IsEqualTo(const NiObject* other) const
{
    if (!NiSingleInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiExtraDataController>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    // One bound and one unbound controller differ. Two unbound ones are not equal yet: they go on
    // to the name comparison at the end.
    if (!m_spExtraData || !controller->m_spExtraData) {
        if (m_spExtraData || controller->m_spExtraData) {
            return false;
        }
    } else if (!m_spExtraData->IsEqualTo(controller->m_spExtraData)) {
        return false;
    }
    return m_kExtraDataName == controller->m_kExtraDataName;
}

void NiExtraDataController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiSingleInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Extra Data Name", m_kExtraDataName.CStr()));
}

void NiExtraDataController::CopyMembers(NiExtraDataController* copy, NiCloneContext& context)
{
    NiSingleInterpController::CopyMembers(copy, context);
    // The bound pointer is left out on purpose: it belongs to the original's target, and
    // CloneFixup gives the copy its own.
    copy->m_kExtraDataName = m_kExtraDataName;
}

void NiExtraDataController::CloneFixup(NiCloneContext& context)
{
    NiSingleInterpController::CloneFixup(context);
    auto* copy = NiTypeCastTo<NiExtraDataController>(context.FindClone(this));
    // Without a separate copy, or with a target missing on either side, there is nothing to bind
    // to, and the copy keeps the binding it has.
    if (!copy || copy == this || !GetTarget() || !copy->GetTarget()) {
        return;
    }
    NiObject* extraCopy = m_spExtraData ? context.FindClone(m_spExtraData) : nullptr;
    // The cloned extra data is taken directly when the clone context knows it, which needs no
    // search by name. The kind test guards the static_cast.
    if (extraCopy && NiIsKindOf(NiExtraData::ms_kRTTI, extraCopy)) {
        copy->m_spExtraData = static_cast<NiExtraData*>(extraCopy);
    } else {
        copy->BindToTarget();
    }
}
