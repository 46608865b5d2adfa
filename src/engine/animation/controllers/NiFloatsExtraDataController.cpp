/*
 * Drives one element of a float array held as extra data. Each update asks the interpolator for a
 * float and stores it at the controller's index, while the pose methods go the other way and turn
 * the stored float into a constant interpolator. The index belongs to this class, so cloning,
 * streaming and comparison each add it after the base class has done its part. Both directions
 * look up the extra data's type at the moment of use, so an unbound controller reads 0 and writes
 * nothing.
 */
#include "engine/animation/controllers/NiFloatsExtraDataController.h"

#include "engine/animation/interpolators/NiBlendFloatInterpolator.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiFloatsExtraDataController, NiExtraDataController);

namespace {

// The float at `index` of the bound floats (0 outside the array or unbound); a negative index is
// outside like any other.
float BoundValue(NiExtraData* extraData, int32_t index)
{
    const auto* data = NiTypeCastTo<NiFloatsExtraData>(extraData);
    // The cast folds the negative case into the upper bounds test: -1 becomes 4294967295, which
    // GetValue treats as outside the array.
    return data ? data->GetValue(static_cast<uint32_t>(index)) : 0.0f;
}

} // namespace

void NiFloatsExtraDataController::Update(float time)
{
    // m_spInterpolator is used below without a null test, so this check has to come first.
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    float value = 0.0f;
    // When the interpolator yields no value the array keeps what it held; the 0 above is not
    // written.
    if (!m_spInterpolator->UpdateFloat(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    if (auto* data = NiTypeCastTo<NiFloatsExtraData>(m_spExtraData)) {
        data->SetValue(static_cast<uint32_t>(m_iFloatsExtraDataIndex), value);  // refused outside the array
    }
}

const char* NiFloatsExtraDataController::GetControllerKey() const
{
    return IndexedControllerKey(m_kControllerKey, m_iFloatsExtraDataIndex);
}

NiInterpolator* NiFloatsExtraDataController::MakePoseInterpolator(uint16_t)
{
    return new NiFloatInterpolator(BoundValue(m_spExtraData, m_iFloatsExtraDataIndex));
}

void NiFloatsExtraDataController::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    if (auto* floatInterpolator = NiTypeCastTo<NiFloatInterpolator>(interpolator)) {
        floatInterpolator->SetConstantValue(BoundValue(m_spExtraData, m_iFloatsExtraDataIndex));
    }
}

NiBlendInterpolator* NiFloatsExtraDataController::MakeBlendInterpolator(uint16_t, bool managerControlled, bool,
                                                                        float weightThreshold, uint8_t arraySize)
{
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatsExtraDataController::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsFloat();
}

NiObject* NiFloatsExtraDataController::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatsExtraDataController();
    CopyMembers(copy, context);
    // The base copy knows nothing of this member; without this line the copy would keep -1 and
    // animate nothing.
    copy->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return copy;
}

void NiFloatsExtraDataController::LoadFromStream(NifStream& stream)
{
    NiExtraDataController::LoadFromStream(stream);
    // The index sits between the base block and the old data link, so these three reads must stay
    // in this order.
    stream.Read(m_iFloatsExtraDataIndex);
    ReadOldDataLink(stream);
}

void NiFloatsExtraDataController::ResolveLinks(NifStream& stream)
{
    // The base class takes its links first, in the order LoadFromStream read them; the old float
    // data link comes after.
    NiExtraDataController::ResolveLinks(stream);
    ResolveOldFloatData(stream);
}

void NiFloatsExtraDataController::SaveToStream(NifStream& stream)
{
    NiExtraDataController::SaveToStream(stream);
    stream.Write(m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataController::IsEqualTo(const NiObject* other) const
{
    if (!NiExtraDataController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiFloatsExtraDataController>(const_cast<NiObject*>(other));
    return controller && controller->m_iFloatsExtraDataIndex == m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataController::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraDataController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringInt("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}
