/*
 * Shared behaviour of the blocks that hold one key array: streaming, equality and debug output run
 * the NiObject part first, then turn to the key track. Subclasses reach the range copy through
 * their own typed wrappers, which create the destination block.
 */
#include "engine/animation/keys/NiKeyTrackData.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiKeyTrackData, NiObject);

NiKeyTrackData::~NiKeyTrackData() = default;

AnimKey* NiKeyTrackData::KeyArrayView(uint32_t& count, AnimKeyType& type, uint8_t& stride) const
{
    count = m_kKeys.GetNumKeys();
    type = m_kKeys.GetKeyType();
    stride = m_kKeys.GetKeySize();
    return m_kKeys.GetKeys();
}

void NiKeyTrackData::EnsureKeysAtRange(float begin, float end)
{
    m_kKeys.EnsureKeysAtRange(begin, end);
}

void NiKeyTrackData::CopyKeysInRangeTo(float begin, float end, NiKeyTrackData& copy) const
{
    m_kKeys.CopyRangeTo(begin, end, copy.m_kKeys);
}

void NiKeyTrackData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    m_kKeys.Load(stream);
}

void NiKeyTrackData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    m_kKeys.Save(stream);
}

bool NiKeyTrackData::IsEqualTo(const NiObject* other) const
{
    // The kind check must come before the cast: && stops there for an unrelated object, and the
    // cast itself checks nothing.
    return NiObject::IsEqualTo(other) && NiIsKindOf(ms_kRTTI, other) &&
           m_kKeys.IsEqual(static_cast<const NiKeyTrackData*>(other)->m_kKeys);
}

void NiKeyTrackData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(GetType()->GetName()));
    strings.Add(DebugStringUInt("m_uiNumKeys", m_kKeys.GetNumKeys()));
}
