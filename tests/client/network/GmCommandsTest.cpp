// The game-master commands typed in the chat line: which frames each line leaves at the server, the
// checks that send nothing, and the system lines they show.
#include "client/network/GameProtocol.h"
#include "client/network/GmCommands.h"
#include "client/network/cCliGame.h"

#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng.h"

#include "support/ByteWriter.h"
#include "support/net/NetLogTail.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::ByteWriter;

// A message the client is expected to send: its type and the exact payload bytes. An empty byte
// list stands for a message without payload.
struct Frame
{
    uint16_t type;
    std::vector<uint8_t> bytes;
};

// One typed line and the complete list of frames it may cause. An empty list is an expectation
// too: the line must send nothing.
struct LineCase
{
    std::wstring line; // after the "/"
    std::vector<Frame> frames;
};

// Replaces the global map list with an empty one, so that map commands meet a list that exists but
// knows no map, whatever was loaded before.
class GmCommandsTest : public test::ReadyGameConnectionTest
{
protected:
    void SetUp() override
    {
        ReadyGameConnectionTest::SetUp();
        m_pSavedMaps = g_pMapListMng;
        g_pMapListMng = &m_maps; // a map list without maps
    }
    void TearDown() override
    {
        // Restored before m_maps is destroyed with the fixture; otherwise the global would point
        // at a dead object. It also repairs the null pointer that one test leaves behind.
        g_pMapListMng = m_pSavedMaps;
        ReadyGameConnectionTest::TearDown();
    }

    // Types the line and expects exactly these frames at the server, in order.
    void Expect(const LineCase& c)
    {
        // Names the line in a failure message. Each wide character is cut to one byte, so Korean
        // words come out garbled in the label; the command itself is passed on whole.
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        cCliGame::ParseGmCommand(c.line.c_str());
        for (const Frame& frame : c.frames)
            ExpectNext(frame.type, frame.bytes);
        // Catches surplus frames, and for a line with no expected frames it is the whole check.
        ExpectNothingBeforeMarker();
    }
    // Collects the lines with this code in order of arrival, which lets a test compare several
    // failed commands in one list.
    std::vector<std::wstring> Texts(int32_t code) const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines)
            if (line.nCode == code)
                texts.push_back(line.strText);
        return texts;
    }

    // A member rather than a local, so it stays alive for as long as the global points at it.
    CsMapListMng m_maps;
    CsMapListMng* m_pSavedMaps = nullptr;
};

