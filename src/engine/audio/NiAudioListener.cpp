#include "engine/audio/NiAudioListener.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/main/NifStream.h"

NI_IMPLEMENT_RTTI(NiAudioListener, NiAVObject);

namespace {

void ReadPoint(NifStream& stream, NiPoint3& point)
{
    stream.Read(point.x);
    stream.Read(point.y);
    stream.Read(point.z);
}

void WritePoint(NifStream& stream, const NiPoint3& point)
{
    stream.Write(point.x);
    stream.Write(point.y);
    stream.Write(point.z);
}

}  // namespace

NiAudioListener::NiAudioListener()
{
    SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    SetRotate(NiMat3::IDENTITY);
}

void NiAudioListener::LoadFromStream(NifStream& stream)
{
    NiAVObject::LoadFromStream(stream);
    ReadPoint(stream, m_kDirection);
    ReadPoint(stream, m_kUp);
}

bool NiAudioListener::RegisterForSave(NifStream& stream)
{
    if (!NiAVObject::RegisterForSave(stream)) {
        return false;
    }
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        system->RegisterForSave(stream);
    }
    return true;
}

void NiAudioListener::SaveToStream(NifStream& stream)
{
    NiAVObject::SaveToStream(stream);
    WritePoint(stream, m_kDirection);
    WritePoint(stream, m_kUp);
}

bool NiAudioListener::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObject::IsEqualTo(other)) {
        return false;
    }
    const auto* listener = static_cast<const NiAudioListener*>(other);
    return m_kDirection == listener->m_kDirection && m_kUp == listener->m_kUp;
}
