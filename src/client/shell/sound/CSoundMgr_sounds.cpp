// The sound categories: each plays from the shared cache into its own list when its switch is on.

#include "client/shell/sound/CSoundMgr.h"

#include "client/shell/cResist.h"

#include <algorithm>

namespace {

constexpr char kSoundFolder[] = "Data\\Sound";
constexpr char kStaticSoundFolder[] = "Data\\StaticSound";

// Compares addresses without touching the sound, so a pointer to one already deleted can be
// tested.
bool Contains(const std::list<CSound*>& List, const CSound* pSound)
{
    return std::find(List.begin(), List.end(), pSound) != List.end();
}

}  // namespace

// Without settings every category counts as off.
bool CSoundMgr::IsCategoryOn(eCategory eKind) const
{
    if (g_pResist == nullptr)
        return false;
    switch (eKind) {
    case eCategory::Music: return g_pResist->m_Global.bMusic != 0;
    case eCategory::Ambient: return g_pResist->m_Global.bAmbient != 0;
    case eCategory::Effect: return g_pResist->m_Global.bEffect != 0;
    }
    return false;
}

float CSoundMgr::CategoryGain(eCategory eKind) const
{
    // A sound started while paused still plays and finishes, but silently.
    if (m_bActive == 0)
        return 0.0f;
    switch (eKind) {
    case eCategory::Music: return m_fMusicVolume;
    case eCategory::Ambient: return m_fAmbientVolume;
    case eCategory::Effect: return m_fEffectVolume;
    }
    return 0.0f;
}

// Answers with a clone; the template itself stays in the cache and is not played. The key is the
// file name alone, so folder, kind and distances count only on the request that loads it, and
// later requests get clones of that first template.
CSound* CSoundMgr::GetSound(const char* szFolder, const char* szFileName, bool b3D, float fMinDistance,
                            float fMaxDistance)
{
    if (m_pCache == nullptr || szFileName == nullptr)
        return nullptr;
    // One cache for both folders: a name loaded from one is found for the other.
    CSound* pTemplate = nullptr;
    if (!m_pCache->Lookup(szFileName, pTemplate)) {
        pTemplate = new CSound();
        pTemplate->Load(szFolder, szFileName, b3D ? 0 : 1, false, false, fMinDistance, fMaxDistance);
        // A template whose file failed to load is cached as well, so the file is not tried again
        // until the sweep removes it.
        m_pCache->Insert(szFileName, pTemplate);
    }
    // Cloning stamps the template with the current game time, so its idle time is counted from the
    // latest request.
    return pTemplate->Clone(m_fGameTime);
}

CSound* CSoundMgr::CreateSound(const char* szFileName, bool b3D, float fMinDistance, float fMaxDistance)
{
    return GetSound(kSoundFolder, szFileName, b3D, fMinDistance, fMaxDistance);
}

CSound* CSoundMgr::CreateStaticSound(const char* szFileName, float fMinDistance, float fMaxDistance)
{
    return GetSound(kStaticSoundFolder, szFileName, true, fMinDistance, fMaxDistance);
}

// The last step shared by the play methods. They test the category and set position and owner
// beforehand, so the sound is in place when it starts. A null sound passes through and leaves the
// list alone.
CSound* CSoundMgr::StartSound(eCategory eKind, CSound* pSound, std::list<CSound*>& List)
{
    if (pSound == nullptr)
        return nullptr;
    pSound->SetGain(CategoryGain(eKind));
    pSound->Play();
    // From here the list owns the sound, and Update deletes it once it has finished.
    List.push_back(pSound);
    return pSound;
}

CSound* CSoundMgr::PlayPositionedSound(const char* szFileName, float x, float y, float z, float fMinDistance,
                                       float fMaxDistance)
{
    // Tested before CreateSound, so a category that is off loads no file and adds nothing to the
    // cache.
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Ambient))
        return nullptr;
    CSound* pSound = CreateSound(szFileName, true, fMinDistance, fMaxDistance);
    if (pSound != nullptr)
        pSound->SetPosition(x, y, z);
    return StartSound(eCategory::Ambient, pSound, m_AmbientList);
}

