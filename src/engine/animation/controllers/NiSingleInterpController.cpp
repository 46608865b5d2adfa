#include "engine/animation/controllers/NiSingleInterpController.h"

#include "engine/animation/interpolators/NiColorInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/keys/NiPosData.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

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

uint16_t NiSingleInterpController::FindInterpolatorIndex(const char*) const
{
    // Any name yields 0, so the result does not show that the name is known.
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
    // Under manager control the bounds are left exactly as they are.
    if (IsManagerControlled()) {
        return;
    }
    NiInterpController::RefreshKeyTimeBounds();
    // The base runs first; an interpolator, when present, then supplies both bounds.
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
    // UpdateIsDue is evaluated first, so it runs even when there is no interpolator.
    return UpdateIsDue(time) && m_spInterpolator != nullptr;
}

void NiSingleInterpController::ReadOldDataLink(NifStream& stream)
{
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        stream.ReadLinkId();
    }
}

NiObject* NiSingleInterpController::ResolveOldDataLink(NifStream& stream, const NiRunTimeType& type)
{
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104 || stream.HasReadError()) {
        return nullptr;
    }
    // Takes the next recorded link, so links have to be resolved in the order they were read, one
    // call for each. A null link is accepted and yields null without an error.
    NiObject* data = stream.GetNextLinkedObject();
    if (data && !NiIsKindOf(type, data)) {
        stream.SetReadError("a controller's old data link names an object of another type.");
        return nullptr;
    }
    return data;
}

namespace {

// A new interpolator of class I over an old data block of class D, collapsed at once.
template <class I, class D>
NiInterpolatorPtr InterpolatorOverOldData(NiObject* data)
{
    // The cast is unchecked: callers must pass a block that ResolveOldDataLink has already tested
    // against D's type. The counted pointer owns the interpolator while it is collapsed.
    NiPointer<I> interpolator(new I(static_cast<D*>(data)));
    interpolator->CollapseConstant();
    return NiInterpolatorPtr(interpolator);
}

} // namespace

void NiSingleInterpController::ResolveOldFloatData(NifStream& stream)
{
    // A null result leaves the current interpolator in place, which is why newer files pass
    // through unchanged. The point and colour versions work the same way.
    if (NiObject* data = ResolveOldDataLink(stream, NiFloatData::ms_kRTTI)) {
        m_spInterpolator = InterpolatorOverOldData<NiFloatInterpolator, NiFloatData>(data);
    }
}

void NiSingleInterpController::ResolveOldPoint3Data(NifStream& stream)
{
    if (NiObject* data = ResolveOldDataLink(stream, NiPosData::ms_kRTTI)) {
        m_spInterpolator = InterpolatorOverOldData<NiPoint3Interpolator, NiPosData>(data);
    }
}

void NiSingleInterpController::ResolveOldColorData(NifStream& stream)
{
    if (NiObject* data = ResolveOldDataLink(stream, NiColorData::ms_kRTTI)) {
        m_spInterpolator = InterpolatorOverOldData<NiColorInterpolator, NiColorData>(data);
    }
}

void NiSingleInterpController::LoadFromStream(NifStream& stream)
{
    NiInterpController::LoadFromStream(stream);
    if (stream.GetFileVersion() < NIF_VERSION_10_1_0_104) {
        return;
    }
    NiObject* linked = stream.ReadLinkedObject();
    // A link of the wrong type fails the load and is not stored; a null link is valid and leaves
    // the controller without an interpolator.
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
    // No version test is made here: the interpolator link is written, not the old data link.
    stream.WriteLinkId(m_spInterpolator);
}

bool NiSingleInterpController::IsEqualTo(const NiObject* other) const
{
    if (!NiInterpController::IsEqualTo(other)) {
        return false;
    }
    // The const_cast only satisfies NiTypeCastTo; the object is just read.
    const auto* controller = NiTypeCastTo<NiSingleInterpController>(const_cast<NiObject*>(other));
    if (!controller) {
        return false;
    }
    // If either side is null, they are equal only when both are, so the comparison below has two
    // real objects.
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
        // The clone is requested through the shared context, so an interpolator already copied in
        // this operation is reused. Without an interpolator the copy's pointer is not touched.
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
