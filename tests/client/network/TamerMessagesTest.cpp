// The tamer and partner messages the server sends: experience, enchant results, partner change and
// deletion, fatigue, raid ranks, hatching, quest ends, riding and the state of characters in view.
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/port/IGameWindows.h"

#include "client/shell/CServiceConfig.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/formula/GameFormula.h"

#include "support/client/FakeGameFormulaPlayer.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameConnection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Character = net::IGameCharacter;
using test::FakeCharacter;
using test::PayloadBuilder;
using test::PeerFrame;


// Writes s as thirteen 16-bit fields, 26 bytes in all. The two 0xEEEE words fill the eleventh and
// thirteenth places, which no member supplies, so a reader that slips by one field picks up 0xEEEE
// instead of a small number. The same builder is returned, so a caller can go on appending after
// the block.
PayloadBuilder& EnchantBlock(PayloadBuilder& payload, const sENCHANT_STAT& s)
{
    return payload.U16(s.nKind).U16(s.nAttack).U16(s.nBlock).U16(s.nCritical).U16(s.nValue5).U16(s.nEvasion)
        .U16(s.nValue7).U16(s.nValue8).U16(s.nValue9).U16(s.nValue10).U16(0xEEEE).U16(s.nValue12).U16(0xEEEE);
}

// Records what the game prints during a delivery. Each print adds one entry to codes, texts and
// args, so the same index in the three vectors belongs to the same print.
class TamerMessagesTest : public test::GameConnectionTest
{
protected:
    void SetUp() override
    {
        GameConnectionTest::SetUp();
        MakeReady();
        // The arguments arrive as untyped pointers, so the code decides how they may be read:
        // three codes have a wide string first, and 30007 and 30008 have 64-bit numbers. The
        // values are copied inside the hook, so the checks after the delivery don't depend on the
        // pointers. A test that wants the text of another code must add that code here, or it gets
        // L"".
        printed->kOnPrint = [this](int code, void* first) {
            codes.push_back(code);
            texts.push_back(first != nullptr && (code == 30400 || code == 30402 || code == 20100)
                                ? std::wstring(static_cast<wchar_t*>(first))
                                : L"");
            // Null arguments stay 0, which is why the expected lists of the experience test are
            // padded with zeros up to five values.
            int64_t values[5] = {};
            for (int i = 0; i < 5; ++i)
                if (printed->kLastArguments[i] != nullptr && (code == 30007 || code == 30008))
                    values[i] = *static_cast<int64_t*>(printed->kLastArguments[i]);
            args.emplace_back(values, values + 5);
        };
    }
    // Starts a new case. It empties the recordings, the port log and the fired events, but leaves
    // the fake world, the player data, the shown windows and the inspectors as they are, so a case
    // that changes one of those has to put it back itself.
    void Reset()
    {
        codes.clear();
        texts.clear();
        args.clear();
        ports->log.Clear();
        fired->Clear();
    }

    std::vector<int> codes;
    std::vector<std::wstring> texts;
    std::vector<std::vector<int64_t>> args;
};

