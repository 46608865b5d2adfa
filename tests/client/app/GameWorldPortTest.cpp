// The game protocol's world port as the running game installs it: the handlers' look-ups and creations
// reach the character manager's tables and answer one adapter per character.
#include "client/app/game/cWorldMarks.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/cGameCharacter.h"
#include "client/world/characters/cType.h"
#include "AppSeams.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Drives the world port with characters of known index and position, placed in a character manager
// that the fixture owns. The port finds them through g_pCharMng and answers adapters, which
// ObjectOf turns back into the objects so they can be compared by address. The later tests put in
// world marks or a small terrain of their own in the same way. Each such global is set back before
// the local object behind it dies.
class Standing : public CsC_AvObject
{
public:
    Standing(uint32_t nIDX, float fX, int32_t nKind = 0) : m_nKind(nKind)
    {
        m_nIDX = nIDX;
        SetPos(fX, 0.0f, 0.0f);
    }
    int32_t GetKind() override { return m_nKind; }

private:
    int32_t m_nKind;
};

class GameWorldPort : public testing::Test
{
protected:
    // Remembers the global manager, then points it at the fixture's own once its tables exist.
    // Tamer 1 and partner 3 become the user's characters, while tamer 2 belongs to someone else.
    GameWorldPort() : m_pPreviousManager(g_pCharMng)
    {
        app_test::InstallGameWorldPort();
        m_kManager.InitTables();
        g_pCharMng = &m_kManager;
        m_kManager.AddTamer(1, &m_kTamer);
        m_kManager.AddTamer(2, &m_kOtherTamer);
        m_kManager.AddPelko(3, &m_kPelko);
        m_kManager.SetMyTamer(&m_kTamer);
        m_kManager.SetMyPelko(0, &m_kPelko);
    }
    ~GameWorldPort() override
    {
        // The characters are members of this fixture and not heap objects, so they are taken out
        // of the manager before Clear handles what is left.
        m_kManager.SetMyTamer(nullptr);
        m_kManager.SetMyPelko(0, nullptr);
        m_kManager.Tamers().Remove(1);
        m_kManager.Tamers().Remove(2);
        m_kManager.Pelkos().Remove(3);
        m_kManager.Clear();
        g_pCharMng = m_pPreviousManager;
        app_test::RemoveGameWorldPort();
    }

    static CsC_AvObject* ObjectOf(net::IGameCharacter* pCharacter) { return cGameCharacter::ObjectOf(pCharacter); }

    CCharMng* m_pPreviousManager;
    // Declared before the characters, so it is destroyed after them; without the removals in the
    // destructor its tables would point at dead objects.
    CCharMng m_kManager;
    Standing m_kTamer{ 1, 1.0f };
    Standing m_kOtherTamer{ 2, 2.0f, 2 }; // object kind 2: a tamer
    Standing m_kPelko{ 3, 3.0f };
};

} // namespace

TEST_F(GameWorldPort, LooksCharactersUpInTheManagersTables)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    EXPECT_EQ(ObjectOf(kWorld.GetTamer(2)), &m_kOtherTamer);
    EXPECT_EQ(ObjectOf(kWorld.GetTamerUser()), &m_kTamer);
    EXPECT_EQ(ObjectOf(kWorld.GetPelko(3)), &m_kPelko);
    EXPECT_EQ(ObjectOf(kWorld.GetPelkoUser(0)), &m_kPelko);
    // The 16-bit id holds the character type from bit 12 upwards and the table index below it,
    // here type TAMER and index 2.
    EXPECT_EQ(ObjectOf(kWorld.FindObjectByUID16(static_cast<uint16_t>((cType::TAMER << 12) | 2))), &m_kOtherTamer);
    EXPECT_EQ(kWorld.GetTamer(2), kWorld.GetTamer(2)) << "one adapter per character";
    EXPECT_TRUE(kWorld.IsTamerUser(1));
    EXPECT_FALSE(kWorld.IsTamerUser(2));
    EXPECT_TRUE(kWorld.IsPelkoUser(3));
}

TEST_F(GameWorldPort, AnswersNoCharacterWhereTheTablesHoldNone)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    EXPECT_EQ(kWorld.GetTamer(9), nullptr);
    EXPECT_EQ(kWorld.GetTamer(0xFFFF), nullptr) << "beyond the table";
    EXPECT_EQ(kWorld.GetPelko(4), nullptr);
    EXPECT_EQ(kWorld.GetPelkoUser(1), nullptr) << "an empty partner place";
    EXPECT_EQ(kWorld.GetPelkoUser(3), nullptr) << "past the three places";
    EXPECT_EQ(kWorld.GetPelkoUser(-1), nullptr);
    EXPECT_EQ(kWorld.FindObjectByUID16(0), nullptr);

    // Without a manager the port must still answer: null for look-ups and creations, false for
    // questions, and no effect for a deletion.
    g_pCharMng = nullptr;
    EXPECT_EQ(kWorld.GetTamer(1), nullptr);
    EXPECT_EQ(kWorld.GetTamerUser(), nullptr);
    EXPECT_EQ(kWorld.GetPelkoUser(0), nullptr);
    EXPECT_FALSE(kWorld.IsTamerUser(1));
    EXPECT_EQ(kWorld.CreateMonster(5, 1, 0.0f, 0.0f, 0.0f, 1), nullptr);
    EXPECT_EQ(kWorld.AddDummy(7, 0.0f, 0.0f, 0.0f, false, 0.0f), nullptr);
    kWorld.DeleteMonster(5, 0); // nothing to remove from
    // The checks above are EXPECTs, which do not leave the test, so this line is reached even when
    // one of them fails.
    g_pCharMng = &m_kManager;
}

