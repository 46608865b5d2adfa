/*
 * Sets up the listener's neutral pose and streams its NIF block: the scene object part first, then
 * direction and up as local vectors. Loading and saving must keep that same order.
 */
#include "engine/audio/NiAudioListener.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiAudioListener, NiAVObject);

NiAudioListener::NiAudioListener()
{
    SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    SetRotate(NiMat3::IDENTITY);
}

void NiAudioListener::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    m_kDirection.LoadBinary(stream);
    m_kUp.LoadBinary(stream);
}

bool NiAudioListener::RegisterForSave(NifStream& stream)
{
    if (!NiAVObject::RegisterForSave(stream)) {
        return false;
    }
    // Without an audio system the listener still registers and reports success.
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->RegisterForSave(stream);
    }
    return true;
}

void NiAudioListener::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    m_kDirection.SaveBinary(stream);
    m_kUp.SaveBinary(stream);
}

bool NiAudioListener::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    // The cast relies on the base comparison having turned away objects of another class.
    const auto* listener = static_cast<const NiAudioListener*>(other);
    return m_kDirection == listener->m_kDirection && m_kUp == listener->m_kUp;
}
