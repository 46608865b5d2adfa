// What the message boxes and the menus ask about the player: whether the player data has a request under
// way (its four busy flags: a request box that cannot go on meanwhile cancels itself), and how far an
// object stands from the player's tamer, read from the character manager's tables (a box tied to an
// object closes itself once that object is out of reach).
#include "client/windows/common/PlayerChecks.h"

#include "client/object/CsC_AvObject.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cType.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Puts its own player data behind the global pointer for one test. The destructor body runs before
// the members are destroyed, so the global is restored while m_kData still exists.
class PlayerBusy : public testing::Test
{
protected:
    PlayerBusy() : m_pPreviousData(g_pDataMng) { g_pDataMng = &m_kData; }
    ~PlayerBusy() override { g_pDataMng = m_pPreviousData; }

    CDataMng* m_pPreviousData;
    CDataMng m_kData;
};

TEST_F(PlayerBusy, FollowsEachOfTheFourFlags)
{
    EXPECT_FALSE(IsPlayerDataBusy());
    // Raising one flag at a time and lowering it again proves that a single flag is enough, and
    // that none of them stays behind to hide a failure of the next.
    for (int32_t nFlag = 0; nFlag < CDataMng::kBusyFlagCount; ++nFlag) {
        m_kData.SetBusy(nFlag, true);
        EXPECT_TRUE(IsPlayerDataBusy()) << "flag " << nFlag;
        m_kData.SetBusy(nFlag, false);
        EXPECT_FALSE(IsPlayerDataBusy()) << "flag " << nFlag;
    }
}

TEST_F(PlayerBusy, IgnoresFlagsOutsideTheFourAndAnswersNotBusyWithoutPlayerData)
{
    // The two indexes just outside the valid range, one on either side, must leave the four flags
    // untouched.
    m_kData.SetBusy(-1, true);
    m_kData.SetBusy(CDataMng::kBusyFlagCount, true);
    EXPECT_FALSE(IsPlayerDataBusy());

    // A valid flag is raised first, so the answer of false below can come only from the missing
    // player data.
    m_kData.SetBusy(2, true);
    g_pDataMng = nullptr;
    EXPECT_FALSE(IsPlayerDataBusy());
}

// An object that has a position from its construction on, which is what the distance is measured
// from.
class Standing : public CsC_AvObject
{
public:
    Standing(float fX, float fY, float fZ) { SetPos(fX, fY, fZ); }
};

constexpr uint32_t kMonsterIDX = 7;
// An object id holds the type from bit 12 upwards and the table index in the low 12 bits, so the
// index must stay below 4096.
constexpr int kMonsterId = (cType::MONSTER << 12) | kMonsterIDX;

// Registers a tamer and a monster with a private character manager and makes that manager the
// global one. The manager is given the addresses of fixture members, which are destroyed before it
// because they are declared after it; the destructor therefore takes them out of the tables while
// everything is still alive.
class TamerDistance : public testing::Test
{
protected:
    TamerDistance() : m_pPreviousManager(g_pCharMng)
    {
        // The tables must exist before characters are added to them.
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        m_kManager.AddTamer(1, &m_kTamer);
        m_kManager.AddMonster(kMonsterIDX, &m_kMonster);
        m_kManager.SetMyTamer(&m_kTamer);
    }
    ~TamerDistance() override
    {
        m_kManager.SetMyTamer(nullptr);
        m_kManager.Tamers().Remove(1);
        m_kManager.Monsters().Remove(kMonsterIDX);
        g_pCharMng = m_pPreviousManager;
    }

    CCharMng* m_pPreviousManager;
    CCharMng m_kManager;
    Standing m_kTamer{ 100.0f, 200.0f, 0.0f };
    Standing m_kMonster{ 400.0f, 600.0f, 900.0f };
};

TEST_F(TamerDistance, IsMeasuredOnTheGroundPlaneFromThePlayersTamerToTheObjectOfTheId)
{
    // Starts at a value no distance can have, so the check also proves that the result was
    // written.
    float fDistance = -1.0f;
    ASSERT_TRUE(GetTamerDistanceTo(kMonsterId, fDistance));
    // 300 along x and 400 along y give 500.
    EXPECT_FLOAT_EQ(fDistance, 500.0f) << "the 900 of height between them does not count";

    // Now x is equal and y differs by 60. The monster moves without being registered again, so a
    // position remembered from the first call would fail here.
    m_kMonster.SetPos(100.0f, 260.0f, -50.0f);
    ASSERT_TRUE(GetTamerDistanceTo(kMonsterId, fDistance));
    EXPECT_FLOAT_EQ(fDistance, 60.0f) << "the object is read where it stands now";
}

TEST_F(TamerDistance, IsUnknownWhenTheTamerOrTheObjectIsMissing)
{
    struct sCASE
    {
        const char* szWhat;
        int nObjectId;
        bool bMyTamer;
    };
    // Index 8 is an empty place in the table. The wide id keeps the monster's own low 16 bits and
    // adds bit 16, so cutting it down to 16 bits would wrongly find the monster. The last case has
    // a good id and lacks only the tamer.
    const sCASE kCases[] = {
        { "no object at the id", (cType::MONSTER << 12) | (kMonsterIDX + 1), true },
        { "id 0", 0, true },
        { "an id wider than 16 bits", 0x10000 | kMonsterId, true },
        { "a negative id", -kMonsterId, true },
        { "no tamer of the player", kMonsterId, false },
    };
    for (const sCASE& kCase : kCases) {
        // Set on each turn, so that no case inherits the tamer state of the one before.
        m_kManager.SetMyTamer(kCase.bMyTamer ? &m_kTamer : nullptr);
        float fDistance = 0.0f;
        EXPECT_FALSE(GetTamerDistanceTo(kCase.nObjectId, fDistance)) << kCase.szWhat;
    }
}

TEST_F(TamerDistance, IsUnknownWithoutACharacterManager)
{
    g_pCharMng = nullptr;
    float fDistance = 0.0f;
    EXPECT_FALSE(GetTamerDistanceTo(kMonsterId, fDistance));
}

} // namespace
