/*
 * Evaluates a path at a given time and hands out the position, plus a rotation when the path
 * yields a frame. The work is done by m_kPath; this class adds a cache of the latest result, keyed
 * by m_fLastTime, and presents the two key blocks as channels. The percentage keys alone define
 * the time range, so the range, key insertion and trimmed copy act on them and leave the path keys
 * as they are. Streaming and comparing run the base operation first and then the path's.
 */
#include "engine/animation/interpolators/NiPathInterpolator.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiPathInterpolator, NiKeyBasedInterpolator);

NiPathInterpolator::NiPathInterpolator(NiPosData* pathData, NiFloatData* percentData)
    : m_kPath(pathData, percentData)
{
}

NiPathInterpolator::~NiPathInterpolator() = default;

bool NiPathInterpolator::UpdateTransform(float time, NiObjectNET*, NiQuatTransform& value)
{
    // The comparison is exact, and a repeated time does not evaluate the path again. Changes made
    // to the path between two calls with the same time therefore do not show in the result.
    if (time == m_fLastTime) {
        // Testing x is enough, as the translation is marked invalid as a whole. This branch is
        // taken when NO_TIME is passed before any update, because m_fLastTime starts with that
        // value.
        if (m_kTranslation.x == NiQuatTransform::INVALID_FLOAT) {
            value.MakeInvalid();
            return false;
        }
        value.SetTranslate(m_kTranslation);
        if (m_kPath.HasFlag(PathFlags::FOLLOW) && m_kRotation.m_fX != NiQuatTransform::INVALID_FLOAT) {
            value.SetRotate(m_kRotation);
        }
        return true;
    }
    PathAnimation::Result result;
    // On failure the output, the cache and the last update time all stay as they were.
    if (!m_kPath.Evaluate(time, result)) {
        return false;
    }
    if (result.m_bHasFrame) {
        m_kRotation.FromMatrix(result.m_kFrame);
        value.SetRotate(m_kRotation);
    } else {
        // Clears the rotation of an earlier time, which the cached branch would otherwise return
        // for this one.
        m_kRotation = NiQuatTransform::INVALID_ROTATE;
    }
    m_kTranslation = result.m_kPosition;
    value.SetTranslate(m_kTranslation);
    // Set together with the cached values, since an equal time makes the branch at the top trust
    // them.
    m_fLastTime = time;
    return true;
}

bool NiPathInterpolator::SupportsTransform() const
{
    return true;
}

void NiPathInterpolator::GetKeyTimeRange(float& begin, float& end) const
{
    // Replaces the inherited range, which would also take in the path keys of channel 0.
    NiFloatData* percent = PercentData();
    if (!percent || percent->GetNumKeys() == 0 || !percent->GetKeys()) {
        begin = 0.0f;
        end = 0.0f;
        return;
    }
    begin = GetKeyAt(percent->GetKeys(), 0, percent->GetKeyStride())->m_fTime;
    // Relies on the keys being in ascending time order; with a single key begin and end are equal.
    end = GetKeyAt(percent->GetKeys(), percent->GetNumKeys() - 1, percent->GetKeyStride())->m_fTime;
}

void NiPathInterpolator::EnsureKeysAtRange(float begin, float end)
{
    if (NiFloatData* percent = PercentData()) {
        percent->EnsureKeysAtRange(begin, end);
    }
}

NiInterpolatorPtr NiPathInterpolator::CopyForTimeRange(float begin, float end)
{
    NiInterpolatorPtr copy = NiKeyBasedInterpolator::CopyForTimeRange(begin, end);
    auto* pathCopy = static_cast<NiPathInterpolator*>(copy.Get());
    if (NiFloatData* percent = PercentData()) {
        // The clone shares its key blocks with the original, so the trimmed keys go into a new
        // block set on the copy and the original keeps its own.
        pathCopy->m_kPath.SetPercentData(percent->CopyForTimeRange(begin, end));
    }
    return copy;
}

NiKeyTrackData* NiPathInterpolator::ChannelData(uint16_t channel) const
{
    if (channel == 0) {
        return m_kPath.GetPathData();
    }
    if (channel == 1) {
        return m_kPath.GetPercentData();
    }
    // Other channel numbers count as empty: the accessors below turn this null into zero keys,
    // type None, null keys and stride 0.
    return nullptr;
}

uint16_t NiPathInterpolator::GetChannelCount() const
{
    return 2;
}

uint32_t NiPathInterpolator::GetChannelKeyCount(uint16_t channel) const
{
    NiKeyTrackData* data = ChannelData(channel);
    return data ? data->GetNumKeys() : 0;
}

AnimKeyType NiPathInterpolator::GetChannelKeyType(uint16_t channel) const
{
    NiKeyTrackData* data = ChannelData(channel);
    return data ? data->GetKeyType() : AnimKeyType::None;
}

AnimKeyContent NiPathInterpolator::GetChannelKeyContent(uint16_t channel) const
{
    if (channel == 0) {
        return AnimKeyContent::Position;
    }
    return channel == 1 ? AnimKeyContent::Float : AnimKeyContent::None;
}

AnimKey* NiPathInterpolator::GetChannelKeys(uint16_t channel) const
{
    NiKeyTrackData* data = ChannelData(channel);
    return data ? data->GetKeys() : nullptr;
}

uint8_t NiPathInterpolator::GetChannelKeyStride(uint16_t channel) const
{
    NiKeyTrackData* data = ChannelData(channel);
    return data ? data->GetKeyStride() : 0;
}

bool NiPathInterpolator::IsChannelConstant(uint16_t) const
{
    return false;
}

NiObject* NiPathInterpolator::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPathInterpolator();
    CopyMembers(copy, context);
    m_kPath.CopyTo(copy->m_kPath);
    return copy;
}

void NiPathInterpolator::LoadFromStream(NifStream& stream)
{
    NiKeyBasedInterpolator::LoadFromStream(stream);
    m_kPath.Load(stream);
}

void NiPathInterpolator::ResolveLinks(NifStream& stream)
{
    NiKeyBasedInterpolator::ResolveLinks(stream);
    // The key blocks are bound in this later pass, so the path cannot be evaluated right after
    // LoadFromStream.
    m_kPath.ResolveLinks(stream);
}

bool NiPathInterpolator::RegisterForSave(NifStream& stream)
{
    // A false from the base ends the registration here, and the path's data blocks are not
    // registered by this call.
    if (!NiKeyBasedInterpolator::RegisterForSave(stream)) {
        return false;
    }
    m_kPath.RegisterForSave(stream);
    return true;
}

void NiPathInterpolator::SaveToStream(NifStream& stream)
{
    NiKeyBasedInterpolator::SaveToStream(stream);
    m_kPath.Save(stream);
}

bool NiPathInterpolator::IsEqualTo(const NiObject* other) const
{
    // The kind check must come before the static cast below, which does not verify the type
    // itself.
    if (!NiKeyBasedInterpolator::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    // The cached position and rotation are not compared, so two interpolators last evaluated at
    // different places on equal paths do not differ by that.
    return m_kPath.IsEqualTo(static_cast<const NiPathInterpolator*>(other)->m_kPath);
}

void NiPathInterpolator::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiKeyBasedInterpolator::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
