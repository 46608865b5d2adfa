#pragma once
// The game's music and sounds through the engine's audio system: one music track with a cross-fade to
// the next, three lists of playing sounds (ambient, owned, effect), a cache of loaded sounds by file
// name, the three volumes of the global settings, and the 3D listener placed each frame.
//
// One instance, g_pSoundMgr (also g_pCsSoundMng), from Create to Destroy. Without a started audio
// system every operation does nothing and the sound operations answer null. Main thread only.
//
// Time: the game time of the last Update is the time fades start at and cached sounds are stamped
// with; the cache sweep runs on the client's millisecond clock (GetClientTick).
//
// Files: CSoundMgr.cpp (life, update, listener, volumes), CSoundMgr_music.cpp, CSoundMgr_sounds.cpp.

#include "client/shell/sound/CSound.h"
#include "client/shell/sound/CsSoundMng.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiTStringMap.h"

#include <windows.h>

#include <cstdint>
#include <list>

#ifdef PlaySound
#undef PlaySound  // the platform's narrow/wide macro would rename the member
#endif


class CSoundMgr : public CsSoundMng, public NiMemObject {
public:
    static constexpr float kUnplacedMinDistance = 300.0f;
    static constexpr float kUnplacedMaxDistance = 4000.0f;
    static constexpr uint32_t kCacheSweepInterval = 90000;  // milliseconds
    static constexpr float kCacheIdleLimit = 300.0f;        // seconds of game time

    static void Create();
    static void Destroy();

    CSoundMgr() = default;
    ~CSoundMgr() override;

    void Init();
    void Shutdown();
    void Update(float fGameTime);
    void Pause();
    void Resume();
    void ApplyVolumeSettings();

    // --- music ---
    // The cross-fade of a music change in the world (a region, a scene, a room, a boss), in seconds.
    static constexpr float kMusicFadeTime = 1.5f;
    void PlayMusic(const char* szFileName, float fFadeTime);
    void StopMusic(bool bImmediately);
    void SetMusicVolume(float fVolume);
    void FadeMusicVolume(float fVolume);

    // --- sounds ---
    CSound* PlayPositionedSound(const char* szFileName, float x, float y, float z, float fMinDistance,
                                float fMaxDistance) override;
    void MoveOwnedSounds(const void* pOwner, float x, float y, float z) override;
    void PlayAmbientSound(const char* szFileName) override;
    CSound* PlayStaticSound(const char* szFileName, float x, float y, float z);
    CSound* PlayOwnedSound(const char* szFileName, float x, float y, float z, const void* pOwner);
    CSound* PlaySound(const char* szFileName);
    CSound* PlaySound3D(const char* szFileName, float x, float y, float z, const void* pOwner);
    void StopSound(CSound* pSound);
    void StopAllSounds();   // ambient and owned lists
    void StopAllEffects();  // effect list
    bool IsOwnSound(const CSound* pSound) const;
    void SetAmbientVolume(float fVolume) { m_fAmbientVolume = fVolume; }  // playing sounds keep their gain
    void SetEffectVolume(float fVolume) { m_fEffectVolume = fVolume; }

    // No movie player exists in this game: these report that no movie plays.
    bool IsMoviePlaying() const { return false; }
    bool PollMovie() { return false; }
    void StopMovie() {}
    void StopMovieAndWait() {}

    bool IsEnabled() const { return m_bEnabled != 0; }
    bool IsActive() const { return m_bActive != 0; }
    float GetMusicVolume() const { return m_fMusicVolume; }
    float GetAmbientVolume() const { return m_fAmbientVolume; }
    float GetEffectVolume() const { return m_fEffectVolume; }
    CSound* GetMusic() const { return m_pMusic; }
    CSound* GetPreviousMusic() const { return m_pPreviousMusic; }
    const std::list<CSound*>& GetAmbientList() const { return m_AmbientList; }
    const std::list<CSound*>& GetOwnedList() const { return m_OwnedList; }
    const std::list<CSound*>& GetEffectList() const { return m_EffectList; }
    unsigned int GetCachedCount() const { return m_pCache != nullptr ? m_pCache->GetCount() : 0; }

private:
    enum class eCategory { Music, Ambient, Effect };

    bool IsCategoryOn(eCategory eKind) const;
    float CategoryGain(eCategory eKind) const;
    // The cached template of the file (loaded into the cache on first use), cloned.
    CSound* CreateSound(const char* szFileName, bool b3D, float fMinDistance, float fMaxDistance);
    CSound* CreateStaticSound(const char* szFileName, float fMinDistance, float fMaxDistance);
    CSound* GetSound(const char* szFolder, const char* szFileName, bool b3D, float fMinDistance,
                     float fMaxDistance);
    // Gain, position and owner, play, and into the list; null when the category is off.
    CSound* StartSound(eCategory eKind, CSound* pSound, std::list<CSound*>& List);
    void DeleteMusic(CSound*& pMusic);
    void PlaceListener();
    void SweepCache();
    static void DeleteFinished(std::list<CSound*>& List);

    uint8_t m_bEnabled = 0;
    uint8_t m_bActive = 1;
    uint8_t m_bMusicFadingOut = 0;
    CSound* m_pMusic = nullptr;
    CSound* m_pPreviousMusic = nullptr;
    float m_fMusicVolume = 0.0f;
    std::list<CSound*> m_AmbientList;
    std::list<CSound*> m_OwnedList;
    std::list<CSound*> m_EffectList;
    float m_fAmbientVolume = 0.0f;
    float m_fEffectVolume = 0.0f;
    NiTStringPointerMap<CSound*>* m_pCache = nullptr;
    uint32_t m_uLastSweep = 0;
    uint32_t m_uSweepInterval = kCacheSweepInterval;
    float m_fGameTime = 0.0f;
};

extern CSoundMgr* g_pSoundMgr;

// Cross-fades to szFile over kMusicFadeTime; nothing without a sound manager or a file.
void FadeToMusic(const char* szFile);