// The server sends raw amounts and the printed ones have gone through ScaleExperience. The choice
// between 30007 and 30008 has to use the scaled bonus: a raw 99 counts as no bonus although it
// isn't zero.
TEST_F(TamerMessagesTest, ExperienceIsPrintedWithOrWithoutThePartnerBonusAfterTheDivide)
{
    ports->world.SetTamerUser("tamer");
    FakeCharacter& pelko = ports->world.AddPelko(5, "pelko", Character::KIND_PELKO_USER);
    pelko.hasEvoSlot = true;
    // The top six bits are set beforehand to show that they survive. An incoming 0x3FFFFFF fills
    // the low 26 bits and gives 0xFFFFFFFF, while an incoming 0 leaves the 0x123 as it was.
    pelko.evoSlotWord = 0xFC000123;
    struct Case
    {
        const char* what;
        uint64_t partnerBonusRaw;
        uint32_t evoValue;
        int code;
        std::vector<int64_t> expected;
        uint32_t slotWord;
    };
    auto scaled = [](uint64_t raw) { return static_cast<int64_t>(net::ScaleExperience(raw)); };
    // The two parts are scaled separately and then added. Scaling their sum could round
    // differently and wouldn't match the printed number.
    const int64_t tamerGain = scaled(100000) + scaled(20000);
    // Code 30007 gets the tamer's and the partner's totals. Code 30008 gets each total followed by
    // the bonus inside it, so 20000 and 500000 appear scaled both within a total and alone. The
    // bonus case has to stay last: evoSlotWord isn't restored between cases, and the first two
    // expect the starting word.
    const Case cases[] = {
        {"no bonus", 0, 0, 30007, {tamerGain, scaled(30000), 0, 0, 0}, 0xFC000123},
        {"a bonus below one", 99, 0, 30007, {tamerGain, scaled(30000), 0, 0, 0}, 0xFC000123},
        {"a bonus", 500000, 0x3FFFFFF, 30008,
         {tamerGain, scaled(20000), scaled(30000) + scaled(500000), scaled(500000), 0}, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        PayloadBuilder payload;
        // Field order: the tamer's gain, bonus and new total, the partner's id, its gain, bonus
        // and new total, then the evolution value. The id 0x1005 reaches the character that was
        // added as pelko 5.
        payload.U64(100000).U64(20000).U64(5000000).U16(0x1005).U64(30000).U64(c.partnerBonusRaw).U64(900000)
            .U32(c.evoValue);
        Deliver(protocol::TypeExp, payload);
        ASSERT_EQ(std::vector<int>{c.code}, codes);
        EXPECT_EQ(c.expected, args[0]);
        EXPECT_TRUE(ports->log.Has("tamer: SetExp " + std::to_string(scaled(5000000))));
        EXPECT_TRUE(ports->log.Has("pelko: SetExp " + std::to_string(scaled(900000))));
        EXPECT_EQ(c.slotWord, pelko.evoSlotWord);
    }
}

// Results 100 and 3 carry a stat block and the others that are handled stand alone. A block is
// stored and announced when a compared field differs from the partner's present stats. With equal
// compared fields even a success leaves no trace: no print, no scene call, no store.
TEST_F(TamerMessagesTest, AnEnchantResultIsReportedAndStoredOnlyWhenACompareValueChanged)
{
    test::FakeGameFormulaPlayer player;
    GameFormula::sPELKO_KEY key;
    player.GetPartner(key.nPelkoId, key.nLevel);
    // 150 is the nAttack of the attack block below, read as a percentage: if the two formula
    // values add up to 200, the text shows 300. The cast drops the fraction. Changing
    // attack.nAttack means changing this 150 too.
    const int attackText =
        static_cast<int>((GameFormula::GetStatBonusC(&key) + GameFormula::GetEvoStatAttack(&key)) * (150 / 100.0) * 10.0 / 10.0);

    FakeCharacter& pelko = ports->world.SetPelkoUser(0, "pelko");
    pelko.modelID = 31001;
    // This number has to come back as the second argument of PlayEnchant, whose first argument is
    // 1 for a success and 0 otherwise.
    ports->windows.enchantItem = 77;
    sENCHANT_STAT old;
    old.nAttack = 100;
    old.nBlock = 5;
    // Apart from nAttack the block gets distinct numbers in nValue8 to nValue12, so the event
    // checks at the end can tell a swapped field from a correct one.
    sENCHANT_STAT attack = old;
    attack.nAttack = 150;
    attack.nValue8 = 8;
    attack.nValue9 = 9;
    attack.nValue10 = 10;
    attack.nValue12 = 12;
    sENCHANT_STAT block = old;
    block.nBlock = 7;
    sENCHANT_STAT same = old;
    same.nValue7 = 3; // not compared

    struct Case
    {
        const char* what;
        uint32_t result;
        const sENCHANT_STAT* block;
        std::vector<int> codes;
        std::wstring text;
        std::string play; // the scene's call, "" for none
        bool stored;
    };
    const Case cases[] = {
        {"nothing", 0, nullptr, {30405}, L"", "PlayEnchant 0 77", false},
        {"broken", 99, nullptr, {30401}, L"", "PlayEnchant 0 77", false},
        {"attack up", 100, &attack, {30400}, L"AT " + std::to_wstring(attackText), "PlayEnchant 1 77", true},
        {"block failed", 3, &block, {30402}, L"BL 7%", "PlayEnchant 0 77", true},
        {"an unknown result", 7, &block, {}, L"", "", false},
        {"nothing compared changed", 100, &same, {}, L"", "", false},
    };
    std::vector<sENCHANT_VALUES> sent;
    // The event hands over a pointer to its payload, so the values are copied out while the event
    // is being fired.
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_ENCHANT_VALUES)
            sent.push_back(*static_cast<sENCHANT_VALUES*>(payload));
    });
    // Window 66 must count as shown, otherwise the enchant answer is left unread, as the next test
    // checks.
    ports->byType.kShown = {66};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The stored cases overwrite the partner's stats, so each case starts again from old.
        // Without this, "block failed" would be compared with the stats left by "attack up".
        pelko.enchant = old;
        PayloadBuilder payload;
        // The cases without a block send four bytes and nothing more, so handling results 0 and 99
        // can't depend on a block being there.
        payload.U32(c.result);
        if (c.block != nullptr)
            EnchantBlock(payload, *c.block);
        Deliver(protocol::TypeEnchant, payload);
        EXPECT_EQ(c.codes, codes);
        if (!c.text.empty()) {
            ASSERT_EQ(1u, texts.size());
            EXPECT_EQ(c.text, texts[0]);
        }
        // The number of scene calls is checked as well as their text, so a second call with other
        // arguments would also fail the case.
        EXPECT_EQ(c.play.empty() ? 0u : 1u, ports->log.StartingWith("PlayEnchant").size());
        if (!c.play.empty()) {
            EXPECT_TRUE(ports->log.Has(c.play));
        }
        if (c.stored) {
            EXPECT_EQ(*c.block, pelko.enchant) << "stored";
        } else {
            EXPECT_EQ(old, pelko.enchant) << "nothing stored";
        }
        EXPECT_EQ(c.stored ? 1u : 0u, ports->log.StartingWith("pelko: SetEnchantStat").size());
        EXPECT_EQ(c.stored ? 1 : 0, fired->Count(net::GE_ENCHANT_VALUES));
        // A stored failure such as result 3 still announces the new values, but the success event
        // needs both result 100 and a changed block.
        EXPECT_EQ(c.result == 100 && c.stored ? 1 : 0, fired->Count(net::GE_ENCHANT_SUCCESS));
    }
    // Two of the six cases store a block, and inspectors survive Reset, so sent holds the attack
    // case first and the block case second.
    ASSERT_EQ(2u, sent.size());
    const sENCHANT_VALUES& values = sent[0]; // the attack enchant's
    EXPECT_EQ(31001u, values.nModelID);
    EXPECT_EQ(8, values.nValue8);
    EXPECT_EQ(9, values.nValue9);
    EXPECT_EQ(10, values.nValue10);
    EXPECT_EQ(12, values.nValue12);
}

