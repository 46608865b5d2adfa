/*
 * Answers an on/off state for a time, from the keys of a data block or from the stored byte when
 * there are no keys. UpdateBool first asks HasKeysToSearch whether a search is due, lets
 * SearchKeys refresh the byte if so, and ends in AnswerStoredValue, which hands the byte out. The
 * byte is thus both the pose and the last result. Clones share the data block, while each object
 * keeps its own byte, last time and key index.
 */
#include "engine/animation/NiBoolInterpolator.h"

#include "engine/animation/AnimKeyCollapse.h"
#include "engine/animation/BoolKey.h"
#include "engine/main/NiCloneContext.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiBoolInterpolator, NiKeyBasedInterpolator);

NiBoolInterpolator::NiBoolInterpolator(NiBoolData* data) : m_spBoolData(data)
{
}

NiBoolInterpolator::NiBoolInterpolator(bool poseValue) : m_bBoolValue(poseValue ? 1 : 0)
{
}

NiBoolInterpolator::~NiBoolInterpolator() = default;

void NiBoolInterpolator::SetBoolData(NiBoolData* data)
{
    m_spBoolData = data;
    // The index refers to a position in the old block's keys and may lie past the end of the new
    // ones.
    m_uiLastIdx = 0;
}

void NiBoolInterpolator::SetConstantValue(bool value)
{
    // This releases only this object's reference; a clone that shares the block keeps its keys.
    m_spBoolData = nullptr;
    m_bBoolValue = value ? 1 : 0;
}

AnimKey* NiBoolInterpolator::KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const
{
    if (!m_spBoolData) {
        count = 0;
        type = AnimKeyType::None;
        stride = 0;
        return nullptr;
    }
    return m_spBoolData->KeyArrayView(count, type, stride);
}

bool NiBoolInterpolator::HasKeysToSearch(float time) const
{
    // The null test must come before GetNumKeys. SearchKeys relies on this whole condition, as it
    // uses the data block without a test of its own.
    return time != m_fLastTime && m_spBoolData && m_spBoolData->GetNumKeys() > 0;
}

bool NiBoolInterpolator::SearchKeys(float time)
{
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spBoolData->KeyArrayView(count, type, stride);
    return BoolKey::KeyValueAtWithHint(time, keys, type, count, m_uiLastIdx, stride);
}

bool NiBoolInterpolator::AnswerStoredValue(float time, bool searched, bool& value)
{
    // The invalid byte has to be caught before the conversion below, because 2 != 0 would turn it
    // into true.
    if (m_bBoolValue == INVALID_BOOL) {
        value = false;
        return false;
    }
    value = m_bBoolValue != 0;
    // Without a search the time is not recorded. If a constant is asked for time 1.0 and keys are
    // attached afterwards, a new call for 1.0 can still search them.
    if (searched) {
        m_fLastTime = time;
    }
    return true;
}

bool NiBoolInterpolator::UpdateBool(float time, NiObjectNET*, bool& value)
{
    const bool search = HasKeysToSearch(time);
    if (search) {
        m_bBoolValue = SearchKeys(time) ? 1 : 0;
    }
    return AnswerStoredValue(time, search, value);
}

bool NiBoolInterpolator::SupportsBool() const
{
    return true;
}

void NiBoolInterpolator::CollapseConstant()
{
    if (!m_spBoolData) {
        return;
    }
    uint32_t count = 0;
    AnimKeyType type = AnimKeyType::None;
    uint8_t stride = 0;
    const AnimKey* keys = m_spBoolData->KeyArrayView(count, type, stride);
    // A block without keys has no value to offer, so the byte is made invalid even if it held a
    // usable pose before.
    if (count == 0 || !keys) {
        m_spBoolData = nullptr;
        m_bBoolValue = INVALID_BOOL;
        return;
    }
    bool pose = false;
    // When the keys do not collapse, the block and the stored byte both stay as they were.
    if (KeysCollapseToValue<BoolKey>(keys, count, type, stride, pose)) {
        m_spBoolData = nullptr;
        m_bBoolValue = pose ? 1 : 0;
    }
}

void NiBoolInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spBoolData) {
        // This works on the shared block itself, so a change to its keys also reaches clones that
        // use it.
        m_spBoolData->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolatorPtr NiBoolInterpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    if (m_spBoolData) {
        auto* boolCopy = static_cast<NiBoolInterpolator*>(copy.Get());
        // The copy gets a block of its own for the range, which leaves the full track of this
        // object intact.
        boolCopy->m_spBoolData = m_spBoolData->CopyForTimeRange(begin, end);
        // An index such as 40 from the full track could lie beyond a shortened track of 5 keys.
        boolCopy->m_uiLastIdx = 0;
    }
    return copy;
}

uint16_t NiBoolInterpolator::GetChannelCount() const
{
    return 1;
}

// The channel number is ignored, as in the other key queries; a caller must keep to the count
// given by GetChannelCount.
uint32_t NiBoolInterpolator::GetChannelKeyCount(uint16_t) const
{
    return m_spBoolData ? m_spBoolData->GetNumKeys() : 0;
}

AnimKeyType NiBoolInterpolator::GetChannelKeyType(uint16_t) const
{
    return m_spBoolData ? m_spBoolData->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiBoolInterpolator::GetChannelKeyContent(uint16_t) const
{
    return AnimKeyContent::Bool;
}

AnimKey* NiBoolInterpolator::GetChannelKeys(uint16_t) const
{
    return m_spBoolData ? m_spBoolData->GetKeys() : nullptr;
}

uint8_t NiBoolInterpolator::GetChannelKeyStride(uint16_t) const
{
    return m_spBoolData ? m_spBoolData->GetKeyStride() : 0;
}

bool NiBoolInterpolator::IsChannelConstant(uint16_t) const
{
    // A block whose keys all agree does not count as constant until CollapseConstant has replaced
    // it with a pose.
    return !m_spBoolData && m_bBoolValue != INVALID_BOOL;
}

NiObject* NiBoolInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiBoolInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiBoolInterpolator::CopyMembers(NiBoolInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_bBoolValue = m_bBoolValue;
    copy->m_spBoolData = m_spBoolData;
    // The index remains meaningful in the copy because both objects refer to the same keys.
    copy->m_uiLastIdx = m_uiLastIdx;
}

void NiBoolInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    stream.Read(m_bBoolValue);
    NiObject* data = stream.ReadLinkedObject();
    // The kind is checked before the static_cast, which would accept any object. A null link
    // passes and means no data; a wrong kind sets the read error and leaves the member unchanged.
    if (data && !NiIsKindOf(NiBoolData::ms_kRTTI, data)) {
        stream.SetReadError("a bool interpolator's data link names an object that is not bool data.");
        return;
    }
    m_spBoolData = static_cast<NiBoolData*>(data);
}

bool NiBoolInterpolator::RegisterForSave(NifStream& stream)
{
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    if (m_spBoolData) {
        // The block is registered so that the link id written by SaveToStream has an object to
        // refer to.
        m_spBoolData->RegisterForSave(stream);
    }
    return true;
}

void NiBoolInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    stream.Write(m_bBoolValue);
    stream.WriteLinkId(m_spBoolData);
}

bool NiBoolInterpolator::IsEqualTo(const NiObject* other) const
{
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiBoolInterpolator*>(other);
    if (m_bBoolValue != interpolator->m_bBoolValue) {
        return false;
    }
    // If either side lacks data, they are equal only when both do. Past this test both pointers
    // can be used.
    if (!m_spBoolData || !interpolator->m_spBoolData) {
        return !m_spBoolData && !interpolator->m_spBoolData;
    }
    return m_spBoolData->IsEqualTo(interpolator->m_spBoolData);
}

void NiBoolInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("m_bBoolValue", m_bBoolValue));
    strings.Add(DebugStringPointer("m_spBoolData", m_spBoolData.Get()));
}
