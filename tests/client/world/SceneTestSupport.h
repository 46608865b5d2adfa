#pragma once
// What the full-screen scene tests share: the scene, tactics, evolution and creature tables written by the
// project's table writer and loaded from a temporary folder that is the current directory (with the
// settings of one character below its UserData), the sound manager over the recording audio system, the
// player's characters as the character seam's fake gives them (the world hooks' fake keeps the objects
// handed to the loader: KeepDeleted), and scene actors whose load state the test sets.

#include "client/object/CsC_EventObject.h"
#include "client/object/CsC_EventTamerObject.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/shell/cResist.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsSceneDataMng.h"
#include "client/table/CsTacticsMng.h"

#include "support/TempDir.h"
#include "support/client/FakeCharacters.h"
#include "support/client/FakeWorldHost.h"
#include "support/client/RecordingAudioSystem.h"
#include "support/client/SoundFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

inline constexpr wchar_t kAccount[] = L"tester";
inline constexpr wchar_t kServer[] = L"Server1";
inline constexpr wchar_t kCharacter[] = L"Hero";

// A character standing in the world with a name and a model; its load state is the test's.
class StandingCharacter : public CsC_AvObject
{
public:
    StandingCharacter(const wchar_t* szName, uint32_t nModelID, const NiPoint3& kPos);
    ~StandingCharacter() override;
    const wchar_t* GetName() override { return m_kName.c_str(); }
    uint32_t GetModelID() override { return m_nModel; }
    std::vector<std::pair<int32_t, float>> kAnimations; // (id, speed) played
    void SetAnimation(int32_t nAniID, float fSpeed) override { kAnimations.emplace_back(nAniID, fSpeed); }

private:
    std::wstring m_kName;
    uint32_t m_nModel;
};

// Scene actors the test marks loaded; their animations and effects are recorded.
class TestEventObject : public CsC_EventObject
{
public:
    ~TestEventObject() override;
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    void SetAnimation(int32_t nAniID, float fSpeed) override { kAnimations.emplace_back(nAniID, fSpeed); }
    bool AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent) override;
    std::vector<std::pair<int32_t, float>> kAnimations;
    struct sEFFECT
    {
        std::string kFile;
        float fScale;
        uint32_t dwAttach;
    };
    std::vector<sEFFECT> kEffects;
    int nUpdates = 0;
    void Update(float fDeltaTime, int32_t nUnused) override;
};

class TestEventTamer : public CsC_EventTamerObject
{
public:
    ~TestEventTamer() override;
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    void SetAnimation(int32_t nAniID, float fSpeed) override { kAnimations.emplace_back(nAniID, fSpeed); }
    bool AddEffect(const char* szFile, float fScale, uint32_t dwAttach, bool bUrgent) override;
    std::vector<std::pair<int32_t, float>> kAnimations;
    std::vector<TestEventObject::sEFFECT> kEffects;
    int nUpdates = 0;
    void Update(float fDeltaTime, int32_t nUnused) override;
};

// While it lives a free list holds only what the test puts on it: what it held before is kept aside and
// put back at the end (whatever the test left on it is taken off first: the test owns that).
template <class T> class FreeListHold
{
public:
    explicit FreeListHold(CsC_FreeList<T>& kList) : m_kList(kList)
    {
        while (T* pObject = kList.TakeReleased())
            m_kHeld.push_back(pObject);
    }
    ~FreeListHold()
    {
        while (m_kList.TakeReleased() != nullptr) {
        }
        for (T* pObject : m_kHeld)
            m_kList.Release(pObject);
    }
    FreeListHold(const FreeListHold&) = delete;
    FreeListHold& operator=(const FreeListHold&) = delete;

private:
    CsC_FreeList<T>& m_kList;
    std::vector<T*> m_kHeld;
};

// The player's characters as the scene tests give them to the character seam's fake: the tamer, the
// partner, and the music of the tamer's region and of its position.
inline void SetSceneCharacters(test::FakeCharacters& kSeam, CsC_AvObject* pTamer, CsC_AvObject* pPartner)
{
    kSeam.pTamer = pTamer;
    kSeam.pPartner = pPartner;
    kSeam.szRegionMusic = "Region.mp3";
    kSeam.szPositionMusic = "Position.mp3";
}

using test::SoundFixture;

// The tables of the scenes, written into a fresh folder that is the current directory while it lives, and
// (unless a caller keeps its own) the settings of one character loaded there.
class SceneTables
{
public:
    explicit SceneTables(const std::vector<CsSceneDataMng::sSCENE>& kScenes,
                         const std::vector<CsSceneDataMng::sTARGET>& kActors,
                         const std::string& kTacticsFile = {}, const std::string& kEvolutionFile = {},
                         const std::string& kCreatureFile = {}, bool bSettings = true);
    ~SceneTables();
    cResist& Settings() { return *m_pResist; }
    // The bytes of the character's GameEvent.arf; empty when it does not exist.
    std::string GameEventFile() const;

private:
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd;
    std::unique_ptr<cResist> m_pResist;
    CsSceneDataMng m_kScenes;
    CsTacticsMng m_kTactics;
    CsEvolutionMng m_kEvolution;
    CsPelkoMng m_kCreatures;
    CsSceneDataMng* m_pSavedScenes;
    CsTacticsMng* m_pSavedTactics;
    CsEvolutionMng* m_pSavedEvolution;
    CsPelkoMng* m_pSavedCreatures;
};

// Builders of table records.
CsSceneDataMng::sSCENE Scene(int32_t nID, const std::wstring& kTitle, uint8_t nSkip, const std::string& kMusic,
                             int32_t nMap, int32_t nRegion);
CsSceneDataMng::sSCENE_LINE Line(int32_t nSpeaker, std::vector<int32_t> kPortraits, int32_t nAni,
                                 const std::wstring& kText, const std::string& kEffect = {},
                                 const std::string& kSound = {});
CsSceneDataMng::sTARGET Actor(int32_t nID, int32_t nModel, const std::wstring& kName, float fDistance, float fHeight);

} // namespace scene_test