// Many cases come in pairs on either side of a limit: Kill takes an amount of 10000 but not 10001,
// GMEnchant 15 but not 16, GMQuest 6143 but not 6144. A name of one letter is refused by
// movetotamer, one of two letters is sent. When a limit changes, both halves of its pair need to
// change.
TEST_F(GmCommandsTest, EachTypedLineLeavesItsFrames)
{
    // Makes one point impassable: "이동 10 20" aims at it and sends nothing, while "Move 11 21" aims
    // beside it and is sent.
    ports->world.blockedPoints.insert({10.0f, 20.0f});
    // Some values are filled in or changed before sending. A single speed of 500 gives the second
    // one 30 more, 530; Item without an amount sends 1 and HatchTry sends 100. A charge of 150000
    // is cut to 100000, and PlayTime 2 goes out as 120. GameServiceStop sends its text in a field
    // of exactly 12 bytes, cutting longer text and filling shorter text with zeros. A valid
    // command padded to 300 characters sends nothing.
    const LineCase cases[] = {
        {L"wang",
         {{protocol::TypeGmHp, ByteWriter().U32(0).Data()},
          {protocol::TypeGmDs, ByteWriter().U32(0).Data()},
          {protocol::TypeGmKing, {}},
          {protocol::TypeGmSpeed, ByteWriter().U32(2000).U32(2030).Data()}}},
        {L"Speed 500", {{protocol::TypeGmSpeed, ByteWriter().U32(500).U32(530).Data()}}},
        {L"속도 500 700", {{protocol::TypeGmSpeed, ByteWriter().U32(500).U32(700).Data()}}},
        {L"Speed 0 10", {}},
        {L"bit 5", {{protocol::TypeGmMoney, ByteWriter().I64(5).Data()}}},
        {L"Money 5", {{protocol::TypeGmMoney, ByteWriter().I64(5).Data()}}},
        {L"Money -1", {{protocol::TypeGmMoney, ByteWriter().I64(-1).Data()}}},
        {L"charge 150000", {{protocol::TypeChargeEventCash, ByteWriter().I32(100000).Data()}}},
        {L"충전 99", {{protocol::TypeChargeEventCash, ByteWriter().I32(99).Data()}}},
        {L"Kill 5 10001", {}},
        {L"Kill 0 10", {}},
        {L"Kill 5 10000", {{protocol::TypeGmKill, ByteWriter().I32(5).I32(10000).Data()}}},
        {L"GMEnchant 3 5", {}},
        {L"GMEnchant 4 16", {}},
        {L"GMEnchant 4", {}},
        {L"GMEnchant 4 15", {{protocol::TypeGmEnchant, ByteWriter().I16(4).I16(15).Data()}}},
        {L"외치기 ab", {{protocol::TypeGmShout, ByteWriter().ShortText("ab").Data()}}},
        {L"공지 a", {}},
        {L"Notice ab", {{protocol::TypeGmNotice, ByteWriter().ShortText("ab").Data()}}},
        {L"hpx", {{protocol::TypeGmHp, ByteWriter().U32(0).Data()}}},
        {L"HP 7", {{protocol::TypeGmHp, ByteWriter().U32(7).Data()}}},
        {L"fs 3", {{protocol::TypeGmFs, ByteWriter().U32(3).Data()}}},
        {L"cool", {{protocol::TypeGmCoolReset, {}}}},
        {L"CropOrder 3", {{protocol::TypeParty2309, ByteWriter().U32(2).U8(3).U8(0).Data()}}},
        {L"CropFree", {{protocol::TypeParty2309, ByteWriter().U32(1).U8(0).U8(0).Data()}}},
        {L"GameServiceStop 7 1 abcdefghijklmn",
         {{protocol::TypeGmServiceStop, ByteWriter().I16(7).I8(0x31).Bytes("abcdefghijkl").Data()}}},
        {L"GameServiceStop 7 1 abc",
         {{protocol::TypeGmServiceStop, ByteWriter().I16(7).I8(0x31).Bytes("abc").Zeros(9).Data()}}},
        {L"GameServiceStop 7 12 abc", {}},
        {L"이동 10 20", {}},
        {L"Move 11 21", {{protocol::TypeGmMove, ByteWriter().I32(11).I32(21).Data()}}},
        {L"Move 11", {}},
        {L"DG 7", {{protocol::TypePortal4119, ByteWriter().U32(7).Data()}}},
        {L"Item 1001", {{protocol::TypeGmCreateItem, ByteWriter().U32(1001).U32(1).Data()}}},
        {L"HatchTry 3", {{protocol::TypeGmHatchTry, ByteWriter().U32(3).U32(100).Data()}}},
        {L"PC방 abc", {{protocol::TypeGmPcRoom, ByteWriter().ShortText("abc").Data()}}},
        {L"PC방 " + std::wstring(32, L'a'), {}},
        {L"Money 5" + std::wstring(293, L' '), {}},
        {L"ban user 60 bad words",
         {{protocol::TypeGmBan, ByteWriter().ShortText("user").I32(60).ShortText("bad words").Data()}}},
        {L"CReload 2 tamer pelko",
         {{protocol::TypeGmCharReload, ByteWriter().I16(2).ShortText("tamer").ShortText("pelko").Data()}}},
        {L"CReload 2 tamer", {}},
        {L"CReload 5 tamer pelko", {}},
        {L"GMQuest 1 6144", {}},
        {L"GMQuest 1 6143", {{protocol::TypeGmQuest, ByteWriter().I16(1).I32(6143).Data()}}},
        {L"PlayTime 2", {{protocol::TypeGmPlayTime, ByteWriter().I32(120).Data()}}},
        {L"GMBuff kai 3 0", {}},
        {L"GMBuff kai 3 4", {{protocol::TypeGmBuff, ByteWriter().ShortText("kai").I16(3).I16(4).Data()}}},
        {L"Cinfo kai 2", {}},
        {L"Cinfo kai 1", {{protocol::TypeGmCharInfo, ByteWriter().ShortText("kai").I16(1).Data()}}},
        {L"Inven", {{protocol::TypeGmSlotIncrease, ByteWriter().U32(1).Data()}}},
        {L"SetItem 0", {}},
        {L"uInfo some user", {{protocol::TypeGmUserInfo, ByteWriter().ShortText("some user").Data()}}},
        {L"movetotamer a", {}},
        {L"movetotamer ab", {{protocol::TypeGmJumpToTamer, ByteWriter().ShortText("ab").Data()}}},
        {L"help", {}},
        {L"unknown", {}},
    };
    // The cases share one connection, so the frames of a line are read and the silence after them
    // is checked before the next line is typed.
    for (const LineCase& c : cases)
        Expect(c);
}

