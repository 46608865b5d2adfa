// Buff notices: a buff added, replaced or removed on a partner, tamer or monster in view, with its notice
// line.
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"

#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A buff record with only its id and name, the two fields the notices read.
CsBuffMng::sBUFF_INFO Named(uint16_t id, const wchar_t* name)
{
    CsBuffMng::sBUFF_INFO record{};
    record.nID = id;
    // std::size counts wide characters, which is the unit wcsncpy expects; a size in bytes would
    // let it write past the array. The last character stays zero from the initialisation and ends
    // the name.
    std::wcsncpy(record.szName, name, std::size(record.szName) - 1);
    return record;
}

using Character = net::IGameCharacter;
using test::PayloadBuilder;

// The tests send buff messages and compare two results: the ordered calls made on the characters,
// and the notice lines. Comparing the whole log also catches extra calls and a changed order.
class BuffNoticeMessagesTest : public test::ReadyGameConnectionTest
{
protected:
    // Needed when one test sends several messages and compares exact lists, since both logs
    // otherwise keep growing.
    void Reset()
    {
        ports->log.Clear();
        lines.clear();
    }
    // Collects the printed texts and checks on the way that each line carries the notice code, so
    // comparing texts also covers the kind of line.
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const sCHAT_MSG& line : lines) {
            EXPECT_EQ(net::kChatLineNotice, line.nCode);
            texts.push_back(line.strText);
        }
        return texts;
    }

    // Holds the server time at 5000. A buff that ends at 5001 is therefore still running, while
    // one that ends at 5000 is already over.
    test::FixedServerClock clock{5000};
};

TEST_F(BuffNoticeMessagesTest, ARunningBuffJoinsTheBuffListOfEveryCharacterKind)
{
    test::BuffTable buffs({Named(40, L"Guard")});
    ASSERT_TRUE(buffs.Loaded());
    const int32_t kinds[] = {Character::KIND_PELKO_USER, Character::KIND_PELKO, Character::KIND_TAMER_USER,
                             Character::KIND_TAMER, Character::KIND_MONSTER};
    for (int32_t kind : kinds) {
        SCOPED_TRACE(kind);
        Reset();
        ports->world.AddObject(0x2005, "object", kind);
        // The character receives the values in another order than the message: the end time 5001
        // comes before the word 3, and a 0 stands where a partner buff names its caster. The
        // notice prints the target's uid in decimal, 0x2005 as 8197.
        Deliver(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2005).U16(40).U16(3).U32(5001).U32(77));
        EXPECT_EQ((std::vector<std::string>{"object: AddBuff 40 0 5001 3 77"}), ports->log.Lines());
        EXPECT_EQ((std::vector<std::wstring>{L"8197 Guard 등록"}), Texts());
    }
}

