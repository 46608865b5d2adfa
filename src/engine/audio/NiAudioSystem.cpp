/*
 * Keeps the list of live sources and drives them together with the listener. Sources append
 * themselves on construction, and updating, playing, stopping and unloading walk the list in that
 * order. The list holds bare pointers, so a source has to leave it before its memory goes.
 */
#include "engine/audio/NiAudioSystem.h"

#include "engine/audio/NiAudioSource.h"
#include "engine/main/object/NifStream.h"

#include <algorithm>

NI_IMPLEMENT_RTTI(NiAudioSystem, NiObject);

NiAudioSystem* g_AudioSystem = nullptr;

NiAudioSystem::~NiAudioSystem()
{
    // A derived destructor may already have run Shutdown. The list is then empty, but the
    // listener's hook runs again, so OnShutdown must tolerate repeated calls.
    NiAudioSystem::Shutdown();
    m_spListener = nullptr;
}

NiAudioSystem* NiAudioSystem::GetAudioSystem()
{
    return g_AudioSystem;
}

void NiAudioSystem::Shutdown()
{
    // Unload may look at the list (data shared with another source), so it stays whole until all are done.
    for (NiAudioSource* source : m_kSources) {
        source->Unload();
    }
    m_kSources.clear();
    if (m_spListener) {
        m_spListener->OnShutdown();
    }
}

void NiAudioSystem::Update(float time, bool updateAll)
{
    // Without a listener the sources are not updated either, so their fades stand still.
    if (!m_spListener || !updateAll) {
        return;
    }
    m_spListener->Update();
    UpdateAllSources(time);
}

void NiAudioSystem::PlayAllSources()
{
    for (NiAudioSource* source : m_kSources) {
        source->Play();
    }
}

void NiAudioSystem::StopAllSources()
{
    for (NiAudioSource* source : m_kSources) {
        source->Stop();
    }
}

void NiAudioSystem::UpdateAllSources(float time)
{
    // A source made during this pass is appended and visited from the next pass on.
    auto end = m_kSources.end();
    // A list's end iterator stays valid when sources are appended, so it alone would not stop the
    // pass before new ones; the count does.
    size_t count = m_kSources.size();
    for (auto it = m_kSources.begin(); it != end && count > 0; ++it, --count) {
        (*it)->Update(time);
    }
}

bool NiAudioSystem::SetUnitsPerMeter(float units)
{
    // Written as a negated test so that NaN is refused as well.
    if (!(units > 0.0f)) {
        return false;
    }
    m_fUnitsPerMeter = units;
    return true;
}

float NiAudioSystem::GetUnitsPerMeter() const
{
    return m_fUnitsPerMeter;
}

void NiAudioSystem::AddSource(NiAudioSource* source)
{
    m_kSources.push_back(source);
}

void NiAudioSystem::RemoveSource(NiAudioSource* source)
{
    if (!source || source->GetRefCount() != 0) {
        return;
    }
    auto it = std::find(m_kSources.begin(), m_kSources.end(), source);
    if (it != m_kSources.end()) {
        m_kSources.erase(it);
    }
}

void NiAudioSystem::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    float units = 0.0f;
    stream.Read(units);
    // A stored value of zero or less is refused, and the current units stay.
    SetUnitsPerMeter(units);
    stream.Read(StreamFlags());
}

void NiAudioSystem::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.Write(GetUnitsPerMeter());
    stream.Write(StreamFlags());
}

bool NiAudioSystem::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    return static_cast<const NiAudioSystem*>(other)->GetUnitsPerMeter() == GetUnitsPerMeter();
}
