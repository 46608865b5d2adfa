/*
 * Drives three neighbouring elements of a float array held as extra data from one point
 * interpolator. An update fetches a point and spreads x, y and z over the index and the two
 * positions after it; the pose methods gather the same three floats back into a constant point.
 * Both directions go through Position, so reading and writing agree on which elements a given
 * index covers. The index is the only streamed state added to the base class.
 */
#include "engine/animation/controllers/NiFloatsExtraDataPoint3Controller.h"

#include "engine/animation/interpolators/NiBlendPoint3Interpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NifStream.h"

#include <cstdint>

NI_IMPLEMENT_RTTI(NiFloatsExtraDataPoint3Controller, NiExtraDataController);

namespace {

// Position `index + offset` of the floats as an array index; a position below 0 or past 32 bits
// becomes one the array never holds.
uint32_t Position(int32_t index, int32_t offset)
{
    // The sum is made in 64 bits because 2147483647 + 2 would overflow an int32. Offsets are
    // applied before the range test, so index -1 gives no element for x, but positions 0 and 1 for
    // y and z.
    const int64_t position = static_cast<int64_t>(index) + offset;
    return (position < 0 || position > UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(position);
}

// The three floats from `index` (0 for each outside the array or unbound).
NiPoint3 BoundValue(NiExtraData* extraData, int32_t index)
{
    // The cast covers both an unbound controller and extra data of another type; either one reads
    // as the zero point.
    const auto* data = NiTypeCastTo<NiFloatsExtraData>(extraData);
    if (!data) {
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    return NiPoint3(data->GetValue(Position(index, 0)), data->GetValue(Position(index, 1)),
                    data->GetValue(Position(index, 2)));
}

} // namespace

void NiFloatsExtraDataPoint3Controller::Update(float time)
{
    // Must pass before m_spInterpolator is used, since the pointer is not tested below.
    if (!BeginInterpolatedUpdate(time)) {
        return;
    }
    NiPoint3 value(0.0f, 0.0f, 0.0f);
    // Without a new point all three floats stay as they are, so a partly filled value never
    // reaches the array.
    if (!m_spInterpolator->UpdatePoint3(GetLastScaledTime(), GetTarget(), value)) {
        return;
    }
    if (auto* data = NiTypeCastTo<NiFloatsExtraData>(m_spExtraData)) {
        // Each write is refused on its own when its position lies outside the array.
        data->SetValue(Position(m_iFloatsExtraDataIndex, 0), value.x);
        data->SetValue(Position(m_iFloatsExtraDataIndex, 1), value.y);
        data->SetValue(Position(m_iFloatsExtraDataIndex, 2), value.z);
    }
}

const char* NiFloatsExtraDataPoint3Controller::GetControllerKey() const
{
    return IndexedControllerKey(m_kControllerKey, m_iFloatsExtraDataIndex);
}

NiInterpolator* NiFloatsExtraDataPoint3Controller::MakePoseInterpolator(uint16_t)
{
    // Elements are read one by one: with index 4 and an array of five floats the pose is (float 4,
    // 0, 0).
    return new NiPoint3Interpolator(BoundValue(m_spExtraData, m_iFloatsExtraDataIndex));
}

void NiFloatsExtraDataPoint3Controller::MatchPoseToTarget(NiInterpolator* interpolator, uint16_t)
{
    if (auto* pointInterpolator = NiTypeCastTo<NiPoint3Interpolator>(interpolator)) {
        pointInterpolator->SetConstantValue(BoundValue(m_spExtraData, m_iFloatsExtraDataIndex));
    }
}

NiBlendInterpolator* NiFloatsExtraDataPoint3Controller::MakeBlendInterpolator(uint16_t, bool managerControlled,
                                                                              bool, float weightThreshold,
                                                                              uint8_t arraySize)
{
    return new NiBlendPoint3Interpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatsExtraDataPoint3Controller::AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t) const
{
    return interpolator && interpolator->SupportsPoint3();
}

NiObject* NiFloatsExtraDataPoint3Controller::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFloatsExtraDataPoint3Controller();
    CopyMembers(copy, context);
    // CopyMembers handles the base state only; the index has to be carried over here or the copy
    // would start at -1.
    copy->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return copy;
}

void NiFloatsExtraDataPoint3Controller::LoadFromStream(NifStream& stream)
{
    NiExtraDataController::LoadFromStream(stream);
    // The index follows the base block directly, the same order SaveToStream writes.
    stream.Read(m_iFloatsExtraDataIndex);
}

void NiFloatsExtraDataPoint3Controller::SaveToStream(NifStream& stream)
{
    NiExtraDataController::SaveToStream(stream);
    stream.Write(m_iFloatsExtraDataIndex);
}

bool NiFloatsExtraDataPoint3Controller::IsEqualTo(const NiObject* other) const
{
    if (!NiExtraDataController::IsEqualTo(other)) {
        return false;
    }
    const auto* controller = NiTypeCastTo<NiFloatsExtraDataPoint3Controller>(const_cast<NiObject*>(other));
    // The base comparison has already passed; the cast gives access to the index, and a failed
    // cast counts as unequal.
    return controller && controller->m_iFloatsExtraDataIndex == m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataPoint3Controller::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiExtraDataController::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringInt("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}