// With the window closed the 30 bytes of the answer (4 for the result, 26 for the block) stay
// unread. They must still be skipped as a whole, or the next frame would be read from the middle
// of this one.
TEST_F(TamerMessagesTest, AnEnchantResultIsNotReadWhileTheEnchantWindowIsClosed)
{
    FakeCharacter& pelko = ports->world.SetPelkoUser(0, "pelko");
    sENCHANT_STAT changed;
    changed.nAttack = 150;
    PayloadBuilder result;
    result.U32(100);
    EnchantBlock(result, changed);
    sCARD_VALUE card;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_CARD)
            card = *static_cast<sCARD_VALUE*>(payload);
    });
    // Both frames go out in one burst, so the card frame lies directly behind the unread bytes.
    // Sent apart, the two could arrive separately and a wrong skip might go unnoticed.
    SendBurst({PeerFrame{protocol::TypeEnchant, result.Data(), 0},
               PeerFrame{protocol::TypeCard, PayloadBuilder().U16(300).U8(2).Data(), 0}});
    ASSERT_TRUE(WaitDispatched());
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(ports->log.StartingWith("pelko:").empty());
    EXPECT_EQ(0, pelko.enchant.nAttack);
    ASSERT_EQ(1, fired->Count(net::GE_CARD)) << "the next frame of the burst is handled";
    EXPECT_EQ(300, card.nValue);
    EXPECT_EQ(2, card.nValue2);
}

// An object id of 0 marks the refused change. The expected line goes through TranslateKorToEng as
// well, so the check doesn't depend on which text the translation returns.
TEST_F(TamerMessagesTest, APartnerChangeFailsInBattleWithATranslatedLine)
{
    std::wstring line;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == GE_SYSTEM_MESSAGE)
            line = static_cast<sCHAT_MSG*>(payload)->strText;
    });
    Deliver(protocol::TypeChangePartner, PayloadBuilder().U16(0).U32(1).U8(2));
    EXPECT_EQ(TranslateKorToEng(L"전투중으로 파트너 변경 실패"), line);
    EXPECT_TRUE(ports->log.Lines().empty());
}

