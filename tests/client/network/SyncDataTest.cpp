// The world around the player (1006): removals, movements, text lines and conditions read sub-record by
// sub-record, the frame dropped while a portal moves the player, and a frame left in step.
#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"

#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"

#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include "client/table/CsSkillMng_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::PayloadBuilder;

// Feeds hand-built 1006 frames to a ready game connection and compares the resulting calls on the
// world, the chat lines and the fired events. A frame is a run of sub-records, each opened by a
// kind byte, and a zero byte ends it. The fake world logs calls in order, so an expected list
// proves both what was done and that the reader stayed aligned. Many frames therefore put a known
// sub-record after the one being tested: if the earlier one were read too short or too long, the
// later one would come out wrong.
constexpr uint16_t kSync = 1006;

class SyncDataTest : public test::ReadyGameConnectionTest
{
protected:
    void Deliver(const PayloadBuilder& payload) { ReadyGameConnectionTest::Deliver(kSync, payload); }
    // The lines seen, as "code: text".
    std::vector<std::wstring> Lines() const
    {
        std::vector<std::wstring> out;
        for (const sCHAT_MSG& line : lines)
            out.push_back(std::to_wstring(line.nCode) + L": " + line.strText);
        return out;
    }
};

TEST_F(SyncDataTest, AFrameOfTheEndByteAloneChangesNothing)
{
    Deliver(PayloadBuilder().U8(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(fired->Fired().empty());
}

TEST_F(SyncDataTest, RemovalsSkipLowIdsAndVanishingCharactersCloseTheirScene)
{
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    ports->world.AddObject(0x1003, "pelko", Character::KIND_PELKO);
    // An id holds the object class in its top four bits and the index in the lower twelve: 0x2005
    // is tamer 5 and 0x1003 is pelko 3. In sub-record 4, 4095 lies below the first class and is
    // skipped, 4096 is pelko 0 and 0x4007 is monster 7. Its eight bytes per entry are read even
    // for the skipped id. Sub-record 2 has bare ids, and there the tamer and the pelko get the
    // closing effect before they are deleted.
    Deliver(PayloadBuilder()
                .U8(4).U16(3).U16(4095).Zeros(8).U16(4096).Zeros(8).U16(0x4007).Zeros(8)
                .U8(2).U16(4).U16(0x2005).U16(0x1003).U16(0x3002).U16(0x7001)
                .U8(0));
    EXPECT_EQ((std::vector<std::string>{"DeletePelko 0", "DeleteMonster 7 0", "tamer: AddTableEffect system\\ClosedScene.nif",
                                        "tamer: PlaySound Game\\Character_Skillup_01.wav", "DeleteTamer 5",
                                        "pelko: AddTableEffect system\\ClosedScene.nif", "DeletePelko 3", "DeleteItem 2",
                                        "DeleteEmployment 1"}),
              ports->log.Lines());
}

TEST_F(SyncDataTest, MovementsWalkCharactersAndRunOrWalkMonsters)
{
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // The low 16 bits repeat the object id and the type number starts at bit 15, so this monster
    // has type 77.
    ports->world.AddObject(0x4001, "runner", Character::KIND_MONSTER).typeKey = (77u << 15) | 0x4001;
    ports->world.AddObject(0x4002, "statue", Character::KIND_MONSTER).typeKey = (78u << 15) | 0x4002;
    // Type 78 is given kind 4, and the expected log has no call for that monster: its coordinates
    // are read but it does not move.
    ports->world.mapMonsterKinds[78] = 4;
    // Sub-record 5 makes a monster run and 6 makes it walk, while the tamer gets no run setting.
    // Object 0x2009 does not exist, yet its two coordinates have to be consumed before the next
    // sub-record can be found.
    Deliver(PayloadBuilder()
                .U8(5).U16(4).U16(0x2005).I32(10).I32(20).U16(0x4001).I32(30).I32(40).U16(0x4002).I32(1).I32(2)
                .U16(0x2009).I32(5).I32(6)
                .U8(6).U16(1).U16(0x4001).I32(50).I32(60)
                .U8(0));
    EXPECT_EQ((std::vector<std::string>{"tamer: WalkTo 10 20", "runner: SetRun 1", "runner: WalkTo 30 40",
                                        "runner: SetRun 0", "runner: WalkTo 50 60"}),
              ports->log.Lines());
}

TEST_F(SyncDataTest, TextLinesAreShownByTheirKinds)
{
    ports->world.SetTamerUser("me").name = L"Me";
    test::GameTables items{{{16601, 16601}, {16501, 16501}}, {}, 0, 0};
    ASSERT_TRUE(items.Loaded());
    // The first byte of a whisper entry selects its outcome. With 3, the line depends on which of
    // the two names is the player's: "Me" first gives a To line, "Me" second gives a From line and
    // an extra 3349 line with the sender. Sub-record 12 takes its line code from the item: 16601
    // gives 166 and 16501 gives 165, while 999 is not in the item table and shows no line.
    Deliver(PayloadBuilder()
                .U8(7).U8(1).U16(9).Str(L"system")
                .U8(8).U8(4).U8(3).Str(L"Me").Str(L"You").Str(L"hello").U8(3).Str(L"Other").Str(L"Me").Str(L"hi")
                .U8(1).Str(L"Gone").Str(L"Nobody").Str(L"x").U8(7).Str(L"a").Str(L"b").Str(L"c")
                .U8(9).U8(1).Str(L"Shouter").Str(L"loud")
                .U8(11).U8(1).Str(L"Plain").Str(L"text")
                .U8(10).U8(1).Str(L"notice")
                .U8(12).U8(3).Str(L"Mega").Str(L"one").U16(16601).U8(9).Str(L"Mega").Str(L"two").U16(16501).U8(9)
                .Str(L"Mega").Str(L"three").U16(999).U8(9)
                .U8(0));
    EXPECT_EQ((std::vector<std::wstring>{
                  L"0: system", L"3: To.You : hello", L"3349: Other", L"3: From.Other : hi",
                  L"3: [Whisper fail] Nobody (a)of the current zone is moving. Please try again later.", L"3: ",
                  L"4: [전체외치기] Shouter : loud", L"4: Plain : text", L"166: Mega     : one", L"165: Mega     : two"}),
              Lines());
    EXPECT_EQ(9, lines[0].nKind);
    EXPECT_EQ(9, lines[8].nFlag) << "kind 166 carries the value";
    EXPECT_EQ(0, lines[9].nFlag) << "kind 165 does not";
    EXPECT_EQ(std::vector<int>{12000}, printed->kPrinted);
}

TEST_F(SyncDataTest, ConditionsOfAbsentObjectsKeepTheFrameInStep)
{
    ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
    ports->world.AddObject(0x2003, "tamer", Character::KIND_TAMER);
    // Entries differ in length by class: tamers, class 2, carry a second 32-bit number after the
    // condition, while pelkos and monsters do not. The length follows from the id, so the absent
    // 0x2009 still takes eight bytes after its id and the absent 0x1009 four. The walk in
    // sub-record 6 comes out right only if both were skipped exactly.
    Deliver(PayloadBuilder()
                .U8(13).U16(4).U16(0x2009).U32(5).U32(77).U16(0x1009).U32(6).U16(0x2003).U32(7).U32(1)
                .U16(0x4001).U32(8)
                .U8(6).U16(1).U16(0x4001).I32(3).I32(4)
                .U8(0));
    EXPECT_EQ((std::vector<std::string>{"tamer: SetCondition 7", "monster: SetCondition 8", "monster: SetRun 0",
                                        "monster: WalkTo 3 4"}),
              ports->log.Lines());
}

TEST_F(SyncDataTest, AFrameIsDroppedWhileThePortalMovesThePlayer)
{
    Game().SetMoving(true);
    Deliver(PayloadBuilder().U8(9).U8(1).Str(L"a").Str(L"b").U8(0));
    EXPECT_TRUE(lines.empty());
    Game().SetMoving(false);
}

TEST_F(SyncDataTest, AnEntryOfAClassWithoutBodyIsItsPlaceAloneAndTheNextFrameIsHandled)
{
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // Id 0x5003 is of class 5, whose entry ends after the place and the id. Sending both frames in
    // one burst shows that the HP frame behind it is still found and handled.
    SendBurst({{kSync, PayloadBuilder().U8(9).U8(1).Str(L"a").Str(L"b").U8(1).U16(1).I32(0).I32(0).U32(0x5003)
                           .U8(9).U8(1).Str(L"c").Str(L"d").U8(0).Data()},
               {protocol::TypeHp, PayloadBuilder().U16(0x2005).U8(50).Data()}});
    ASSERT_TRUE(WaitDispatched());
    EXPECT_EQ((std::vector<std::wstring>{L"4: [전체외치기] a : b", L"4: [전체외치기] c : d"}), Lines());
    EXPECT_EQ(std::vector<std::string>{"tamer: SetHP 50"}, ports->log.Lines()) << "the frame after it is handled";
}

TEST_F(SyncDataTest, TheBuffSyncRenewsOtherCharactersBuffsAndLeavesTheOwnTamers)
{
    // Buff 14 below names skill 700, and the expected calls stop the monster's animation before
    // that buff is renewed. Buff 15 names skill 0 and stops nothing.
    CsSkillMng::sINFO holding{};
    holding.nCode = 700;
    holding.aApply[2].nType = 39;
    test::SkillTable skills{{holding}, {}};
    ASSERT_TRUE(skills.Loaded());
    ports->world.AddObject(0x2003, "me", Character::KIND_TAMER_USER);
    ports->world.AddObject(0x2004, "other", Character::KIND_TAMER);
    ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
    // Three lists follow one another, for tamers, pelkos and monsters, each with its own count, so
    // a missing object must still have its buffs read. The player's own tamer 0x2003 keeps its
    // buffs, and 0x1009 is reported as 4105, its decimal form. For the others a buff is removed
    // and then added again, which renews it instead of adding a second one.
    Deliver(PayloadBuilder()
                .U8(16)
                .U16(2).U16(0x2003).U8(1).U16(11).U16(1).U32(100).U32(0).U16(0x2004).U8(1).U16(12).U16(2).U32(200).U32(0)
                .U16(1).U16(0x1009).U8(1).U16(13).U16(1).U32(300).U32(0)
                .U16(1).U16(0x4001).U8(2).U16(14).U16(3).U32(0xFFFFFFFF).U32(700).U16(15).U16(1).U32(400).U32(0)
                .U8(9).U8(1).Str(L"after").Str(L"sync")
                .U8(0));
    EXPECT_EQ((std::vector<std::wstring>{L"3339: Recv BuffSync", L"3339: nTamerCnt : 2", L"3339: nBuffCode : 11",
                                         L"3339: Not Find RTTI : 13", L"3339: nBuffCode : 12", L"3339: nPelkoCnt : 1",
                                         L"3339: nBuffCode : 13", L"3339: Not Find UID : 4105",
                                         L"3339: nMonsterCnt : 1", L"3339: nBuffCode : 14", L"3339: 애니 정지",
                                         L"3339: nBuffCode : 15", L"4: [전체외치기] after : sync"}),
              Lines());
    // The second number of AddBuff is the target's id in decimal: 8196 is 0x2004 and 16385 is
    // 0x4001. The value 4.29497e+09 is 0xFFFFFFFF printed as a floating-point number.
    EXPECT_EQ((std::vector<std::string>{"other: RemoveBuff 12", "other: AddBuff 12 8196 200 2 0",
                                        "monster: StopAnimation", "monster: RemoveBuff 14",
                                        "monster: AddBuff 14 16385 4.29497e+09 3 700", "monster: RemoveBuff 15",
                                        "monster: AddBuff 15 16385 400 1 0"}),
              ports->log.Lines());
}

} // namespace
