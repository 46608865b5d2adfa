#include "engine/animation/NiSingleInterpController.h"

#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"
#include "engine/main/NifVersion.h"

NI_IMPLEMENT_RTTI(NiSingleInterpController, NiInterpController);

NiSingleInterpController::~NiSingleInterpController() = default;

uint16_t NiSingleInterpController::CountInterpolators() const
{
    return 1;
}

const char* NiSingleInterpController::InterpolatorNameAt(uint16_t) const
{
    return nullptr;
}

// Every name gives slot 0, so the result cannot tell a caller whether the name is known.
uint16_t NiSingleInterpController::FindInterpolatorIndex(const char*) const
{
    return 0;
}

NiInterpolator* NiSingleInterpController::InterpolatorAt(uint16_t) const
{
    return m_spInterpolator;
}

void NiSingleInterpController::PutInterpolator(NiInterpolator* interpolator, uint16_t)
{
    m_spInterpolator = interpolator;
}

void NiSingleInterpController::RefreshKeyTimeBounds()
{
    // Under a manager the bounds stay as they are; the base refresh is skipped as well.
    if (IsManagerControlled()) {
        return;
    }
    NiInterpController::RefreshKeyTimeBounds();
    // The interpolator's range goes in after the base refresh, so it has the last word on both
    // bounds.
    if (m_spInterpolator) {
        m_spInterpolator->GetKeyTimeRange(m_fLoKeyTime, m_fHiKeyTime);
    }
}

void NiSingleInterpController::EnsureInterpolatorKeysAtRange(float begin, float end)
{
    if (m_spInterpolator) {
        m_spInterpolator->EnsureKeysAtRange(begin, end);
    }
}

bool NiSingleInterpController::AcceptsTarget(NiObjectNET* target) const
{
    return AcceptsInterpTarget(target);
}

bool NiSingleInterpController::BeginInterpolatedUpdate(float time)
{
    // UpdateIsDue stands first so that it runs even when there is no interpolator; swapping the
    // operands would skip it.
    return UpdateIsDue(time) && m_spInterpolator != nullptr;
}

void NiSingleInterpController::ReadOldDataLink(NifStream& stream)
{
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        // The returned id is dropped on purpose: the stream hands the object out later, through
        // GetNextLinkedObject.
        stream.ReadLinkId();
    }
}

NiObject* NiSingleInterpController::ResolveOldDataLink(NifStream& stream, const NiRunTimeType& type)
{
    // Must test the same version as ReadOldDataLink, or a link would be taken that was never read.
    // Null can mean a newer file, a read error or an empty link.
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104 || stream.HasReadError()) {
        return nullptr;
    }
    NiObject* data = stream.GetNextLinkedObject();
    if (data && !NiIsKindOf(type, data)) {
        stream.SetReadError("a controller's old data link names an object of another type.");
        return nullptr;
    }
    return data;
}

void NiSingleInterpController::LoadFromStream(NifStream& stream)
{
    NiInterpController::LoadFromStream(stream);
    // An old file has no interpolator link at this place, and reading one would consume the bytes
    // that follow.
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        return;
    }
    NiObject* linked = stream.ReadLinkedObject();
    // The type is checked before the static_cast. A null link passes and leaves the controller
    // without an interpolator.
    if (linked && !NiIsKindOf(NiInterpolator::ms_kRTTI, linked)) {
        stream.SetReadError("a controller's interpolator link names an object that is not an interpolator.");
        return;
    }
    m_spInterpolator = static_cast<NiInterpolator*>(linked);
}

bool NiSingleInterpController::RegisterForSave(NifStream& stream)
{
    if (!NiInterpController::RegisterForSave(stream)) {
        return false;
    }
    if (m_spInterpolator) {
        m_spInterpolator->RegisterForSave(stream);
    }
    return true;
}

void NiSingleInterpController::SaveToStream(NifStream& stream)
{
    NiInterpController::SaveToStream(stream);
    stream.WriteLinkId(m_spInterpolator);
}

bool NiSingleInterpController::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiSingleInterpController>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    // Two missing interpolators are equal, one missing is a difference; past this test both
    // pointers can be used.
    if (!m_spInterpolator || !controller->m_spInterpolator) {
        return !m_spInterpolator && !controller->m_spInterpolator;
    }
    return m_spInterpolator->IsEqualTo(controller->m_spInterpolator);
}

void NiSingleInterpController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiInterpController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_spInterpolator) {
        m_spInterpolator->CollectDebugStrings(strings);
    }
}

void NiSingleInterpController::CopyMembers(NiSingleInterpController* copy, NiCloneContext& context)
{
    NiInterpController::CopyMembers(copy, context);
    if (m_spInterpolator) {
        copy->m_spInterpolator = static_cast<NiInterpolator*>(m_spInterpolator->CreateSharedClone(context));
    }
}

void NiSingleInterpController::CloneFixup(NiCloneContext& context)
{
    NiInterpController::CloneFixup(context);
    if (m_spInterpolator) {
        m_spInterpolator->CloneFixup(context);
    }
}