// The receiver is found by its id. The own partner (0x1005, printed as 4101) gets its record,
// stats and buffs written and the request completed, while another player's partner only changes
// its model.
TEST_F(TamerMessagesTest, APartnerChangeWritesTheOwnMercenaryRecordOrChangesAnotherPartnersModel)
{
    // The server time is pinned so that the end of the timed buff can be computed: 5000 plus 60000
    // / 1000 seconds gives the 5060 expected below.
    test::FixedServerClock clock{5000};
    FakeCharacter& own = ports->world.AddObject(0x1005, "own", Character::KIND_PELKO_USER);
    // The state word picks the request that is completed: 1 gives 33 here, and 0 gives 31 in the
    // second part.
    own.stateWord = 1;
    ports->world.AddObject(0x1006, "other", Character::KIND_PELKO);
    sENCHANT_STAT enchant;
    enchant.nAttack = 40;
    auto change = [&](uint16_t id) {
        PayloadBuilder payload;
        // The slot is 2, the type 0x00018003 is 98307 in the log lines, and the scale word 12000
        // stands for 12000 / 10000 = 1.2.
        payload.U16(id).U32(0).U8(2).U32(0x00018003).U8(9).Str(L"Nemo").U16(12000).U32(60000);
        EnchantBlock(payload, enchant);
        // One buff follows the enchant block: a count of 1, then id 40100, a 2, 7000 and 3.
        // AddBuff logs them in another order, with the 7000 ahead of the 2.
        payload.U16(1).U16(40100).U16(2).U32(7000).U32(3);
        // The 72 bytes are eighteen 32-bit stats, so checking aStat[17] proves that the block was
        // read to its end. The lambda's deduced return type is a value, so the builder is copied
        // out and no reference to the local payload escapes.
        return payload.Block(72, 0x11);
    };

    Deliver(protocol::TypeChangePartner, change(0x1005));
    const auto& records = ports->data.tacticsRecords;
    ASSERT_EQ(1u, records.count(1)) << "slot 2 is record 1";
    const sStartCharacterEntry& record = records.at(1);
    EXPECT_FLOAT_EQ(1.2f, record.fScale);
    EXPECT_EQ(0x00018003u, record.nType);
    EXPECT_EQ(L"Nemo", record.strName);
    EXPECT_EQ(9, record.nByteC);
    EXPECT_EQ(0x11111111, record.aStat[17]);
    EXPECT_TRUE(ports->log.Has("own: SetEnchantStat 0 40 0"));
    EXPECT_TRUE(ports->log.Has("own: AddBuff 40100 4101 7000 2 3"));
    EXPECT_TRUE(ports->log.Has("CompletePartnerChange 33 4101 2 98307 9 12000 Nemo"))
        << "the whole answer: id, slot, model, value, scale word, name";
    EXPECT_TRUE(ports->log.Has("own: AddBuff 50108 4101 5060 1 0")) << "ends at the server time plus the seconds";

    Reset();
    own.stateWord = 0;
    Deliver(protocol::TypeChangePartner, change(0x1005));
    EXPECT_TRUE(ports->log.Has("CompletePartnerChange 31 4101 2 98307 9 12000 Nemo"));

    Reset();
    // The other partner's answer has the same layout, so only the kind of the character behind the
    // id makes the difference.
    Deliver(protocol::TypeChangePartner, change(0x1006));
    EXPECT_TRUE(ports->log.Has("other: ChangeModel 98307 1 Nemo 1.2 9"));
    EXPECT_TRUE(ports->log.StartingWith("ChangeTactics").empty());
}

// A positive result is the deleted slot, counted from 1, so slot 2 removes record 1. Negative
// results are refusals, and -2 picks its message by country. Slots 0 and 9 lie outside the records
// and print nothing.
TEST_F(TamerMessagesTest, APartnerDeletionAnswerNamesAndRemovesTheRecordOfItsSlot)
{
    CServiceConfig config;
    sStartCharacterEntry second;
    second.strName = L"Second";
    struct Case
    {
        const char* what;
        int32_t result;
        int32_t country;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"refused", -1, 0, {10043}},
        {"country 1", -2, 1, {10045}},
        {"country 2", -2, 2, {10044}},
        {"country 3", -2, 3, {10043}},
        {"country 4", -2, 4, {10046}},
        {"country 5", -2, 5, {}},
        {"slot 0", 0, 0, {}},
        {"slot 9", 9, 0, {}},
        {"slot 2", 2, 0, {20100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The record is put back for each case, so a refusal always has something it could wrongly
        // remove and the successful case has a name to print.
        ports->data.tacticsRecords[1] = second;
        config.SetCountry(c.country);
        Deliver(protocol::TypeDeletePartner, PayloadBuilder().I32(c.result));
        // Stops the test before Lines()[0] is read from an empty list. The request has to be
        // completed first for every result, refusals included, and the count below then leaves
        // room for RemoveTactics alone.
        ASSERT_FALSE(ports->log.Lines().empty());
        EXPECT_EQ("CompleteRequest 35 0", ports->log.Lines()[0]);
        EXPECT_EQ(c.codes, codes);
        const bool removed = c.result == 2;
        EXPECT_EQ(removed, ports->log.Has("RemoveTactics 1"));
        EXPECT_EQ(removed ? 2u : 1u, ports->log.Lines().size()) << "nothing else is done";
        EXPECT_EQ(removed ? 1 : 0, fired->Count(net::GE_PARTNER_DELETED));
        if (removed) {
            // The printed name comes from the record itself, so it has to be read before the
            // record is removed.
            EXPECT_EQ(L"Second", texts[0]);
        }
    }
}

// The first byte picks whose counter is meant (0 the tamer, 1 the partner), the second picks the
// counter, and the last word is the change.
TEST_F(TamerMessagesTest, AFatigueCounterReportsReachingItsLimitAndResetsOnTheResetDelta)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    ports->world.SetPelkoUser(0, "pelko");
    (void)tamer;
    // 55536 is 65536 - 10000, the 16-bit form of -10000. This change resets the counters and isn't
    // added like an ordinary one.
    Deliver(protocol::TypeFatigue, PayloadBuilder().U8(0).U8(1).U16(55536));
    EXPECT_TRUE(ports->log.Has("tamer: ResetFatigueStats 1"));
    EXPECT_TRUE(codes.empty());

    Reset();
    // 9000 plus the delivered 1000 makes exactly 10000, so reaching the limit is already enough
    // for the warning and its sound.
    ports->data.fatigue[1][2] = 9000;
    Deliver(protocol::TypeFatigue, PayloadBuilder().U8(1).U8(2).U16(1000));
    EXPECT_TRUE(ports->log.Has("pelko: ReadFatigue"));
    EXPECT_TRUE(ports->log.Has("tamer: PlaySound System\\Interface_message_02.wav"));
    EXPECT_EQ(std::vector<int>{30526}, codes);

    Reset();
    Deliver(protocol::TypeFatigue, PayloadBuilder().U8(0).U8(3).U16(1000));
    EXPECT_TRUE(ports->log.Lines().empty()) << "index 3 is past the counters";
    EXPECT_TRUE(codes.empty());

    ports->data.hasEmptyInvenSlot = false;
    // A first byte of 255 names neither counter owner. With the inventory flag false it leads to
    // message 11015.
    Deliver(protocol::TypeFatigue, PayloadBuilder().U8(255).U8(0).U16(0));
    EXPECT_EQ(std::vector<int>{11015}, codes);
}

