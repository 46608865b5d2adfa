/*
 * Runs the life and per-frame upkeep of the sound manager. Init starts the audio system and, only
 * when that works, sets the enabled flag and builds the template cache. Update then places the
 * listener, advances the audio system, deletes music that has faded out and sounds that have
 * finished, and from time to time drops idle templates. The manager owns both the templates in the
 * cache and the playing clones in its three lists, so every pointer it hands out ends with one of
 * these deletions.
 */
#include "client/shell/sound/CSoundMgr.h"

#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/sound/ISoundListener.h"
#include "engine/audio/NiAudioSystem.h"
#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/main/math/NiMat3.h"

#include <cmath>
#include <vector>

CSoundMgr* g_pSoundMgr = nullptr;
CsSoundMng* g_pCsSoundMng = nullptr;

namespace {

constexpr char kRedistFolder[] = "Data\\NP\\Sound";
constexpr float kPi = 3.14159265358979f;

}  // namespace

// Both globals are set before Init, so the instance exists even when audio does not start;
// m_bEnabled then stays 0.
void CSoundMgr::Create()
{
    auto* pManager = new CSoundMgr();
    g_pSoundMgr = pManager;
    g_pCsSoundMng = pManager;
    pManager->Init();
}

void CSoundMgr::Destroy()
{
    if (g_pSoundMgr == nullptr)
        return;
    // The destructor deletes no sounds, so Shutdown has to come before the delete.
    g_pSoundMgr->Shutdown();
    delete g_pSoundMgr;
    g_pSoundMgr = nullptr;
    g_pCsSoundMng = nullptr;
}

CSoundMgr::~CSoundMgr()
{
    if (g_pCsSoundMng == this)
        g_pCsSoundMng = nullptr;
}

void CSoundMgr::Init()
{
    NiAudioSystem* pSystem = NiAudioSystem::GetAudioSystem();
    if (pSystem == nullptr)
        return;
    if (auto* pMiles = NiTypeCastTo<NiMilesAudioSystem>(pSystem))
        pMiles->SetHWnd(static_cast<HWND>(g_hAppWindow));
    if (!pSystem->Startup(kRedistFolder))
        return;

    pSystem->SetUnitsPerMeter(1.0f);
    m_bEnabled = 1;
    m_bMusicFadingOut = 0;
    if (g_pResist != nullptr) {
        m_fMusicVolume = g_pResist->m_Global.fMusicVolume;
        m_fAmbientVolume = g_pResist->m_Global.fAmbientVolume;
        m_fEffectVolume = g_pResist->m_Global.fEffectVolume;
    }
    // The map has 37 hash buckets, and true makes it copy each file name, so a caller's string
    // need not outlive the call.
    m_pCache = new NiTStringPointerMap<CSound*>(37, true);
    m_uSweepInterval = kCacheSweepInterval;
    m_uLastSweep = GetClientTick();
}

void CSoundMgr::Shutdown()
{
    if (m_pCache != nullptr) {
        for (NiTMapIterator pos = m_pCache->GetFirstPos(); pos != nullptr;) {
            const char* szKey = nullptr;
            CSound* pSound = nullptr;
            m_pCache->GetNext(pos, szKey, pSound);
            delete pSound;
        }
        delete m_pCache;
        m_pCache = nullptr;
    }
    DeleteMusic(m_pMusic);
    DeleteMusic(m_pPreviousMusic);
    for (std::list<CSound*>* pList : {&m_AmbientList, &m_OwnedList, &m_EffectList}) {
        for (CSound* pSound : *pList)
            delete pSound;
        pList->clear();
    }
    // Only a system that Init started is shut down, and only after the sounds that use it are
    // gone.
    if (m_bEnabled != 0) {
        m_bEnabled = 0;
        if (NiAudioSystem* pSystem = NiAudioSystem::GetAudioSystem())
            pSystem->Shutdown();
    }
}

void CSoundMgr::DeleteMusic(CSound*& pMusic)
{
    if (pMusic == nullptr)
        return;
    pMusic->Stop();
    delete pMusic;
    pMusic = nullptr;
}

