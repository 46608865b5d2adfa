// The tamer skill use the server confirms (1328) and the shout with a shout item (1074).
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"

#include "client/table/CsTableBase.h"

#include "support/TableFileWriter.h"
#include "support/TempDir.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;
using test::PeerFrame;


// A skill whose first effect has the type, sub-type and value, with a cooldown of 2 s.
CsSkillMng::sINFO Skill(int32_t code, int32_t type, uint16_t subType, int32_t value)
{
    // Starts zeroed, so the remaining effect entries stay at type 0 and only the first can
    // influence a case. The cooldown field is in milliseconds: 2000 becomes the 2 s part of the
    // expected cooldown line.
    CsSkillMng::sINFO skill{};
    skill.nCode = code;
    skill.aApply[0].nType = type;
    skill.aApply[0].nSubType = subType;
    skill.aApply[0].nValue = value;
    skill.fCooldownMs = 2000.0f;
    return skill;
}

// Delivers skill messages to a ready connection and compares the whole call log, so both which
// calls are made and their order are part of each check. The skill table is a member, so it is
// loaded before SetUp runs.
class TamerSkillUseTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
        ASSERT_TRUE(skills.Loaded());
    }
    // Clears the call log and the fired events before delivering, so the checks after a call see
    // that one use alone. Anything a test logs while preparing is dropped too.
    void UseSkill(uint32_t code, uint32_t duration)
    {
        ports->log.Clear();
        fired->Clear();
        Deliver(protocol::TypeSkillUse, PayloadBuilder().U32(code).U32(duration));
    }

    // The server time stands still at 7000, which is why the start time in the expected cooldown
    // lines can be a constant.
    test::FixedServerClock clock{7000};
    // Codes 201 to 203 share type 3 and sub-type 1 and differ only in value, so the value alone
    // must separate their behaviour. Codes 204 to 206 vary the sub-type, while 100 and 207 have
    // other types.
    test::SkillTable skills{{Skill(100, 2, 0, 0), Skill(201, 3, 1, 6010), Skill(202, 3, 1, 9631),
                             Skill(203, 3, 1, 9801), Skill(204, 3, 2, 0), Skill(205, 3, 3, 0), Skill(206, 3, 4, 0),
                             Skill(207, 5, 1, 0)},
                            {}};
};

// The cooldown line of a skill: server time 7000, 2 s plus the slack.
std::string Cooldown(uint32_t code)
{
    // The duration is in seconds: 2000 ms gives 2, and 0.15 of slack makes 2.15. Changing the
    // cooldown in Skill() means changing this text as well.
    return "tamer: StartSkillCooldown " + std::to_string(code) + " 7000 2.15";
}

// Runs one use per row against the same tamer and compares the log exactly, so an extra call fails
// a row just as a missing one does. Skill 201 is listed but has its own test, because it also
// fires an event.
TEST_F(TamerSkillUseTest, EachSkillKindStartsItsCooldownAndAppliesItsEffects)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    tamer.skills = {100, 201, 202, 203, 204, 205, 206, 207};
    // Shows up in decimal in the buff line below: 0x2003 is 8195.
    tamer.uid = 0x2003;
    struct Case
    {
        uint32_t code;
        uint32_t duration;
        std::vector<std::string> lines;
    };
    // The two rows for 204 differ only in duration: 0 adds no buff, while 900 adds one between the
    // cooldown and the effects. Rows 202 and 203 refresh before the cooldown starts and mark the
    // skill used last.
    const Case cases[] = {
        {100, 0, {Cooldown(100), "tamer: ApplySkillEffects 100"}},
        {202, 0, {"tamer: Refresh", Cooldown(202), "tamer: ApplySkillEffects 202", "tamer: MarkSkillUsed 202"}},
        {203, 0, {"tamer: Refresh", Cooldown(203), "tamer: ApplySkillEffects 203", "tamer: MarkSkillUsed 203"}},
        {204, 0, {Cooldown(204), "tamer: ApplySkillEffects 204"}},
        {204, 900, {Cooldown(204), "tamer: AddBuff 40148 8195 900 1 0", "tamer: ApplySkillEffects 204"}},
        {205, 0, {Cooldown(205), "tamer: ApplySkillEffects 205"}},
        {206, 0, {}}, // sub kind 4 of kind 3 does nothing
        {207, 0, {}}, // other kinds do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        UseSkill(c.code, c.duration);
        EXPECT_EQ(c.lines, ports->log.Lines());
        EXPECT_EQ(0, fired->Count(net::GE_ARCHIVE_POSITION));
    }
}