TEST_F(TamerMessagesTest, RaidRanksColourTheFirstRankAndTheOwnTamerAndCutLongNames)
{
    ports->world.SetTamerUser("tamer").name = L"나야";
    // Each of the twenty characters takes two bytes, and the row keeps at most 30 of the 40. An
    // even limit falls between characters here, which is why the length below has to be 30 with no
    // half character at the end.
    const std::wstring longName(20, L'가'); // 40 bytes in code page 949
    PayloadBuilder payload;
    payload.U32(3);
    payload.U32(1).Str(L"Alpha").Str(L"Guild").U32(900);
    // The own tamer is recognised by name, so this row must carry the name given to the fake tamer
    // above. It's in second place so that its colour can't be mistaken for the one of the first
    // rank.
    payload.U32(2).Str(L"나야").Str(L"").U32(800);
    payload.U32(3).Str(longName).Str(L"").U32(700);
    Deliver(protocol::TypeRaidRank, payload);
    EXPECT_TRUE(ports->log.Has("OpenWindow 128"));
    const auto& rows = ports->windows.raidRows;
    ASSERT_EQ(3u, rows.size());
    EXPECT_FALSE(rows[0].bDefaultColor);
    EXPECT_FLOAT_EQ(0.706f, rows[0].aColor[0]);
    EXPECT_FLOAT_EQ(0.686f, rows[0].aColor[1]);
    EXPECT_FLOAT_EQ(0.369f, rows[0].aColor[2]);
    EXPECT_STREQ("Alpha", rows[0].szTamerName);
    EXPECT_EQ(900u, rows[0].nValue);
    EXPECT_FALSE(rows[1].bDefaultColor);
    EXPECT_FLOAT_EQ(0.988f, rows[1].aColor[0]);
    EXPECT_FLOAT_EQ(1.0f, rows[1].aColor[1]);
    EXPECT_FLOAT_EQ(0.098f, rows[1].aColor[2]);
    EXPECT_TRUE(rows[2].bDefaultColor);
    EXPECT_EQ(30u, std::strlen(rows[2].szTamerName)) << "15 whole characters";
}

// The frame holds one complete row but claims 1000. The list is all or nothing: the readable row
// isn't shown either.
TEST_F(TamerMessagesTest, ARaidRankCountPastTheFrameAddsNoRow)
{
    Deliver(protocol::TypeRaidRank, PayloadBuilder().U32(1000).U32(1).Str(L"A").Str(L"").U32(1));
    EXPECT_TRUE(ports->windows.raidRows.empty());
}

// Builds a hatch answer. The groups at the end are optional and may be left out altogether, and
// the builder is returned by value because it is local.
PayloadBuilder HatchOut(uint32_t slot, uint8_t evoCount, int groups)
{
    PayloadBuilder payload;
    payload.U32(slot).U32(0x00018003).Str(L"Hatched").U16(15000).U64(123400).U16(7).Block(72, 0x22).U8(4).U32(66)
        .U8(evoCount);
    // Record i is filled with i + 1, so the value names the record: the 17th is full of 17s. The
    // 0x5150 behind the records is found only if all of them were stepped over.
    for (uint8_t i = 0; i < evoCount; ++i)
        payload.Block(14, static_cast<uint8_t>(i + 1));
    payload.U16(0x5150);
    // Group g holds 10g + 1 to 10g + 3, so the second group is 11, 12, 13 and the last number of
    // aGroupB must be 13.
    for (int g = 0; g < groups; ++g)
        payload.U32(10 * g + 1).U32(10 * g + 2).U32(10 * g + 3);
    return payload;
}

