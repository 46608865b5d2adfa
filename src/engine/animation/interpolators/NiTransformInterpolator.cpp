/*
 * Samples up to three key tracks into one held transform in which a part without keys stays
 * constant. UpdateTransform writes sampled parts into the held value; SetConstantValue and
 * CollapseConstant instead fix a part there and empty its track, so that later updates leave it
 * alone. Clones share the data block, while each has its own held value and search positions. The
 * channel methods expose the same tracks by number, and copying, streaming and comparison cover
 * both the held value and the data.
 */
#include "engine/animation/interpolators/NiTransformInterpolator.h"

#include "engine/animation/keys/AnimKeyCollapse.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/animation/keys/RotationKey.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiTransformInterpolator, NiKeyBasedInterpolator);

NiTransformInterpolator::NiTransformInterpolator(NiTransformData* data) : m_spData(data)
{
}

NiTransformInterpolator::NiTransformInterpolator(const NiQuatTransform& poseValue) : m_kTransformValue(poseValue)
{
}

NiTransformInterpolator::~NiTransformInterpolator() = default;

void NiTransformInterpolator::SetTransformData(NiTransformData* data)
{
    m_spData = data;
    // The indices were left by searches in the previous block and may lie beyond the end of a
    // shorter track in the new one.
    m_uiLastTransIdx = 0;
    m_uiLastRotIdx = 0;
    m_uiLastScaleIdx = 0;
}

bool NiTransformInterpolator::UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value)
{
    // The held value still has the parts sampled by the last successful update, so an identical
    // time needs no search.
    if (time == m_fLastTime) {
        value = m_kTransformValue;
        return !m_kTransformValue.IsTransformInvalid();
    }
    if (m_spData) {
        const NiTransformData& data = *m_spData;
        // Each count is tested separately because a block may fill only some tracks. With 10
        // position keys and no rotation or scale keys, only the translate changes and the other
        // two parts stay as held.
        if (data.GetNumPosKeys() > 0) {
            m_kTransformValue.SetTranslate(PositionKey::KeyValueAtWithHint(time, data.GetPosKeys(),
                                                                           data.GetPosKeyType(), data.GetNumPosKeys(),
                                                                           m_uiLastTransIdx, data.GetPosKeyStride()));
        }
        if (data.GetNumRotKeys() > 0) {
            m_kTransformValue.SetRotate(RotationKey::KeyValueAtWithHint(time, data.GetRotKeys(), data.GetRotKeyType(),
                                                                        data.GetNumRotKeys(), m_uiLastRotIdx,
                                                                        data.GetRotKeyStride()));
        }
        if (data.GetNumScaleKeys() > 0) {
            m_kTransformValue.SetScale(FloatKey::KeyValueAtWithHint(time, data.GetScaleKeys(), data.GetScaleKeyType(),
                                                                    data.GetNumScaleKeys(), m_uiLastScaleIdx,
                                                                    data.GetScaleKeyStride()));
        }
    }
    // Callers get the held value even when it drives nothing; they act on the answer.
    value = m_kTransformValue;
    if (m_kTransformValue.IsTransformInvalid()) {
        return false;
    }
    // The time is recorded only on success, so an update that found every part absent does not
    // take the early return on account of that time.
    m_fLastTime = time;
    return true;
}

bool NiTransformInterpolator::SupportsTransform() const
{
    return true;
}

void NiTransformInterpolator::SetConstantValue(const NiQuatTransform& value)
{
    if (value.IsRotateValid()) {
        m_kTransformValue.SetRotate(value.GetRotate());
        // The track has to be emptied, or the next update at a new time would overwrite the pinned
        // part. This edits the block itself, so other interpolators that share it lose the track
        // as well.
        if (m_spData) {
            m_spData->ReplaceRotationKeys(nullptr, 0, AnimKeyType::None);
        }
    }
    if (value.IsScaleValid()) {
        m_kTransformValue.SetScale(value.GetScale());
        if (m_spData) {
            m_spData->ReplaceScaleKeys(nullptr, 0, AnimKeyType::None);
        }
    }
    if (value.IsTranslateValid()) {
        m_kTransformValue.SetTranslate(value.GetTranslate());
        if (m_spData) {
            m_spData->ReplacePositionKeys(nullptr, 0, AnimKeyType::None);
        }
    }
}