// Uses the same skill twice, first with no window shown and then with window type 83 shown. The
// second use must leave neither a call nor an event.
TEST_F(TamerSkillUseTest, TheArchiveSkillFiresTheTamersPositionUnlessTheArchiveIsOpen)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    tamer.skills = {201};
    tamer.x = 120.5f;
    tamer.y = -40.0f;
    float position[2] = {};
    // The payload is read as two floats, x then y, and only for this id, since the payload of
    // another event need not have that shape. It is copied during the event, so the test keeps no
    // pointer to it.
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_ARCHIVE_POSITION)
            std::memcpy(position, payload, sizeof(position));
    });
    UseSkill(201, 0);
    // The mark line ends in "event" here, unlike those of 202 and 203, which fire no position
    // event.
    EXPECT_EQ((std::vector<std::string>{"tamer: Refresh", Cooldown(201), "tamer: ApplySkillEffects 201",
                                        "tamer: MarkSkillUsed 201 event"}),
              ports->log.Lines());
    EXPECT_EQ(1, fired->Count(net::GE_ARCHIVE_POSITION));
    EXPECT_FLOAT_EQ(120.5f, position[0]);
    EXPECT_FLOAT_EQ(-40.0f, position[1]);

    ports->byType.kShown = {83};
    UseSkill(201, 0);
    EXPECT_TRUE(ports->log.Lines().empty()) << "the open archive stops the skill";
    EXPECT_EQ(0, fired->Count(net::GE_ARCHIVE_POSITION));
}

TEST_F(TamerSkillUseTest, TheStorageSkillStopsWhileTheStorageIsOpen)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    tamer.skills = {203};
    // Window type 85 blocks skill 203 in the way type 83 blocks 201; the refresh and the cooldown
    // are skipped as well.
    ports->byType.kShown = {85};
    UseSkill(203, 0);
    EXPECT_TRUE(ports->log.Lines().empty());
}

TEST_F(TamerSkillUseTest, ASkillTheListOrTheTableLacksChangesNothing)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    // Each use fails exactly one condition: 100 is in the table but not in this list, and 999 is
    // in this list but not in the table.
    tamer.skills = {999};
    UseSkill(100, 0); // not in the tamer's list
    EXPECT_TRUE(ports->log.Lines().empty());
    UseSkill(999, 0); // not in the table
    EXPECT_TRUE(ports->log.Lines().empty());
}

// ---------------------------------------------------------------- the shout

// The forbidden-word table with one chat pattern, loaded as g_pCuidMng while it lives.
class ChatPatternTable
{
public:
    // Writes a table file into a temporary directory, loads it and puts it in place of the global
    // pointer, which is remembered for the destructor. The pointer is replaced even when loading
    // fails, so users must check Loaded().
    explicit ChatPatternTable(const wchar_t* pattern) : m_previous(g_pCuidMng)
    {
        test::TableFileWriter file;
        file.Count(0);
        CsCuidMng::sCHAT_PATTERN record{};
        // Copies at most 31 characters. For a pattern that long or longer wcsncpy writes no
        // terminator, so the zeroed record matters.
        std::wcsncpy(record.szText, pattern, 31);
        file.PlainSection(std::vector<CsCuidMng::sCHAT_PATTERN>{record});
        test::TableFileSet files;
        files.Add("Cuid.bin", file.Str());
        files.WriteLoose(m_dir.Path());
        m_loaded = m_table.Load(m_dir.Path().string().c_str(), FT_FILE);
        g_pCuidMng = &m_table;
    }
    ~ChatPatternTable()
    {
        // The old pointer goes back before the table is emptied, so the global does not point at a
        // deleted table in between.
        g_pCuidMng = m_previous;
        m_table.Delete();
    }
    bool Loaded() const { return m_loaded; }

private:
    // Declared before the table, so it is destroyed after it and the directory outlives the table
    // loaded from it.
    test::TempDir m_dir;
    CsCuidMng m_table;
    CsCuidMng* m_previous;
    bool m_loaded = false;
};