TEST_F(TamerMessagesTest, AHatchedPartnersRecordIsStoredWithItsEvolutionSlotsAndOptionalGroups)
{
    std::vector<int> order;
    uint32_t achieve[3] = {};
    sHATCH_OUT out;
    fired->inspectors.push_back([&](int id, void* payload) {
        order.push_back(id);
        if (id == net::GE_ACHIEVE_CHECK)
            std::memcpy(achieve, payload, sizeof(achieve));
        if (id == net::GE_HATCH_OUT)
            out = *static_cast<sHATCH_OUT*>(payload);
    });
    struct Case
    {
        uint8_t evoCount;
        int groups;
    };
    // 17 slots with both groups is the full form. With 18 slots the last one is read past but not
    // kept, and without groups the group fields must stay 0.
    for (const Case c : {Case{17, 2}, Case{18, 1}, Case{17, 0}}) {
        SCOPED_TRACE(std::to_string(c.evoCount) + " slots, " + std::to_string(c.groups) + " groups");
        Reset();
        order.clear();
        // A record left by the case before would still hold its groups and could hide values that
        // were not written.
        ports->data.tacticsRecords.clear();
        Deliver(protocol::TypeHatchOut, HatchOut(2, c.evoCount, c.groups));
        ASSERT_EQ(1u, ports->data.tacticsRecords.count(1));
        const sStartCharacterEntry& record = ports->data.tacticsRecords.at(1);
        EXPECT_EQ(L"Hatched", record.strName);
        EXPECT_FLOAT_EQ(1.5f, record.fScale);
        // The amount is sent as 123400 and kept as 1234, just as the scale 15000 is kept as 1.5.
        EXPECT_EQ(1234u, record.nExp);
        EXPECT_EQ(7, record.nLevel);
        EXPECT_EQ(0x22222222, record.aStat[0]);
        EXPECT_EQ(4, record.nByteC);
        EXPECT_EQ(66u, record.nBaseEvoUnitIDX);
        EXPECT_EQ(17, record.nEvoSlotCount);
        EXPECT_EQ(17, record.aEvoSlot[16][13]) << "the 17th record is kept";
        EXPECT_EQ(0x5150, record.nWordF);
        EXPECT_EQ(c.groups >= 1 ? 1u : 0u, record.aGroupA[0]);
        EXPECT_EQ(c.groups >= 2 ? 13u : 0u, record.aGroupB[2]);
        // The order is part of the check: the achievement check goes out first and the done event
        // last, after the hatch data has been handed over.
        EXPECT_EQ((std::vector<int>{net::GE_ACHIEVE_CHECK, net::GE_HATCH_OUT, net::GE_HATCH_DONE}), order);
        EXPECT_EQ(202u, achieve[0]);
        // 0x00018003 >> 15 is 98307 / 32768, which gives 3.
        EXPECT_EQ(0x00018003u >> 15, achieve[1]);
        EXPECT_EQ(0u, achieve[2]);
        EXPECT_EQ(66u, out.nBaseEvoUnit);
        EXPECT_EQ(15000, out.nScale);
        EXPECT_EQ(1, out.aEvoSlot[0][0]);
    }
}

// Slots count from 1, so 0 would become record -1, and 8 is past the last one. Neither may create
// a record or fire an event.
TEST_F(TamerMessagesTest, AHatchResultForASlotOutsideTheRecordsIsDropped)
{
    for (uint32_t slot : {0u, 8u}) {
        Deliver(protocol::TypeHatchOut, HatchOut(slot, 1, 0));
        EXPECT_TRUE(ports->data.tacticsRecords.empty()) << slot;
        EXPECT_TRUE(fired->Fired().empty()) << slot;
    }
}

// The title is remembered when the request is sent and cleared by the answer, so the sender and
// the handler share state through GetQuestEndText.
TEST_F(TamerMessagesTest, AQuestEndAnswersByItsResult)
{
    FakeCharacter& tamer = ports->world.SetTamerUser("tamer");
    (void)tamer;
    struct Case
    {
        int32_t result;
        std::vector<int> codes;
        std::string request;
    };
    for (const Case& c : {Case{100, {30500}, "CompleteRequest 8 0"}, Case{1, {10022}, "CompleteRequest 8 0"}}) {
        SCOPED_TRACE(c.result);
        Reset();
        // Reset doesn't touch the list of closed messages, so it is emptied by hand. Otherwise the
        // second case would find 14010 twice.
        printed->kClosed.clear();
        // Sending the request first puts a text in place. Without it the check that the answer
        // clears the text would pass on an empty string.
        Game().SendMisc_1311(2, L"title");
        ASSERT_EQ(L"title", cCliGame::GetQuestEndText());
        Deliver(protocol::TypeQuestEnd, PayloadBuilder().I32(c.result));
        EXPECT_TRUE(cCliGame::GetQuestEndText().empty()) << "the answered text is cleared";
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ((std::vector<std::string>{"RefreshQuickSlots", c.request}), ports->log.Lines());
        EXPECT_EQ(std::vector<int>{14010}, printed->kClosed);
    }

    Reset();
    sTEXT_PAIR pair;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_QUEST_TEXTS)
            pair = *static_cast<sTEXT_PAIR*>(payload);
    });
    Game().SendMisc_1311(2, L"title");
    Deliver(protocol::TypeQuestEnd, PayloadBuilder().I32(3).Str(L"one").Str(L"two"));
    EXPECT_EQ(L"title", cCliGame::GetQuestEndText()) << "only results 100 and 1 clear the text";
    EXPECT_EQ(L"one", pair.strFirst);
    EXPECT_EQ(L"two", pair.strSecond);

    Reset();
    // Result 5 brings a new name after a 32-bit field. The request is completed with 1 instead of
    // 0, and the name reaches the tamer's label before the animation, effect and sound.
    Deliver(protocol::TypeQuestEnd, PayloadBuilder().I32(5).U32(0).Str(L"Hero"));
    EXPECT_EQ((std::vector<std::string>{"RefreshQuickSlots", "CompleteRequest 8 1", "tamer: SetLabelText Hero",
                                        "NotifyTamerWindow", "tamer: SetAnimation 901104 1",
                                        "tamer: AddEffect system\\QuestEnd.nif 1 0 0", "PlayInterfaceSound 18",
                                        "DeleteNameDialog"}),
              ports->log.Lines());
}