void NiTransformInterpolator::CollapseConstant()
{
    if (!m_spData) {
        return;
    }
    NiTransformData& data = *m_spData;
    // Starts with every part absent and is filled track by track, while m_kTransformValue stays
    // readable as the fallback. A part with neither collapsing keys nor a valid pose therefore
    // ends absent.
    NiQuatTransform collapsed;

    NiPoint3 translate;
    // Two linear keys that both hold (1, 2, 3) give that translate and an emptied track. An empty
    // track does not collapse, so it takes the else branch and its pose survives.
    if (KeysCollapseToValue<PositionKey>(data.GetPosKeys(), data.GetNumPosKeys(), data.GetPosKeyType(),
                                         data.GetPosKeyStride(), translate)) {
        data.ReplacePositionKeys(nullptr, 0, AnimKeyType::None);
        collapsed.SetTranslate(translate);
    } else if (m_kTransformValue.IsTranslateValid()) {
        collapsed.SetTranslate(m_kTransformValue.GetTranslate());
    }

    NiQuaternion rotate;
    // A single Euler key is refused here, so such a track keeps its key and with it the data
    // block.
    if (KeysCollapseToValue<RotationKey>(data.GetRotKeys(), data.GetNumRotKeys(), data.GetRotKeyType(),
                                         data.GetRotKeyStride(), rotate)) {
        data.ReplaceRotationKeys(nullptr, 0, AnimKeyType::None);
        collapsed.SetRotate(rotate);
    } else if (m_kTransformValue.IsRotateValid()) {
        collapsed.SetRotate(m_kTransformValue.GetRotate());
    }

    // The 0 is only a starting value: it is overwritten when the keys collapse and not used
    // otherwise.
    float scale = 0.0f;
    if (KeysCollapseToValue<FloatKey>(data.GetScaleKeys(), data.GetNumScaleKeys(), data.GetScaleKeyType(),
                                      data.GetScaleKeyStride(), scale)) {
        data.ReplaceScaleKeys(nullptr, 0, AnimKeyType::None);
        collapsed.SetScale(scale);
    } else if (m_kTransformValue.IsScaleValid()) {
        collapsed.SetScale(m_kTransformValue.GetScale());
    }

    // The counts are read after the replacements above, so tracks that have just collapsed count
    // as empty. One track that still has keys is enough to keep the block.
    if (data.GetNumPosKeys() == 0 && data.GetNumRotKeys() == 0 && data.GetNumScaleKeys() == 0) {
        m_spData = nullptr;  // may destroy the block: `data` is not used after this
    }
    m_kTransformValue = collapsed;
}

void NiTransformInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (m_spData) {
        // This works on the block itself, so any key it adds is seen by every interpolator that
        // shares the data.
        m_spData->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolatorPtr NiTransformInterpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    if (m_spData) {
        // SetTransformData gives the copy its own cut block in place of the shared one and
        // restarts its searches. A copied index of 40 would not fit a track cut to 10 keys.
        static_cast<NiTransformInterpolator*>(copy.Get())->SetTransformData(m_spData->CopyForTimeRange(begin, end));
    }
    return copy;
}

uint16_t NiTransformInterpolator::GetChannelCount() const
{
    return 3;
}

uint32_t NiTransformInterpolator::GetChannelKeyCount(uint16_t channel) const
{
    // Without data every channel reports zero keys, the same answer an unknown channel gets below,
    // so callers need no separate test for either.
    if (!m_spData) {
        return 0;
    }
    switch (channel) {
    case POSITION_CHANNEL:
        return m_spData->GetNumPosKeys();
    case ROTATION_CHANNEL:
        return m_spData->GetNumRotKeys();
    case SCALE_CHANNEL:
        return m_spData->GetNumScaleKeys();
    default:
        return 0;
    }
}

AnimKeyType NiTransformInterpolator::GetChannelKeyType(uint16_t channel) const
{
    if (!m_spData) {
        return AnimKeyType::None;
    }
    switch (channel) {
    case POSITION_CHANNEL:
        return m_spData->GetPosKeyType();
    case ROTATION_CHANNEL:
        return m_spData->GetRotKeyType();
    case SCALE_CHANNEL:
        return m_spData->GetScaleKeyType();
    default:
        return AnimKeyType::None;
    }
}

AnimKeyContent NiTransformInterpolator::GetChannelKeyContent(uint16_t channel) const
{
    // The content depends on the channel number alone, so channel 0 answers Position even when
    // there is no data or its track is empty.
    switch (channel) {
    case POSITION_CHANNEL:
        return AnimKeyContent::Position;
    case ROTATION_CHANNEL:
        return AnimKeyContent::Rotation;
    case SCALE_CHANNEL:
        return AnimKeyContent::Float;
    default:
        return AnimKeyContent::None;
    }
}

