/*
 * Holds two key arrays, one of float keys and one of bool keys, in tracks whose content kind the
 * constructor fixes. Keys come in through a stream load or a Replace call and leave through a
 * Detach call, which empties the track and makes the caller the owner. Loading and saving both go
 * through the birth-rate track first, so the two orders must stay matched.
 */
#include "engine/particle/NiPSysEmitterCtlrData.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

NI_IMPLEMENT_RTTI(NiPSysEmitterCtlrData, NiObject);

namespace {

// Step and None have no name of their own and come out as "Unknown", so a block whose birth-rate
// keys were detached prints a count of 0 with that type.
const char* KeyTypeName(AnimKeyType type)
{
    switch (type) {
    case AnimKeyType::Linear:
        return "LINKEY";
    case AnimKeyType::Bezier:
        return "BEZKEY";
    case AnimKeyType::Tcb:
        return "TCBKEY";
    default:
        return "Unknown";
    }
}

} // namespace

NiPSysEmitterCtlrData::NiPSysEmitterCtlrData()
    : m_kBirthRateKeys(AnimKeyContent::Float), m_kActiveKeys(AnimKeyContent::Bool)
{
}

NiPSysEmitterCtlrData::~NiPSysEmitterCtlrData() = default;

void NiPSysEmitterCtlrData::ReplaceBirthRateKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kBirthRateKeys.Replace(keys, count, type);
}

void NiPSysEmitterCtlrData::ReplaceActiveKeys(AnimKey* keys, uint32_t count, AnimKeyType type)
{
    m_kActiveKeys.Replace(keys, count, type);
}

// Pointer, count and type are read before Take because it overwrites all three. Replace would not
// do here: it releases the old array, and the returned pointer would dangle.
AnimKey* NiPSysEmitterCtlrData::Detach(AnimKeyTrack& track, uint32_t& count, AnimKeyType& type)
{
    AnimKey* keys = track.GetKeys();
    count = track.GetNumKeys();
    type = track.GetKeyType();
    track.Take(nullptr, 0, AnimKeyType::None);  // forgets the array without releasing it
    return keys;
}

AnimKey* NiPSysEmitterCtlrData::DetachBirthRateKeys(uint32_t& count, AnimKeyType& type)
{
    return Detach(m_kBirthRateKeys, count, type);
}

AnimKey* NiPSysEmitterCtlrData::DetachActiveKeys(uint32_t& count, AnimKeyType& type)
{
    return Detach(m_kActiveKeys, count, type);
}

void NiPSysEmitterCtlrData::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    // The active list starts where the birth-rate list ends, so after a failed load there is no
    // reliable position to read it from.
    if (!m_kBirthRateKeys.Load(stream)) {
        return;
    }
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104) {
        m_kActiveKeys.Load(stream);
    } else {
        m_kActiveKeys.LoadWithType(stream, AnimKeyType::Step);
    }
}

void NiPSysEmitterCtlrData::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    m_kBirthRateKeys.Save(stream);
    m_kActiveKeys.Save(stream);
}

bool NiPSysEmitterCtlrData::IsEqualTo(const NiObject* other) const
{
    // The kind test has to come before the cast below, which checks nothing itself.
    if (!NiObject::IsEqualTo(other) || !NiIsKindOf(ms_kRTTI, other)) {
        return false;
    }
    const auto* data = static_cast<const NiPSysEmitterCtlrData*>(other);
    return m_kBirthRateKeys.IsEqual(data->m_kBirthRateKeys) && m_kActiveKeys.IsEqual(data->m_kActiveKeys);
}

void NiPSysEmitterCtlrData::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringUInt("Num Birth Rate Keys", m_kBirthRateKeys.GetNumKeys()));
    strings.Add(DebugStringText("Birth Rate Key Type", KeyTypeName(m_kBirthRateKeys.GetKeyType())));
    strings.Add(DebugStringUInt("Num Emitter Active Keys", m_kActiveKeys.GetNumKeys()));
}