// The ids combine a kind and an index: 0x2003 is tamer 3 and 0x1005 is pelko 5. Getting on handles
// the tamer first, getting off handles the partner first, and whole log lists are compared so that
// this order is held.
TEST_F(TamerMessagesTest, RidingSetsTheRideBitsAndCompletesTheOwnTamersRequests)
{
    ports->world.AddTamer(3, "own", Character::KIND_TAMER_USER);
    ports->world.AddTamer(4, "other", Character::KIND_TAMER);
    ports->world.AddPelko(5, "ownPelko", Character::KIND_PELKO_USER);
    ports->world.AddPelko(6, "otherPelko", Character::KIND_PELKO);

    Deliver(protocol::TypeRideOn, PayloadBuilder().I16(0x2003).I16(0x1005));
    EXPECT_EQ((std::vector<std::string>{"own: AddTableEffect system\\Riding_Change.nif", "own: SetRideBit 1",
                                        "CompleteRequest 36 0", "ownPelko: AddTableEffect system\\Riding_Change.nif",
                                        "ownPelko: SetRideBit 1"}),
              ports->log.Lines());
    Reset();
    Deliver(protocol::TypeRideOn, PayloadBuilder().I16(0x2004).I16(0x1006));
    EXPECT_FALSE(ports->log.Has("CompleteRequest 36 0")) << "another tamer's ride answers no request";
    EXPECT_TRUE(ports->log.Has("other: SetRideBit 1"));

    Reset();
    Deliver(protocol::TypeRideOff, PayloadBuilder().I16(0x2003).I16(0x1005));
    EXPECT_EQ((std::vector<std::string>{"ownPelko: SetRideBit 0", "ownPelko: EndRide", "own: SetRideBit 0",
                                        "own: PlayRideEnd 6", "CompleteRequest 37 0"}),
              ports->log.Lines());
    Reset();
    // For another player's pair both ride bits are cleared, but there is no EndRide, no closing
    // animation and no completed request.
    Deliver(protocol::TypeRideOff, PayloadBuilder().I16(0x2004).I16(0x1006));
    EXPECT_EQ((std::vector<std::string>{"otherPelko: SetRideBit 0", "other: SetRideBit 0"}), ports->log.Lines());
}