TEST_F(GmCommandsTest, TheCommandWordsMatchWithoutRegardToAsciiCase)
{
    EXPECT_EQ(GM_HP, cCliGame::FindGmCommand("HP 7"));
    // The word for HP contains no blank, so any text that starts with it matches. "hpx" is
    // therefore the HP command with no number, which the table above expects to send 0.
    EXPECT_EQ(GM_HP, cCliGame::FindGmCommand("hpx"));
    EXPECT_EQ(GM_CHARGE_EN, cCliGame::FindGmCommand("CHARGE 5")) << "the first match wins over \"ch \"";
    EXPECT_EQ(GM_CHANNEL, cCliGame::FindGmCommand("ch 3"));
    EXPECT_EQ(GM_KILL, cCliGame::FindGmCommand("kill 5 1"));
    EXPECT_EQ(GM_COMMAND_COUNT, cCliGame::FindGmCommand("Kill")) << "the word's blank belongs to it";
    EXPECT_EQ(GM_MONSTER_HP, cCliGame::FindGmCommand("MONSTERHP 5"));
    // Empty and null text are accepted as input and give GM_COMMAND_COUNT, the same value as an
    // unknown word.
    EXPECT_EQ(GM_COMMAND_COUNT, cCliGame::FindGmCommand(""));
    EXPECT_EQ(GM_COMMAND_COUNT, cCliGame::FindGmCommand(nullptr));
    // "맵 " in code page 949; the two bytes of a Korean character are never folded.
    EXPECT_EQ(GM_MAP, cCliGame::FindGmCommand("\xB8\xCA 5"));
    // The second bytes 0xCA and 0xEA differ by 0x20, just as an ASCII capital differs from its
    // small letter. Folding bytes without regard to the code page would take this other character
    // for the map command.
    EXPECT_EQ(GM_COMMAND_COUNT, cCliGame::FindGmCommand("\xB8\xEA 5"));
}

TEST_F(GmCommandsTest, FailedChecksShowTheirLines)
{
    // The checks run in order and stop at the first failure. The radius of 5 is too small here as
    // well, but the line complains only about the type of 0.
    cCliGame::ParseGmCommand(L"몬스터 0 5 5");
    cCliGame::ParseGmCommand(L"Monster 5 3 5");
    // A radius of 10 is accepted, so this line gets as far as the check of the number.
    cCliGame::ParseGmCommand(L"Monster 5 10 51");
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<std::wstring>{L"CreateMonster Error type == 0", L"CreateMonster Error cr(3m) < 10m",
                                         L"CreateMonster Error 0 < number(51) < 50"}),
              Texts(3339));

    // Starts a second group, whose lines arrive under code 3334 instead of 3339.
    lines.clear();
    // The fixture's map list is empty, so 999 cannot be found in it.
    cCliGame::ParseGmCommand(L"맵 999");
    cCliGame::ParseGmCommand(L"CashShop a 1");
    cCliGame::ParseGmCommand(L"치트레벨 ");
    cCliGame::ParseGmCommand(L"2차비번초기화 ");
    // The blank belongs to the name here: "a b" is taken as one name and refused.
    cCliGame::ParseGmCommand(L"tInfo a b");
    // The command word needs no blank after it, so the name is "x", which is too short.
    cCliGame::ParseGmCommand(L"역리콜x");
    // Calls the sending method directly to reach its own length check on the reason, without the
    // parser in between.
    Game().SendGmBan_9939(("u 1 " + std::string(251, 'r')).c_str());
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<std::wstring>{L"SendMoveMap MapIDX:999 is not available", L"need 3 parameter",
                                         L"need TamerName", L"need UserName", L"Tamer name (a b) error",
                                         L"SendJumpToTamer szTamerName(x) error",
                                         L"BAN MESSAGE: wrong number of characters"}),
              Texts(3334));

    lines.clear();
    // A missing list has its own message, different from the one for an unknown map. TearDown puts
    // the saved list back.
    g_pMapListMng = nullptr;
    cCliGame::ParseGmCommand(L"Map 1");
    ExpectNothingBeforeMarker();
    EXPECT_EQ(std::vector<std::wstring>{L"SendMoveMap MapList not found"}, Texts(3334));
}

