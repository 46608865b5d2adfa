#pragma once
// Doubles of the character manager's tests: characters of the game's class ids that record their
// updates and draws, which deleted objects the world hooks' fake passes on, and a manager made for the
// test (g_pCharMng while it lives).

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ClassRTTI.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CEmployment.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CPat.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"

#include "support/client/FakeWorldHost.h"

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

namespace world_test {

// Sets the play mode for its lifetime.
class ScopedPlayMode
{
public:
    explicit ScopedPlayMode(int32_t nMode) : m_nSaved(g_nPlayMode) { g_nPlayMode = nMode; }
    ~ScopedPlayMode() { g_nPlayMode = m_nSaved; }
    ScopedPlayMode(const ScopedPlayMode&) = delete;
    ScopedPlayMode& operator=(const ScopedPlayMode&) = delete;

private:
    int32_t m_nSaved;
};

// A character answering a game class id and a type class, with the id the manager reads (class << 12 |
// index). Update, Render and RenderLate are recorded, with the animation switch seen by each update.
class TestCharacter : public CsC_AvObject
{
public:
    struct sUPDATE
    {
        float fDeltaTime;
        int32_t nFull;
        uint8_t bAnimationSwitch;
    };

    TestCharacter(int32_t nClassID, uint32_t uKind, uint32_t nIDX, uint32_t nTypeID = 0) : m_nClassID(nClassID), m_uKind(uKind)
    {
        m_nIDX = nIDX;
        m_nModelID = nTypeID;
    }
    ~TestCharacter() override
    {
        if (pDestroyed != nullptr)
            ++*pDestroyed;
    }

    int32_t GetClassID() const override { return m_nClassID; }
    int32_t GetKind() override { return static_cast<int32_t>(m_uKind); }
    int32_t GetID() override { return static_cast<int32_t>((m_uKind << 12) | (m_nIDX & 0xFFFu)); }
    void Update(float fDeltaTime, int32_t nFull) override { kUpdates.push_back({ fDeltaTime, nFull, g_bAniUpdateVisible }); }
    int32_t Render() override { ++nRenders; return 1; }
    void RenderLate() override { ++nLateRenders; }
    bool IsDeleting(float) override { return nFadeFrames-- > 0; }
    bool IsPickable() override { return bPickable; }
    void MarkLoaded() { m_nLoadState = kLoadedState; }

    std::vector<sUPDATE> kUpdates;
    int32_t nRenders = 0;
    int32_t nLateRenders = 0;
    int32_t nFadeFrames = 0;
    bool bPickable = true;
    int32_t* pDestroyed = nullptr;

private:
    int32_t m_nClassID;
    uint32_t m_uKind;
};

// Whether an object that leaves the world goes on to the loader's delete in the character tests: the
// layer's own objects (dummies, local-only tamers) and the manager's characters are recycled; the test's
// own characters stay the test's.
inline bool RecyclesOnDelete(CsC_AvObject* pObject)
{
    return pObject->GetClassID() == CSC_AVOBJECT || pObject->GetClassID() == CSC_PARTOBJECT ||
           typeid(*pObject) == typeid(CPelko) || typeid(*pObject) == typeid(CTamer) ||
           typeid(*pObject) == typeid(CMonster) || typeid(*pObject) == typeid(CPat) ||
           typeid(*pObject) == typeid(CEmployment);
}

// A manager with its tables, as g_pCharMng while it lives, with the world hooks' fake (deletions passed
// on as RecyclesOnDelete says), and the characters the test made (owned here, so they outlive the
// manager's last walk).
class ScopedCharMng
{
public:
    ScopedCharMng() : m_pPrevious(g_pCharMng)
    {
        kHooks.kQueuesDelete = &RecyclesOnDelete;
        kManager.InitTables();
        g_pCharMng = &kManager;
    }
    ~ScopedCharMng()
    {
        kManager.Clear();
        g_pCharMng = m_pPrevious;
    }
    ScopedCharMng(const ScopedCharMng&) = delete;
    ScopedCharMng& operator=(const ScopedCharMng&) = delete;

    TestCharacter* Make(int32_t nClassID, uint32_t uKind, uint32_t nIDX, uint32_t nTypeID = 0)
    {
        kOwned.push_back(std::make_unique<TestCharacter>(nClassID, uKind, nIDX, nTypeID));
        return kOwned.back().get();
    }
    TestCharacter* Monster(uint32_t nIDX, float fX, uint32_t nTypeID = 0)
    {
        TestCharacter* pMonster = Make(15, 4, nIDX, nTypeID);
        pMonster->m_vPos = NiPoint3(fX, 0.0f, 0.0f);
        kManager.AddMonster(nIDX, pMonster);
        return pMonster;
    }

    test::FakeWorldHost kHooks;
    CCharMng kManager;
    std::vector<std::unique_ptr<TestCharacter>> kOwned;

private:
    CCharMng* m_pPrevious;
};

} // namespace world_test