// Another tamer's result is just shown as an animation with an effect. For the own tamer it moves
// the hatching window to a new step, or, for failures with window 64 closed, prints a message.
TEST_F(TamerMessagesTest, CaptureResultsMoveTheHatchingWindowOrSpeakWithoutIt)
{
    ports->world.AddObject(0x2003, "own", Character::KIND_TAMER_USER);
    ports->world.AddObject(0x2004, "other", Character::KIND_TAMER);

    Deliver(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2004).U8(4));
    EXPECT_EQ((std::vector<std::string>{"other: SetAnimation 901112 1", "other: AddEffect System\\Tactics_success.nif 1 16 0"}),
              ports->log.Lines());

    Reset();
    ports->byType.kShown = {64};
    Deliver(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2003).U8(4));
    EXPECT_EQ((std::vector<std::string>{"own: PlaySound system\\Tactics_yes.wav", "SetHatchStep 3"}), ports->log.Lines());
    EXPECT_EQ(1, fired->Count(net::GE_TACTICS_GRADE));

    Reset();
    ports->byType.kShown.clear();
    Deliver(protocol::TypeHatchSuccess, PayloadBuilder().U16(0x2003).U8(1));
    EXPECT_TRUE(ports->log.Lines().empty());
    EXPECT_EQ(2, fired->Count(net::GE_TACTICS_GRADE)) << "the grade, then -1";

    struct Case
    {
        uint8_t result;
        std::string step;   // with the window
        std::vector<int> codes; // without it
        std::vector<int> events;
    };
    // Step 3 is missing because it belongs to success. The events are those fired without the
    // window: the Reset between the two deliveries drops whatever the first one fired.
    const Case cases[] = {
        {0, "SetHatchStep 1", {20015}, {net::GE_HATCH_VALUES}},
        {1, "SetHatchStep 2", {20016}, {}},
        {2, "SetHatchStep 4", {30503}, {net::GE_TACTICS_FLAG, net::GE_HATCH_RESULT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        Reset();
        ports->byType.kShown = {64};
        Deliver(protocol::TypeHatchFail, PayloadBuilder().U16(0x2003).U8(c.result));
        EXPECT_EQ(std::vector<std::string>{c.step}, ports->log.Lines());
        EXPECT_TRUE(codes.empty());
        Reset();
        ports->byType.kShown.clear();
        Deliver(protocol::TypeHatchFail, PayloadBuilder().U16(0x2003).U8(c.result));
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(c.events, fired->Fired());
    }
    Reset();
    Deliver(protocol::TypeHatchFail, PayloadBuilder().U16(0x2004).U8(0));
    EXPECT_EQ((std::vector<std::string>{"other: SetAnimation 901113 1", "other: AddEffect System\\Tactics_fail.nif 1 0 0"}),
              ports->log.Lines());
}

// Each message begins with an object id. Ids that match no character are ignored, and so is an HP
// message for the own partner.
TEST_F(TamerMessagesTest, ObjectStateMessagesReachTheCharacterTheyName)
{
    FakeCharacter& monster = ports->world.AddObject(0x4001, "monster", Character::KIND_MONSTER);
    monster.attachedKinds = {11};
    monster.modelID = 45000;
    ports->world.AddObject(0x1005, "ownPelko", Character::KIND_PELKO_USER);
    FakeCharacter& tamer = ports->world.AddObject(0x2004, "tamer", Character::KIND_TAMER);
    struct Case
    {
        const char* what;
        uint16_t type;
        PayloadBuilder payload;
        std::vector<std::string> lines;
    };
    // The HP message brings 500 and 120, and the last monster field becomes their difference, 380.
    // In the stat list, stat 5 is set directly, 9 becomes the move speed and 11 is ignored. A
    // count of 200 with a single pair behind it applies nothing, not even that pair.
    const Case cases[] = {
        {"monster HP", protocol::TypeObjectHp, PayloadBuilder().U16(0x4001).U8(40).U16(3).U32(500).U32(120),
         {"monster: RefreshHitDisplay", "monster: SetStat 1 40", "monster: SetMonsterField 0 3",
          "monster: SetMonsterField 1 500", "monster: SetMonsterField 2 380"}},
        {"own partner HP is skipped", protocol::TypeObjectHp, PayloadBuilder().U16(0x1005).U8(40).U16(3).U32(0).U32(0), {}},
        {"an unknown object", protocol::TypeObjectHp, PayloadBuilder().U16(0x4009).U8(40).U16(3).U32(0).U32(0), {}},
        {"battle", protocol::TypeEnterBattle, PayloadBuilder().U16(0x4001), {"monster: EnterBattle"}},
        {"target left", protocol::TypeLeaveTarget, PayloadBuilder().U16(0x4001),
         {"monster: SetHitDisplay 0 0", "monster: SetMonsterField 0 0"}},
        {"hit", protocol::TypeObjectHit, PayloadBuilder().U16(0x4001).U8(3), {"monster: SetHitDisplay 2 3"}},
        {"HP and DS", protocol::TypeHpDs, PayloadBuilder().U16(0x2004).U16(10).U16(20).U16(30),
         {"tamer: SetStat 1 10", "tamer: SetStat 2 20", "tamer: SetStat 20 30"}},
        {"stat list", protocol::TypeStatList, PayloadBuilder().U16(0x2004).U16(3).U16(5).U32(77).U16(9).U32(400).U16(11).U32(1),
         {"tamer: SetStat 5 77", "tamer: SetMoveSpeed 400"}},
        {"a stat list past the frame", protocol::TypeStatList, PayloadBuilder().U16(0x2004).U16(200).U16(5).U32(77), {}},
        {"tamer condition", protocol::TypeTamerCondition, PayloadBuilder().U16(0x2004).U32(9), {"tamer: SetCondition 9"}},
        {"condition with a text", protocol::TypeCondition, PayloadBuilder().U16(0x2004).U32(4).Str(L"why"),
         {"tamer: SetCondition 4"}},
    };
    std::wstring conditionText;
    fired->inspectors.push_back([&](int id, void* payload) {
        if (id == net::GE_CONDITION_TEXT)
            conditionText = *static_cast<std::wstring*>(payload);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // Two cases set a condition on the same tamer, so each starts from 0 and not from what the
        // case before left.
        tamer.condition = 0;
        Deliver(c.type, c.payload);
        EXPECT_EQ(c.lines, ports->log.Lines());
    }
    // The text belongs to the last case and is copied by the inspector, so it can be checked after
    // the loop.
    EXPECT_EQ(L"why", conditionText);
}

} // namespace