// Both tables are members and therefore in place before SetUp starts the connection. SetUp then
// stops the test if either failed to load.
class ShoutTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        ASSERT_TRUE(items.Loaded());
        ASSERT_TRUE(words.Loaded());
    }
    void PutItem(int32_t slot, uint32_t id, uint32_t count)
    {
        cItemData item{};
        item.m_nType = cItemData::PackType(id, count);
        ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, slot}] = item;
    }
    uint32_t CountIn(int32_t slot)
    {
        return ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, slot}].GetCount();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a timeout
    // the test is marked failed but goes on with a default frame.
    PeerFrame NextFrame()
    {
        PeerFrame frame;
        EXPECT_TRUE(peer->WaitForFrame(frame, kWaitMs));
        return frame;
    }

    // The last test points item 16701 at the time group numbered 3 that is declared here.
    test::GameTables items{{{16501, 16501}, {16601, 16601}, {16701, 16701}, {17001, 17001}}, {{3, 60.0}}, 0, 0};
    ChatPatternTable words{L"bad"};
};

TEST_F(ShoutTest, TheShoutLeavesMaskedWithTheItemSlot)
{
    PutItem(4, 17001, 1);
    Game().SendShout(L"a bad day", 4);
    const PeerFrame frame = NextFrame();
    EXPECT_EQ(protocol::TypeShout, frame.type);
    // One length byte, the nine characters of "a bad day", a terminator and a four-byte slot: 15
    // bytes in all.
    ASSERT_EQ(1u + 9u + 1u + 4u, frame.payload.size());
    EXPECT_EQ(9, frame.payload[0]);
    const std::string text(frame.payload.begin() + 1, frame.payload.begin() + 10);
    EXPECT_EQ("a ", text.substr(0, 2));
    EXPECT_EQ(" day", text.substr(5));
    // Any character of the set is accepted, so the check does not depend on which ones the mask
    // picks.
    for (char c : text.substr(2, 3))
        EXPECT_NE(std::string::npos, std::string("!@#$%&*").find(c)) << "the forbidden word is masked";
    EXPECT_EQ(0, frame.payload[10]);
    EXPECT_EQ((std::vector<uint8_t>{4, 0, 0, 0}), std::vector<uint8_t>(frame.payload.begin() + 11, frame.payload.end()));
    EXPECT_EQ(1u, CountIn(4)) << "an item of another class stays";
}

TEST_F(ShoutTest, CountedShoutItemsAreUsedUpAndTimedOnesRestartTheirCooldown)
{
    struct Case
    {
        uint32_t id;
        uint32_t count;
        uint32_t left;
    };
    // 16501 drops from 3 to 2 and 16601 uses up its last one, while 16701 keeps all 3 because it
    // is timed rather than counted.
    for (const Case& c : {Case{16501, 3, 2}, Case{16601, 1, 0}, Case{16701, 3, 3}}) {
        SCOPED_TRACE(c.id);
        PutItem(2, c.id, c.count);
        Game().SendShout(L"hello", 2);
        EXPECT_EQ(protocol::TypeShout, NextFrame().type);
        EXPECT_EQ(c.left, CountIn(2));
    }
}

TEST_F(ShoutTest, ATimedShoutItemRestartsItsTimeGroupFromTheFrameTime)
{
    CsItemMng::sINFO* info = FindRecord(g_pItemMng->GetItemMap(), 16701);
    ASSERT_NE(nullptr, info);
    // Edits the loaded record in place, so the group is set before the shout is sent.
    info->nTimeGroup = 3;
    const double previousTime = g_dGameTime;
    // The frame time is global, so it is put back at the end. A fatal assertion before that would
    // return early and leave 1234.5 for later tests.
    g_dGameTime = 1234.5;
    PutItem(2, 16701, 1);
    Game().SendShout(L"hello", 2);
    EXPECT_EQ(protocol::TypeShout, NextFrame().type);
    EXPECT_DOUBLE_EQ(1234.5, g_pItemMng->GetTimeGroup(*info)->dLastStart);
    g_dGameTime = previousTime;
}

} // namespace
