#pragma once
// Doubles of the partner tests: the creature, ride, evolution, buff and map-region tables written into
// the test's folder and installed while they live, and a partner that records its animations, sounds
// and model changes and whose loads the test completes.

#include "client/table/CsBuffMng.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/world/characters/CPelko.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pelko_test {

// Creatures of the tables.
enum : uint32_t {
    kPlain = 31001,        // the tree's base: bones "Bip01 Head" (enchant), "Bip01 Spine" (level)
    kEvolved = 31002,      // plain evolution
    kJointByPartner = 31003, // joint flag with a joint partner
    kJointByKind = 31004,  // joint flag, kind 2
    kJointFlagOnly = 31005, // joint flag, kind 1, no partner: a plain evolution
    kSecondEvolved = 31006,
    kCapsule = 31007,      // evolution kind 3 with capsule item 9001
    kNoLevelType = 31010,  // creature type 7
    kAuraType = 31011,     // creature type 12
    kTiltRide = 31020,     // ridden, kind 5, no ride model
    kModelRide = 31021,    // ridden, kind 1, ride model 31030
    kScaledRange = 31040,  // attack range 120, attack type 1 (the range grows with the partner)
    kFixedRange = 31041,   // attack range 120, attack type 0
    kLimitMap = 7,         // one limit area: centre (0, 0), radius 500
};

// The tables as g_pPelkoMng, g_pEvolutionMng, g_pBuffMng and g_pMapRegionMng while they live.
class PelkoTables
{
public:
    PelkoTables();
    ~PelkoTables();
    PelkoTables(const PelkoTables&) = delete;
    PelkoTables& operator=(const PelkoTables&) = delete;

private:
    test::TempDir m_kDir;
    CsPelkoMng m_kCreatures;
    CsEvolutionMng m_kEvolution;
    CsBuffMng m_kBuffs;
    CsMapRegionMng m_kRegions;
    CsPelkoMng* m_pSavedCreatures;
    CsEvolutionMng* m_pSavedEvolution;
    CsBuffMng* m_pSavedBuffs;
    CsMapRegionMng* m_pSavedRegions;
};

// A partner with an animation, path, attack and effect property and a stat block; records what it plays.
class TestPelko : public CPelko
{
public:
    explicit TestPelko(uint32_t nCreatureID = kPlain, uint32_t nIDX = 5);
    ~TestPelko() override;

    void SetAnimation(int32_t nAniID, float fSpeed) override
    {
        kAnimations.push_back(nAniID);
        kSpeeds.push_back(fSpeed);
    }
    void* PlaySound(const char* szFile) override
    {
        kSounds.emplace_back(szFile);
        return nullptr;
    }
    void ChangeModel(uint32_t nModelID) override
    {
        kModelChanges.push_back(nModelID);
        CPelko::ChangeModel(nModelID);
    }

    bool IsPickable() override { return bPickable; }

    // The model arrived: fully loaded at once (with the scene root when one is given).
    void MarkLoaded(NiNode* pRoot = nullptr)
    {
        if (pRoot != nullptr)
            m_pNode->SetNode(pRoot, 0, false);
        m_nLoadState = kLoadedState;
    }
    // The loader finished and the model was applied: the load step of this frame, with its answer.
    int32_t CompleteLoad()
    {
        m_nLoadState = LS_LOADER_DONE | LS_MODEL_APPLIED;
        return UpdateLoadState();
    }

    std::vector<int32_t> kAnimations;
    std::vector<float> kSpeeds;
    std::vector<std::string> kSounds;
    std::vector<uint32_t> kModelChanges;
    bool bPickable = true;
};

// The player's own partner as far as this class tells it apart (class id 11).
class TestPelkoUser : public TestPelko
{
public:
    using TestPelko::TestPelko;
    int32_t GetClassID() const override { return 11; }
};

} // namespace pelko_test