void CSoundMgr::PlayAmbientSound(const char* szFileName)
{
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Ambient))
        return;
    // The distances are 0 because a sound of this kind has no place in the world.
    StartSound(eCategory::Ambient, CreateSound(szFileName, false, 0.0f, 0.0f), m_AmbientList);
}

CSound* CSoundMgr::PlayStaticSound(const char* szFileName, float x, float y, float z)
{
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Ambient))
        return nullptr;
    // Takes its file from the static folder and uses the fixed range of 300 to 4000, then joins
    // the ambient list like the other placed sounds.
    CSound* pSound = CreateStaticSound(szFileName, kUnplacedMinDistance, kUnplacedMaxDistance);
    if (pSound != nullptr)
        pSound->SetPosition(x, y, z);
    return StartSound(eCategory::Ambient, pSound, m_AmbientList);
}

CSound* CSoundMgr::PlayOwnedSound(const char* szFileName, float x, float y, float z, const void* pOwner)
{
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Ambient))
        return nullptr;
    CSound* pSound = CreateSound(szFileName, true, kUnplacedMinDistance, kUnplacedMaxDistance);
    if (pSound != nullptr) {
        pSound->SetPosition(x, y, z);
        pSound->m_pOwner = pOwner;
    }
    // This is the one list MoveOwnedSounds walks, so sounds that should follow their owner belong
    // here.
    return StartSound(eCategory::Ambient, pSound, m_OwnedList);
}

CSound* CSoundMgr::PlaySound(const char* szFileName)
{
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Effect))
        return nullptr;
    return StartSound(eCategory::Effect, CreateSound(szFileName, false, 0.0f, 0.0f), m_EffectList);
}

CSound* CSoundMgr::PlaySound3D(const char* szFileName, float x, float y, float z, const void* pOwner)
{
    if (m_bEnabled == 0 || !IsCategoryOn(eCategory::Effect))
        return nullptr;
    CSound* pSound = CreateSound(szFileName, true, kUnplacedMinDistance, kUnplacedMaxDistance);
    if (pSound != nullptr) {
        pSound->SetPosition(x, y, z);
        // The owner is recorded, but the sound joins the effect list, so MoveOwnedSounds does not
        // reach it.
        pSound->m_pOwner = pOwner;
    }
    return StartSound(eCategory::Effect, pSound, m_EffectList);
}

void CSoundMgr::MoveOwnedSounds(const void* pOwner, float x, float y, float z)
{
    // With the 3D setting at 0, owned sounds stay where they were started.
    if (g_pResist == nullptr || g_pResist->m_Global.n3DSound == 0)
        return;
    for (CSound* pSound : m_OwnedList)
        if (pSound->m_pOwner == pOwner)
            pSound->SetPosition(x, y, z);
}

// The caller's pointer may outlive its sound, so it is looked up in the three lists before it is
// used; one that is not found is ignored.
void CSoundMgr::StopSound(CSound* pSound)
{
    if (m_bEnabled == 0 || pSound == nullptr)
        return;
    // Stopped sounds stay in their list until Update finds them finished.
    if (Contains(m_AmbientList, pSound) || Contains(m_OwnedList, pSound) || Contains(m_EffectList, pSound))
        pSound->Stop();
}

// Needs no enabled test, since the lists are empty without a started audio system. Nothing is
// erased here; the next Update does that.
void CSoundMgr::StopAllSounds()
{
    for (std::list<CSound*>* pList : {&m_AmbientList, &m_OwnedList})
        for (CSound* pSound : *pList)
            pSound->Stop();
}

void CSoundMgr::StopAllEffects()
{
    for (CSound* pSound : m_EffectList)
        pSound->Stop();
}

// Turns false once Update has deleted the sound, so a holder of a pointer can ask whether it still
// plays or waits for removal.
bool CSoundMgr::IsOwnSound(const CSound* pSound) const
{
    return Contains(m_AmbientList, pSound) || Contains(m_OwnedList, pSound) || Contains(m_EffectList, pSound);
}
