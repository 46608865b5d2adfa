// The music track and its cross-fade: at most two tracks exist, the current one and the one fading out.

#include "client/shell/sound/CSoundMgr.h"

#include "client/shell/cResist.h"

namespace {

constexpr char kMusicFolder[] = "Data\\Music";
constexpr float kStopFadeTime = 0.8f;
constexpr float kVolumeFadeTime = 1.6f;

}  // namespace

// Moves the current track to the previous slot and starts the new one beside it. With A playing
// and Z still fading out, asking for B deletes Z at once, fades A out and fades B in. An empty
// name stops after the fade-out.
void CSoundMgr::PlayMusic(const char* szFileName, float fFadeTime)
{
    if (m_bEnabled == 0 || g_pResist == nullptr || g_pResist->m_Global.bMusic == 0)
        return;
    if (m_pMusic != nullptr && m_pMusic->IsFile(szFileName))
        return;

    if (m_pMusic != nullptr) {
        DeleteMusic(m_pPreviousMusic);
        m_pPreviousMusic = m_pMusic;
        m_pMusic = nullptr;
        m_pPreviousMusic->FadeTo(0.0f, m_fGameTime, fFadeTime);
    }
    if (szFileName == nullptr || szFileName[0] == '\0')
        return;

    m_pMusic = new CSound();
    m_pMusic->Load(kMusicFolder, szFileName, 1, true, true, 0.0f, 0.0f);
    // While paused the track runs silently, and Resume gives it the stored volume.
    m_pMusic->FadeTo(m_bActive != 0 ? m_fMusicVolume : 0.0f, m_fGameTime, fFadeTime);
    m_pMusic->Play();
}

void FadeToMusic(const char* szFile)
{
    // A null name is dropped here, but an empty one goes through and fades the music out.
    if (g_pSoundMgr != nullptr && szFile != nullptr)
        g_pSoundMgr->PlayMusic(szFile, CSoundMgr::kMusicFadeTime);
}

void CSoundMgr::StopMusic(bool bImmediately)
{
    if (bImmediately) {
        DeleteMusic(m_pMusic);
        m_bMusicFadingOut = 0;
        DeleteMusic(m_pPreviousMusic);
        return;
    }
    for (CSound* pMusic : {m_pMusic, m_pPreviousMusic})
        if (pMusic != nullptr)
            pMusic->FadeTo(0.0f, m_fGameTime, kStopFadeTime);
    // Tells Update to delete the current track at gain 0; the previous one needs no flag.
    if (m_pMusic != nullptr)
        m_bMusicFadingOut = 1;
}

void CSoundMgr::SetMusicVolume(float fVolume)
{
    // Kept even while paused, because Resume reads it back.
    m_fMusicVolume = fVolume;
    for (CSound* pMusic : {m_pMusic, m_pPreviousMusic})
        if (pMusic != nullptr)
            pMusic->SetGain(m_bActive != 0 ? fVolume : 0.0f);
}

void CSoundMgr::FadeMusicVolume(float fVolume)
{
    m_fMusicVolume = fVolume;
    for (CSound* pMusic : {m_pMusic, m_pPreviousMusic})
        if (pMusic != nullptr)
            pMusic->FadeTo(m_bActive != 0 ? fVolume : 0.0f, m_fGameTime, kVolumeFadeTime);
}