void CSoundMgr::PlaceListener()
{
    NiAudioSystem* pSystem = NiAudioSystem::GetAudioSystem();
    sSOUND_LISTENER_PLACE kPlace;
    if (pSystem == nullptr || pSystem->GetListener() == nullptr || !GetSoundListener().GetListenerPlace(kPlace))
        return;
    NiAudioListener* pListener = pSystem->GetListener();
    pListener->SetTranslate(kPlace.kPosition);
    // Only a character turns the listener; with a camera the earlier rotation stays. Heading 0
    // gives c = -1 and s near 0, a half turn about z.
    if (kPlace.bCharacter) {
        const float a = kPlace.fHeading + kPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        pListener->SetRotate(NiMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f));
    }
}

void CSoundMgr::Update(float fGameTime)
{
    if (m_bEnabled == 0)
        return;
    // Stored first because new fades and cache stamps take their time from it.
    m_fGameTime = fGameTime;
    PlaceListener();
    if (NiAudioSystem* pSystem = NiAudioSystem::GetAudioSystem())
        pSystem->Update(fGameTime, true);

    // Gain 0 alone does not end the current track, since a pause or a volume of 0 silences it too;
    // StopMusic's flag must also be set.
    if (m_bMusicFadingOut != 0 && m_pMusic != nullptr && m_pMusic->GetGain() <= 0.0f) {
        DeleteMusic(m_pMusic);
        m_bMusicFadingOut = 0;
    }
    if (m_pPreviousMusic != nullptr && m_pPreviousMusic->GetGain() <= 0.0f)
        DeleteMusic(m_pPreviousMusic);

    DeleteFinished(m_AmbientList);
    DeleteFinished(m_OwnedList);
    DeleteFinished(m_EffectList);
    SweepCache();
}

void CSoundMgr::DeleteFinished(std::list<CSound*>& List)
{
    // After this a pointer returned by a play method may be dangling.
    for (auto it = List.begin(); it != List.end();) {
        if ((*it)->IsFinished()) {
            delete *it;
            it = List.erase(it);
        } else {
            ++it;
        }
    }
}

void CSoundMgr::SweepCache()
{
    const uint32_t uNow = GetClientTick();
    // The unsigned difference survives the clock's wrap: from 4294967000 to 89704 it is 296 +
    // 89704 = 90000, which is due.
    if (uNow - m_uLastSweep < m_uSweepInterval)
        return;
    m_uLastSweep = uNow;
    // Up to 300 seconds of game time, no template stamped at 0 or later can be idle long enough.
    if (m_fGameTime <= kCacheIdleLimit || m_pCache == nullptr)
        return;

    // Keys are gathered first, because removing entries during the walk would upset the iterator.
    // A template stamped at 100 goes at 401, not at 400.
    std::vector<const char*> Expired;
    for (NiTMapIterator pos = m_pCache->GetFirstPos(); pos != nullptr;) {
        const char* szKey = nullptr;
        CSound* pSound = nullptr;
        m_pCache->GetNext(pos, szKey, pSound);
        if (m_fGameTime - pSound->m_fLastUse > kCacheIdleLimit)
            Expired.push_back(szKey);
    }
    for (const char* szKey : Expired) {
        CSound* pSound = nullptr;
        m_pCache->Lookup(szKey, pSound);
        m_pCache->Remove(szKey);  // frees the key's copy
        delete pSound;
    }
}

void CSoundMgr::Pause()
{
    // Set even when disabled. New sounds then start at gain 0 through CategoryGain, while sounds
    // already playing keep theirs.
    m_bActive = 0;
    if (m_bEnabled == 0)
        return;
    for (CSound* pMusic : {m_pMusic, m_pPreviousMusic})
        if (pMusic != nullptr)
            pMusic->SetGain(0.0f);
}

void CSoundMgr::Resume()
{
    m_bActive = 1;
    if (m_bEnabled == 0)
        return;
    for (CSound* pMusic : {m_pMusic, m_pPreviousMusic})
        if (pMusic != nullptr)
            pMusic->SetGain(m_fMusicVolume);
}

void CSoundMgr::ApplyVolumeSettings()
{
    if (g_pResist == nullptr)
        return;
    SetMusicVolume(g_pResist->m_Global.fMusicVolume);
    SetAmbientVolume(g_pResist->m_Global.fAmbientVolume);
    SetEffectVolume(g_pResist->m_Global.fEffectVolume);
}
