/*
 * Drives a colour extra data from a colour interpolator: an update samples the interpolator and
 * writes four channels into the extra data that the base class has bound. Pose creation and pose
 * matching run the other way, reading the bound colour back through one shared helper. Loading
 * takes two passes, and in both the base class goes first so that stream data and links are
 * consumed in file order.
 */
#include "engine/animation/controllers/NiColorExtraDataController.h"

#include "engine/animation/interpolators/NiBlendColorInterpolator.h"
#include "engine/animation/interpolators/NiColorInterpolator.h"
#include "engine/main/object/NiColorExtraData.h"

NI_IMPLEMENT_RTTI(NiColorExtraDataController, NiExtraDataController);

namespace {

// The binding is made by name alone, so the type is tested here; without a bound NiColorExtraData
// the pose falls back to a default NiColorRGBA.
NiColorRGBA BoundValue(NiExtraData* extraData)
{
    const auto* data = NiTypeCastTo<NiColorExtraData>(extraData);
    return data ? NiColorRGBA(data->GetRed(), data->GetGreen(), data->GetBlue(), data->GetAlpha()) : NiColorRGBA();
}

} // namespace

void NiColorExtraDataController::Update(float time)
{
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    NiColorRGBA value(0.0f, 0.0f, 0.0f, 0.0f);
    // On a false result the extra data keeps its previous colour; the zeros above are not written
    // to it.
    if (!m_spInterpolator->UpdateColor(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    if (auto* data = NiTypeCastTo<NiColorExtraData>(m_spExtraData)) {
        data->SetValue(value.r, value.g, value.b, value.a);
    }
}

NiInterpolator* NiColorExtraDataController::MakePoseInterpolator(uint16_t)
{
    return new NiColorInterpolator(BoundValue(m_spExtraData));
}

void NiColorExtraDataController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    if (auto* colorInterpolator = NiTypeCastTo<NiColorInterpolator>(interpolator)) {
        colorInterpolator->SetConstantValue(BoundValue(m_spExtraData));
    }
}

NiBlendInterpolator* NiColorExtraDataController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                       float weightThreshold, uint8_t arraySize)
{
    return new NiBlendColorInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiColorExtraDataController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsColor();
}

NiObject* NiColorExtraDataController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiColorExtraDataController();
    // The copy is not bound yet: the inherited CopyMembers hands over the name, and CloneFixup
    // does the binding later.
    CopyMembers(copy, context);
    return copy;
}

void NiColorExtraDataController::LoadFromStream(NifStream& stream)
{
    NiExtraDataController::LoadFromStream(stream);
    ReadOldDataLink(stream);
}

void NiColorExtraDataController::ResolveLinks(NifStream& stream)
{
    NiExtraDataController::ResolveLinks(stream);
    // Must follow the base call, because the old data link was read after the base block and links
    // are handed out in reading order.
    ResolveOldColorData(stream);
}

void NiColorExtraDataController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraDataController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