AnimKey* NiTransformInterpolator::GetChannelKeys(uint16_t channel) const
{
    if (!m_spData) {
        return nullptr;
    }
    // The three tracks have their own record layouts, so step through the result only with the
    // count and stride of the same channel.
    switch (channel) {
    case POSITION_CHANNEL:
        return m_spData->GetPosKeys();
    case ROTATION_CHANNEL:
        return m_spData->GetRotKeys();
    case SCALE_CHANNEL:
        return m_spData->GetScaleKeys();
    default:
        return nullptr;
    }
}

uint8_t NiTransformInterpolator::GetChannelKeyStride(uint16_t channel) const
{
    if (!m_spData) {
        // A stride of 0 cannot be used for stepping: GetKeyAt would return the first key for every
        // index. Check the key count first.
        return 0;
    }
    switch (channel) {
    case POSITION_CHANNEL:
        return m_spData->GetPosKeyStride();
    case ROTATION_CHANNEL:
        return m_spData->GetRotKeyStride();
    case SCALE_CHANNEL:
        return m_spData->GetScaleKeyStride();
    default:
        return 0;
    }
}

bool NiTransformInterpolator::IsChannelConstant(uint16_t channel) const
{
    // Keys outrank the held value even when they are all equal; CollapseConstant has to remove
    // them before the channel counts as constant. An unknown channel passes this test with a count
    // of 0 and is turned down by the default case.
    if (GetChannelKeyCount(channel) != 0) {
        return false;
    }
    switch (channel) {
    case POSITION_CHANNEL:
        return m_kTransformValue.IsTranslateValid();
    case ROTATION_CHANNEL:
        return m_kTransformValue.IsRotateValid();
    case SCALE_CHANNEL:
        return m_kTransformValue.IsScaleValid();
    default:
        return false;
    }
}

NiObject* NiTransformInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiTransformInterpolator();
    CopyMembers(copy, context);
    return copy;
}

void NiTransformInterpolator::CopyMembers(NiTransformInterpolator* copy, NiCloneContext& context) const
{
    NiKeyBasedInterpolator::CopyMembers(copy, context);
    copy->m_kTransformValue = m_kTransformValue;
    // The block is shared rather than duplicated, which is why the three search positions can be
    // carried over unchanged.
    copy->m_spData = m_spData;
    copy->m_uiLastTransIdx = m_uiLastTransIdx;
    copy->m_uiLastRotIdx = m_uiLastRotIdx;
    copy->m_uiLastScaleIdx = m_uiLastScaleIdx;
}

void NiTransformInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    // The transform record comes before the link, in the order SaveToStream writes them.
    m_kTransformValue.LoadFromStream(stream);
    NiObject* data = stream.ReadLinkedObject();
    // The kind is tested before the unchecked cast. On a mismatch the error is set on the stream
    // and m_spData keeps its previous value; a null link passes and means no data.
    if (data && !NiIsKindOf(NiTransformData::ms_kRTTI, data)) {
        stream.SetReadError("a transform interpolator's data link names an object that is not transform data.");
        return;
    }
    m_spData = static_cast<NiTransformData*>(data);
}

bool NiTransformInterpolator::RegisterForSave(NifStream& stream)
{
    // When the base answers false, the data block is not visited from here.
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    if (m_spData) {
        m_spData->RegisterForSave(stream);
    }
    return true;
}

void NiTransformInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    m_kTransformValue.SaveToStream(stream);
    // Only a link is written; the block is a separate object that RegisterForSave announces to the
    // stream.
    stream.WriteLinkId(m_spData);
}

bool NiTransformInterpolator::IsEqualTo(const NiObject* other) const
{
    // Both tests must come before the cast below, which is valid only for an object of this class.
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* interpolator = static_cast<const NiTransformInterpolator*>(other);
    if (m_kTransformValue != interpolator->m_kTransformValue) {
        return false;
    }
    // Handles a missing block on either side, so the content comparison below has two blocks to
    // work with.
    if (!m_spData || !interpolator->m_spData) {
        return !m_spData && !interpolator->m_spData;
    }
    return m_spData->IsEqualTo(interpolator->m_spData);
}

void NiTransformInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    m_kTransformValue.CollectDebugStrings(strings);
    // The block lists its own contents here, so the output grows with the data; without a block
    // nothing is added.
    if (m_spData) {
        m_spData->CollectDebugStrings(strings);
    }
}
