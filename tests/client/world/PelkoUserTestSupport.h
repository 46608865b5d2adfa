#pragma once
// Doubles of the player's partner tests: the creature and evolution tables of one evolution tree written
// into the test's folder, a world whose path finder refuses chosen points and whose no-battle areas the
// test sets, and the player's partner itself with its properties, deleted as the manager would. (The
// partner's speech and window calls go to the fakes FakePelkoTalk and FakeWorldHost, the latter keeping
// the objects that leave the world.)

#include "client/object/CsC_PathFinder.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "support/TempDir.h"
#include "support/client/FakePelkoTalk.h"
#include "support/client/FakeWorld.h"
#include "support/client/FakeWorldHost.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace user_test {

// Creatures of the tree (base kBase) and the slots they stand in.
enum : uint32_t {
    kBase = 32001,      // slot 1, type 1; its quick-evolution links: slot 2 (button 0), 7 (1), 8 (2)
    kLevel10 = 32002,   // slot 2: required level 10
    kOpening = 32003,   // slot 3: needs opening
    kJoint = 32004,     // slot 4: joint flag, joint partner kBase
    kQuest = 32005,     // slot 5: quest 777
    kItem = 32006,      // slot 6: evolution kind 3 (item check)
    kType7 = 32007,     // slot 7: creature type 7, required level 20
    kLevel20 = 32008,   // slot 8: required level 20
    kDisabled = 32009,  // slot 9: not enabled
    kMonster = 32050,   // a monster's creature
    kQuestID = 777,
    kEvolutionItem = 9100, // evolving into kLevel10 uses up kEvolutionItemCount of it
    kEvolutionItemCount = 2,
    kFusionChipType = 61,  // a joint evolution into kJoint uses up a device chip of this item type
    kFormSkillA = 7100001, // kLevel10's first two skill slots (found only where a test loads a skill table)
    kFormSkillB = 7100002,
};

class PartnerTables
{
public:
    PartnerTables();
    ~PartnerTables();
    PartnerTables(const PartnerTables&) = delete;
    PartnerTables& operator=(const PartnerTables&) = delete;

private:
    test::TempDir m_kDir;
    CsPelkoMng m_kCreatures;
    CsEvolutionMng m_kEvolution;
    CsPelkoMng* m_pSavedCreatures;
    CsEvolutionMng* m_pSavedEvolution;
};

// A path finder that places agents, finds a path to any point and refuses the points the test blocks.
class PartnerFinder : public CsC_PathFinder
{
public:
    CsPathAgent* PlaceAgent(CsPath& kRecord, float fX, float fY) override;
    bool IsMovablePosition(CsPath&, float fX, float fY) override;
    bool CanMoveTo(CsPath&, float, float) override { return true; }
    bool FindPath(CsPath& kRecord, float fX, float fY) override;
    CsPathRoute* FindPathRaw(CsPath&, float, float) override { return nullptr; }
    int32_t GetPointCount(const CsPathRoute*) override { return 2; }
    float GetRemainingLength(const CsPathRoute*) override { return fRemaining; }
    void DestroyPath(CsPathRoute*) override {}
    void DestroyAgent(CsPathAgent*) override {}

    std::vector<std::pair<float, float>> kBlocked;
    std::vector<std::pair<float, float>> kPaths; // every path asked, by its end point
    float fRemaining = 0.0f;
};

class PartnerWorld : public test::FakeWorld
{
public:
    CsC_PathFinder& GetPathFinder() override { return kFinder; }
    bool IsNoBattleArea(float fX, float fY) override { return fX >= fNoBattleFromX && fY >= fNoBattleFromY; }

    PartnerFinder kFinder;
    float fNoBattleFromX = 1.0e9f;
    float fNoBattleFromY = 1.0e9f;
};

// The player's partner with animation, path, attack and effect properties, made as the manager makes it
// (slot, base kBase) and deleted as the manager would.
class Partner : public CPelkoUser
{
public:
    explicit Partner(int32_t nSlot = 0, uint32_t nCreatureID = kBase, uint32_t nIDX = 3);
    ~Partner() override;

    void SetAnimation(int32_t nAniID, float) override { kAnimations.push_back(nAniID); }
    // The model arrived: transitions start at once.
    void MarkLoaded() { m_nLoadState = kLoadedState; }
    void* PlaySound(const char*) override { return nullptr; }

    std::vector<int32_t> kAnimations;
};

// The slot records for SetSlots: record 0 stays empty; records 1..16 with the given flag words.
std::vector<sEVOLUTION_SLOT> SlotRecords(const std::vector<uint32_t>& kFlags);

} // namespace user_test