TEST_F(GameWorldPort, CreatorsAnswerTheCharacterAlreadyInTheSlot)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The fixture already filled slots 2 and 3, so the calls must give back those characters and
    // not build new ones from the other arguments.
    EXPECT_EQ(ObjectOf(kWorld.CreateTamer(2, 80001, 0.0f, 0.0f, 0.0f, L"Sora", nullptr, 0, 0)), &m_kOtherTamer);
    EXPECT_EQ(ObjectOf(kWorld.CreatePelko(3, 31001, 0.0f, 0.0f, 0.0f, L"Gabu")), &m_kPelko);
}

TEST_F(GameWorldPort, TheTargetIsTheWorldMarksTarget)
{
    cWorldMarks kMarks;
    cWorldMarks* pPrevious = g_pWorldMarks;
    net::IGameWorld& kWorld = net::GetGameWorld();
    EXPECT_EQ(kWorld.GetTarget(), nullptr) << "no marks, no target";
    kWorld.SetTarget(kWorld.GetTamer(2), false); // no marks: nothing to set

    g_pWorldMarks = &kMarks;
    kWorld.SetTarget(kWorld.GetTamer(2), false);
    // The marks hold the character object itself, while the port answers its adapter, so the two
    // are checked separately.
    EXPECT_EQ(kMarks.GetTarget(), &m_kOtherTamer);
    EXPECT_EQ(kWorld.GetTarget(), kWorld.GetTamer(2));
    kWorld.SetTarget(nullptr, false);
    EXPECT_EQ(kWorld.GetTarget(), nullptr);
    EXPECT_EQ(kWorld.FindCharacterByName(nullptr, 14), nullptr);
    // kMarks is about to go out of scope, so the global must stop pointing at it.
    g_pWorldMarks = pPrevious;
}

namespace {

// A grid with one walkable point.
class OnePointWorld : public CsC_World
{
public:
    // With a single walkable cell, moving one step from 120 to 121 is enough to turn the answer to
    // false.
    bool IsWalkableArea(uint32_t nX, uint32_t nY) override { return nX == 120 && nY == 340; }
};

} // namespace

TEST_F(GameWorldPort, AFreePointIsAWalkableAreaOfTheLoadedGrid)
{
    EXPECT_FALSE(net::GetGameWorld().IsFreePoint(120.0f, 340.0f)) << "no grid without a map";
    OnePointWorld world;
    // CsC_SetWorld returns the world that was set before, which is put back at the end because
    // this one is a local.
    CsC_World* pPrevious = CsC_SetWorld(&world);
    EXPECT_TRUE(net::GetGameWorld().IsFreePoint(120.0f, 340.0f));
    EXPECT_FALSE(net::GetGameWorld().IsFreePoint(121.0f, 340.0f));
    // The grid takes unsigned cells, and C++ does not define the conversion of -1.0f to uint32_t.
    EXPECT_FALSE(net::GetGameWorld().IsFreePoint(-1.0f, 340.0f)) << "no cell left of the map";
    CsC_SetWorld(pPrevious);
}

namespace {

// A terrain whose height and map the test chooses.
class SlopeWorld : public CsC_World
{
public:
    // X counts double, so swapped axes would show: 10, 3 gives 23, while 3, 10 would give 16.
    float GetHeight(float fX, float fY) override { return fX * 2.0f + fY; }
    uint32_t GetMapID() override { return 104; }
};

} // namespace

TEST_F(GameWorldPort, TheMapAnswersComeFromTheLoadedTerrain)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    struct sCASE
    {
        float fX;
        float fY;
    };
    // The expected heights are 0, 23 and 92. The last case has a negative x, which the height
    // look-up must pass on as it is.
    const sCASE kCases[] = { { 0.0f, 0.0f }, { 10.0f, 3.0f }, { -4.0f, 100.0f } };
    SlopeWorld kSlope;
    CsC_World* pPrevious = CsC_SetWorld(&kSlope);
    for (const sCASE& kCase : kCases)
        EXPECT_FLOAT_EQ(kWorld.GetTerrainHeight(kCase.fX, kCase.fY), kCase.fX * 2.0f + kCase.fY) << kCase.fX;
    EXPECT_EQ(kWorld.GetMapID(), 104u);
    CsC_SetWorld(pPrevious);
}

TEST_F(GameWorldPort, OnlyATamerHasAPartnerAndNoItemTableTakesNoItem)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    EXPECT_EQ(kWorld.GetPelkoOfTamer(nullptr), nullptr);
    // The partner has object kind 0, not the tamer's kind 2.
    EXPECT_EQ(kWorld.GetPelkoOfTamer(kWorld.GetPelko(3)), nullptr) << "a character that is no tamer";
    // A plain port character that the world did not hand out, so there is no character object
    // behind it to ask for a partner.
    net::IGameCharacter kForeign;
    EXPECT_EQ(kWorld.GetPelkoOfTamer(&kForeign), nullptr);
    kWorld.CreateItem(5, 1001, 10.0f, 20.0f, 0, true); // no dropped-item table: nothing
    kWorld.DeleteItem(5);
}
