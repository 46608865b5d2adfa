/*
 * Wraps one engine audio source, created by Load or copied by Clone, as either a placed 3D sound
 * or an unplaced one. Without an audio system or a source the object stays usable: the playback
 * calls do nothing, the gain reads 0 and the sound counts as finished.
 */
#include "client/shell/sound/CSound.h"

#include "client/shell/sound/CSoundMgr.h"
#include "engine/audio/NiAudioSystem.h"

#include <string>

namespace {

constexpr size_t kMaxPathLength = 259;

// Bits of the source's update-flag word that a placed sound needs set, and the one it needs clear.
constexpr uint16_t kPlacedFlagsSet = 0x2 | 0x4 | 0x10;
constexpr uint16_t kPlacedFlagsClear = 0x8;

}  // namespace

CSound::~CSound() = default;

void CSound::Load(const char* szFolder, const char* szFileName, int nKind, bool bLoop, bool bStartSilent,
                  float fMinDistance, float fMaxDistance)
{
    NiAudioSystem* pSystem = NiAudioSystem::GetAudioSystem();
    if (pSystem == nullptr)
        return;
    m_spSource = pSystem->CreateSource(nKind == 0 ? NiAudioSource::TYPE_3D : NiAudioSource::TYPE_AMBIENT);
    if (m_spSource == nullptr)
        return;

    std::string strPath = szFolder != nullptr ? szFolder : "";
    if (szFileName != nullptr && szFileName[0] != '\0') {
        // Drops a leading dot folder before joining: folder "Data" with ".\a.wav" gives
        // "Data\a.wav".
        const bool bDotFolder = szFileName[0] == '.' && (szFileName[1] == '\\' || szFileName[1] == '/');
        strPath += '\\';
        strPath += bDotFolder ? szFileName + 2 : szFileName;
    }
    // A longer path names no file the game ships; the sound stays silent.
    if (strPath.size() <= kMaxPathLength) {
        m_spSource->SetFilename(strPath.c_str());
        m_spSource->SetStreamed(true);  // honoured by unplaced sources only
        m_spSource->Load();
    }

    const CSoundMgr* pManager = g_pSoundMgr;
    if (nKind == 0) {
        // With no sound manager the gain is 0, so the sound is silent. bStartSilent has no effect
        // on placed sounds.
        m_spSource->SetGain(pManager != nullptr ? pManager->GetAmbientVolume() : 0.0f);
        m_spSource->SetMinMaxDistance(fMinDistance, fMaxDistance);
        // Sets the needed bits, then clears the unwanted one and keeps the rest: 0x8 becomes 0x1E,
        // then 0x16.
        m_spSource->SetFlags(static_cast<uint16_t>((m_spSource->GetFlags() | kPlacedFlagsSet) & ~kPlacedFlagsClear));
    } else {
        m_spSource->SetGain(bStartSilent || pManager == nullptr ? 0.0f : pManager->GetEffectVolume());
    }
    // A loop count of 0 repeats without end; 1 plays the sound once.
    m_spSource->SetLoopCount(bLoop ? 0 : 1);
    m_fLastUse = 0.0f;
}

CSound* CSound::Clone(float fGameTime)
{
    // Marks this original as used at the given time, not the copy.
    m_fLastUse = fGameTime;
    // The caller owns the copy. If this sound has no source, the copy has none either and stays
    // silent.
    auto* pCopy = new CSound();
    if (m_spSource != nullptr)
        pCopy->m_spSource = static_cast<NiAudioSource*>(m_spSource->Clone());
    return pCopy;
}

void CSound::Play()
{
    if (m_spSource != nullptr)
        m_spSource->Play();
}

void CSound::Stop()
{
    if (m_spSource != nullptr)
        m_spSource->Stop();
}

void CSound::SetPosition(float x, float y, float z)
{
    if (m_spSource != nullptr)
        m_spSource->SetTranslate(NiPoint3(x, y, z));
}

void CSound::FadeTo(float fGain, float fStartTime, float fDuration)
{
    if (m_spSource != nullptr)
        m_spSource->FadeToGain(fGain, fStartTime, fDuration);
}

void CSound::SetGain(float fGain)
{
    if (m_spSource != nullptr)
        m_spSource->SetGain(fGain);
}

float CSound::GetGain() const
{
    return m_spSource != nullptr ? m_spSource->GetGain() : 0.0f;
}

bool CSound::IsFile(const char* szFileName) const
{
    const char* szLocal = m_spSource != nullptr ? m_spSource->GetLocalName() : nullptr;
    // Compares the text exactly, including upper and lower case; a null on either side is no
    // match.
    return szLocal != nullptr && szFileName != nullptr && std::string(szLocal) == szFileName;
}

bool CSound::IsFinished() const
{
    // A sound that never got a source or never loaded counts as finished, so code waiting for the
    // end does not wait forever.
    return m_spSource == nullptr || !m_spSource->IsLoaded() || m_spSource->GetStatus() == NiAudioSource::DONE;
}