TEST_F(BuffNoticeMessagesTest, ABuffEndedOrOutOfViewChangesNothingAndPrintsNothing)
{
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // The end time equals the clock, which already counts as ended. The next message has time left
    // until 9000, but its uid 0x2006 is not in the world.
    Deliver(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2005).U16(40).U16(3).U32(5000).U32(0));
    Deliver(protocol::TypeBuffAdd, PayloadBuilder().U16(0x2006).U16(40).U16(3).U32(9000).U32(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(BuffNoticeMessagesTest, AChangeReplacesTheOldBuffWithTheNew)
{
    ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
    // The end time 100 lies far behind the clock at 5000, yet the new buff is still added. The
    // check for ended buffs that applies to an added buff does not apply to a change.
    Deliver(protocol::TypeBuffChange, PayloadBuilder().U16(0x4001).U16(40).U16(41).U16(2).U32(100).U32(5));
    EXPECT_EQ((std::vector<std::string>{"monster: RemoveBuff 40", "monster: AddBuff 41 0 100 2 5"}),
              ports->log.Lines());
    EXPECT_TRUE(lines.empty());
}

TEST_F(BuffNoticeMessagesTest, ARemovalTakesEveryBuffAndNamesTheLast)
{
    test::BuffTable buffs({Named(40, L"Guard"), Named(41, L"Haste")});
    ASSERT_TRUE(buffs.Loaded());
    ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // The word after the target is the number of ids that follow. On a monster, ClearBuffShown
    // comes before each RemoveBuff; the tamer in the next message gets RemoveBuff alone.
    Deliver(protocol::TypeBuffRemove, PayloadBuilder().U16(0x4001).U16(2).U16(40).U16(41));
    Deliver(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(1).U16(41));
    EXPECT_EQ((std::vector<std::string>{"monster: ClearBuffShown", "monster: RemoveBuff 40", "monster: ClearBuffShown",
                                        "monster: RemoveBuff 41", "tamer: RemoveBuff 41"}),
              ports->log.Lines());
    // One line is printed per message and not per buff: the monster loses 40 and 41, but its line
    // names 41 alone.
    EXPECT_EQ((std::vector<std::wstring>{L"16385 Haste 해제", L"8197 Haste 해제"}), Texts());
}

TEST_F(BuffNoticeMessagesTest, ARemovalWithoutIdsStillPrintsItsLineNamingBuffZero)
{
    // With a count of 0 no id is read, and the name is looked up for id 0. The table needs a row 0
    // so that the printed line has a known name.
    test::BuffTable buffs({Named(0, L"None"), Named(40, L"Guard")});
    ASSERT_TRUE(buffs.Loaded());
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    Deliver(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(0));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ((std::vector<std::wstring>{L"8197 None 해제"}), Texts());
}

TEST_F(BuffNoticeMessagesTest, ARemovalWhoseIdsRunPastTheFrameChangesNothing)
{
    ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // The count announces three ids but one follows. The message is dropped as a whole, so even
    // buff 40, which did arrive, is not removed.
    Deliver(protocol::TypeBuffRemove, PayloadBuilder().U16(0x2005).U16(3).U16(40));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_TRUE(lines.empty());
}

// The message names the tamer, and the partner is found through the tamer's linkedIndex in the
// partner table. The old buff is removed first, and the quiet flag is set just around the new
// AddBuff. The caster 4105 is the partner's own uid 0x1009, and the end time 100 is accepted
// although the clock stands at 5000.
TEST_F(BuffNoticeMessagesTest, APartnerBuffIsRenewedQuietlyWithThePartnerAsItsCaster)
{
    test::FakeCharacter& tamer = ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    test::FakeCharacter& partner = ports->world.AddPelko(9, "partner", Character::KIND_PELKO);
    partner.uid = 0x1009;
    tamer.linkedIndex = 9;
    Deliver(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2005).U16(40).U8(2).U32(100).U32(7));
    EXPECT_EQ((std::vector<std::string>{"partner: RemoveBuff 40", "partner: SetBuffQuiet 1",
                                        "partner: AddBuff 40 4105 100 2 7", "partner: SetBuffQuiet 0"}),
              ports->log.Lines());
    EXPECT_TRUE(lines.empty());
}

TEST_F(BuffNoticeMessagesTest, APartnerBuffWithoutATamerOrItsPartnerDoesNothing)
{
    test::FakeCharacter& tamer = ports->world.AddObject(0x2005, "tamer", Character::KIND_TAMER);
    // The monster links to index 9, which holds a real partner, so its kind is what stops the
    // message. The tamer fails for another reason, its unused index 10, and uid 0x2006 names no
    // character.
    ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER).linkedIndex = 9;
    ports->world.AddPelko(9, "partner", Character::KIND_PELKO);
    tamer.linkedIndex = 10; // unused in the partner table
    Deliver(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2005).U16(40).U8(2).U32(100).U32(7));
    Deliver(protocol::TypePartnerBuff, PayloadBuilder().U16(0x4001).U16(40).U8(2).U32(100).U32(7));
    Deliver(protocol::TypePartnerBuff, PayloadBuilder().U16(0x2006).U16(40).U8(2).U32(100).U32(7));
    EXPECT_TRUE(ports->log.Lines().empty());
}

} // namespace