TEST_F(GmCommandsTest, MachineCheatsNeedTheirTables)
{
    CsNpcMng npcs; // no NPCs
    CsNpcMng* saved = g_pNpcMng;
    // The empty NPC list is a local object, so the global is pointed back at the saved one right
    // after the single command that needs it, and before the ASSERT below can leave the test.
    g_pNpcMng = &npcs;
    cCliGame::ParseGmCommand(L"raremachine 12");
    g_pNpcMng = saved;
    // Two items that differ in their second value: 501 with 9100 is accepted for the item rank
    // command, 502 with 2100 is refused as not being of the scan type.
    const test::GameTables tables({{501, 9100, L"Scan"}, {502, 2100, L"Hat"}}, {}, 1, 1);
    ASSERT_TRUE(tables.Loaded());
    cCliGame::ParseGmCommand(L"itemrank 9");
    // One more than the allowed 1000, with an item that would otherwise pass.
    cCliGame::ParseGmCommand(L"itemrank 501 1001");
    cCliGame::ParseGmCommand(L"itemrank 502 1");
    // A typed count of 0 still leaves a frame, with 1 in both 16-bit fields. It is the one frame
    // of this test.
    cCliGame::ParseGmCommand(L"itemrank 501 0");
    ExpectNext(protocol::TypeGmItemRank, ByteWriter().I32(501).I16(1).I16(1).Data());
    ExpectNothingBeforeMarker();
    EXPECT_EQ((std::vector<std::wstring>{L"Rare machine cheat :: no such NPC", L"Item rank cheat :: no such item",
                                         L"Item rank cheat :: count error ( 0 or less, over 1000 )",
                                         L"Item rank cheat :: not a scan-type item"}),
              Texts(3334));
}

TEST_F(GmCommandsTest, AChargeOfNothingWritesOneLogLine)
{
    // Set up ahead of the command whose log line it has to show.
    const nettest::LogTail log;
    // An amount of 0 sends no frame, unlike the 99 and the 150000 among the typed lines; the log
    // entry is the trace it leaves.
    cCliGame::ParseGmCommand(L"charge 0");
    ExpectNothingBeforeMarker();
    EXPECT_NE(std::string::npos, log.Tail().find("nAmount == 0")) << log.Tail();
}

TEST_F(GmCommandsTest, TheChannelWordsFireTheirEvents)
{
    test::GameEventLog channel({117, 120});
    // Starts at a value that is not typed below, so a 3 can only have come from the event.
    int32_t value = -1;
    channel.inspectors.push_back([&value](int id, void* payload) {
        // The payload is read as a number for event 117 alone; for event 120 nothing is assumed
        // about it.
        if (id == 117)
            value = *static_cast<int32_t*>(payload);
    });
    // The word without a number fires event 120, and with a number it fires event 117 carrying
    // that number. Neither sends a frame.
    cCliGame::ParseGmCommand(L"채널");
    cCliGame::ParseGmCommand(L"ch 3");
    EXPECT_EQ((std::vector<int>{120, 117}), channel.Fired());
    EXPECT_EQ(3, value);
    ExpectNothingBeforeMarker();
}

TEST_F(GmCommandsTest, TargetCommandsNeedATargetOfTheirKind)
{
    test::FakeCharacter& monster = ports->world.AddObject(0x7005, "monster", net::IGameCharacter::KIND_MONSTER);
    monster.uid = 0x7005;
    test::FakeCharacter& tamer = ports->world.AddObject(0x6002, "tamer", net::IGameCharacter::KIND_TAMER);
    tamer.name = L"Kai";
    // No target is chosen yet, so nothing is sent. A frame sent by mistake would be the first one
    // found by ExpectNext below and fail there.
    cCliGame::ParseGmCommand(L"Monsterhp 50");
    ports->world.target = &monster;
    // The target is right but the value is over the limit; the 50 on the next line goes out
    // together with the target's id.
    cCliGame::ParseGmCommand(L"Monsterhp 101");
    cCliGame::ParseGmCommand(L"Monsterhp 50");
    ExpectNext(protocol::TypeGmMonsterHp, ByteWriter().I16(0x7005).I16(50).Data());
    // With a monster as target, neither shopclose nor GmBattle without a name sends anything.
    cCliGame::ParseGmCommand(L"shopclose");
    cCliGame::ParseGmCommand(L"GmBattle ");
    ports->world.target = &tamer;
    // Without a typed name the target's name is used, which works now that the target is a tamer.
    cCliGame::ParseGmCommand(L"GmBattle ");
    ExpectNext(protocol::TypeChatCommand4101, ByteWriter().U32(0).ShortText("Kai").Data());
    // A typed name wins over the target: "Bo" is sent although Kai is still selected.
    cCliGame::ParseGmCommand(L"GmBattle Bo");
    ExpectNext(protocol::TypeChatCommand4101, ByteWriter().U32(0).ShortText("Bo").Data());
    ExpectNothingBeforeMarker();
}

TEST_F(GmCommandsTest, OwnLevelsCarryTheOwnCharactersIds)
{
    // Only the tamer is set up, with no partner. PelkoLv therefore has no id to send and stays
    // silent, and the single frame carries the tamer's 0x6001.
    ports->world.SetTamerUser("tamer").uid = 0x6001;
    cCliGame::ParseGmCommand(L"PelkoLv 9");
    cCliGame::ParseGmCommand(L"TamerLv 9");
    ExpectNext(protocol::TypeGmLevel, ByteWriter().I16(0x6001).I16(9).Data());
    ExpectNothingBeforeMarker();
}

} // namespace
