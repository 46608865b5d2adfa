// The state word: which bits act, in which order, on the owner, its partner, its buffs and its costume,
// and the personal shop signs over the tamer (a real balloon manager over a fake world view).
#include "CharacterFakes.h"

#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/characters/cStateFlags.h"

#include "support/client/FakeWorldView.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>
#include <string>
#include <vector>

using namespace world_test;

namespace {

constexpr uint32_t kShop = cStateFlags::SHOP_OPEN;
constexpr uint32_t kPrepare = cStateFlags::SHOP_PREPARE;

class StateFlagsTest : public testing::Test
{
protected:
    // Members are built in declaration order, so m_kSeam must stay declared above the characters,
    // which take its kCalls as their shared log. The one log is what lets a test check the order
    // of calls across tamer, partner and monster. The tables hold 50106 and 50107, the two buffs
    // that the costume cases expect.
    StateFlagsTest()
        : m_kTables({}, {}, { Buff(50106, 1), Buff(50107, 1) }),
          m_kTamer(kTamerRTTI, 2, 5, L"Tamer", m_kSeam.kCalls), m_kPartner(kPartnerRTTI, 1, 6, L"Partner", m_kSeam.kCalls),
          m_kMonster(kMonsterRTTI, 4, 7, L"Monster", m_kSeam.kCalls), m_nSavedPlayMode(g_nPlayMode)
    {
        // Pairing is what lets a word set on the tamer reach its partner, and the other way round;
        // riding needs both.
        m_kSeam.Place(2, m_kTamer);
        m_kSeam.Place(1, m_kPartner);
        m_kSeam.Pair(m_kTamer, m_kPartner);
        m_kBuffs.Init(&m_kTamer);
        m_kSeam.kBuffList[&m_kTamer] = &m_kBuffs;
        m_kFlags.SetOwner(&m_kTamer);
        // A process-wide global, so the destructor puts the saved value back; one test here
        // changes it to 3.
        g_nPlayMode = 1;
    }
    ~StateFlagsTest() override { g_nPlayMode = m_nSavedPlayMode; }

    // Applies the previous word, forgets what it did, then applies the new one.
    std::vector<std::string> Apply(uint32_t nPrevious, uint32_t nNew)
    {
        // The first word runs its actions for real, and only the log is cleared afterwards. What
        // it left behind stays: for 0x600 -> 0, buff 50106 is put on by the first call and must be
        // gone after the second.
        m_kFlags.Set(nPrevious);
        m_kSeam.kCalls.clear();
        m_kFlags.Set(nNew);
        return m_kSeam.kCalls;
    }
    // Returns the ids as a set, so the comparison doesn't depend on the order of the entries in
    // the buff list.
    std::set<uint32_t> Buffs() const
    {
        std::set<uint32_t> kIds;
        for (const cBuffList::sBUFF& kEntry : m_kBuffs.GetBuffs())
            kIds.insert(kEntry.pBuff->nID);
        return kIds;
    }

    test::FakeCharacters m_kSeam;
    GameTables m_kTables;
    FakeCharacter m_kTamer;
    FakeCharacter m_kPartner;
    FakeCharacter m_kMonster;
    cBuffList m_kBuffs;
    cStateFlags m_kFlags;
    int32_t m_nSavedPlayMode;
};

TEST_F(StateFlagsTest, EachChangedBitRunsItsActionsInTheFixedOrder)
{
    struct sCASE
    {
        uint32_t nPrevious;
        uint32_t nNew;
        // kLog holds the calls made by the second word alone, while kBuffs is what remains after
        // both words.
        std::vector<std::string> kLog;
        std::set<uint32_t> kBuffs;
    };
    // An unchanged word logs nothing at all, while each changed word here closes with the owner's
    // base animation, even 0x20, which logs nothing else. Bit 0x800 selects the second variant:
    // 0x600 gives costume 1 and buff 50106, 0xE00 gives costume 2 and buff 50107. Going from 0x400
    // to 0x200 still ends with buff 50106, whereas 0x400 to 0 ends with none. The order isn't that
    // of the bit values: 0x80000003 runs battle first, then riding, then the away label.
    const sCASE kCases[] = {
        { 0x2, 0x2, {}, {} },
        { 0, 0x600, { "ChangeCostumePart Tamer 1 12 0", "Tamer base ani" }, { 50106 } },
        { 0, 0xE00, { "ChangeCostumePart Tamer 2 12 0", "Tamer base ani" }, { 50107 } },
        { 0, 0x400, { "Tamer base ani" }, { 50106 } },
        { 0, 0xC00, { "Tamer base ani" }, { 50107 } },
        { 0x600, 0, { "RemoveCostumePart Tamer 12", "Tamer base ani" }, {} },
        { 0x400, 0, { "Tamer base ani" }, {} },
        { 0x400, 0x200, { "ChangeCostumePart Tamer 1 12 0", "Tamer base ani" }, { 50106 } },
        { 0x40000000, 0, { "Tamer base ani" }, {} },
        { 0, 0x40000000, { "Tamer die", "Tamer base ani" }, {} },
        { 0, 0x80000000, { "Tamer battle", "Tamer base ani" }, {} },
        { 0x80000000, 0, { "Tamer battle end", "Tamer base ani" }, {} },
        { 0, 0x1, { "StartRide Partner", "StartRide Tamer", "Tamer base ani" }, {} },
        { 0x1, 0, { "EndRide Partner", "EndRide Tamer", "Tamer base ani" }, {} },
        { 0, 0x2, { "SetLabelAway Tamer 1", "Tamer base ani" }, {} },
        { 0x2, 0, { "SetLabelAway Tamer 0", "Tamer base ani" }, {} },
        { 0, 0x10, { "RefreshLabelName Tamer", "Tamer base ani" }, {} },
        { 0, 0x20, { "Tamer base ani" }, {} },
        { 0, 0x80000003, { "Tamer battle", "StartRide Partner", "StartRide Tamer", "SetLabelAway Tamer 1", "Tamer base ani" },
          {} },
    };
    for (const sCASE& kCase : kCases) {
        // The cases share one flags object and one buff list. Without this reset, nPrevious would
        // be compared with the word left by the case before, and old buffs would show up in the
        // result.
        m_kFlags.Reset();
        m_kFlags.SetOwner(&m_kTamer);
        m_kBuffs.Clear();
        EXPECT_EQ(Apply(kCase.nPrevious, kCase.nNew), kCase.kLog) << std::hex << kCase.nPrevious << " -> " << kCase.nNew;
        EXPECT_EQ(Buffs(), kCase.kBuffs) << std::hex << kCase.nPrevious << " -> " << kCase.nNew;
        EXPECT_EQ(m_kFlags.GetFlags(), kCase.nNew);
        // Once Set is done the previous word has caught up with the current one, so it can't be
        // used afterwards to find out what changed.
        EXPECT_EQ(m_kFlags.GetPrevFlags(), kCase.nNew);
    }
}

TEST_F(StateFlagsTest, FatigueSetsAndClearsTheStatBlocksFlag)
{
    // The base animation appears twice here: once for the fatigue change and once as the usual
    // close of a changed word.
    EXPECT_EQ(Apply(0, 0x400000), (std::vector<std::string>{ "Tamer base ani", "Tamer base ani" }));
    EXPECT_EQ(m_kTamer.GetBaseStat()->m_bFatigue, 1);
    m_kFlags.Set(0);
    EXPECT_EQ(m_kTamer.GetBaseStat()->m_bFatigue, 0);
}

TEST_F(StateFlagsTest, AWordArrivingWhileTheOwnerIsDeadIsStoredSilentlyAndTheNextComparesWithIt)
{
    m_kTamer.m_bDie = 1;
    // Dead owner: the word is stored, but none of its actions run, not even the base animation.
    m_kFlags.Set(0x80000000);
    EXPECT_TRUE(m_kSeam.kCalls.empty());
    EXPECT_EQ(m_kFlags.GetFlags(), 0x80000000u);

    m_kTamer.m_bDie = 0;
    // The stored 0x80000000 and the new 0x80000002 differ only in bit 0x2, so the away label is
    // the only action before the closing base animation.
    m_kFlags.Set(0x80000002);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "SetLabelAway Tamer 1", "Tamer base ani" }))
        << "battle came on while dead and shows nothing";
}

TEST_F(StateFlagsTest, RidingOnAPartnerWhoseTamerIsAbsentDoesNothingForThatWord)
{
    // Neither placed nor paired in the seam, so it has no tamer to ride with, yet it writes to the
    // same log as the others.
    FakeCharacter kAlone(kPartnerRTTI, 1, 9, L"Alone", m_kSeam.kCalls);
    cStateFlags kFlags;
    kFlags.SetOwner(&kAlone);
    kFlags.Set(0x1);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "Alone base ani" }));

    m_kSeam.kCalls.clear();
    // The same bit on a paired partner: the ride starts on the partner first and then on the
    // tamer, just as when the tamer owns the word, but the closing base animation goes to the
    // owner.
    cStateFlags kPaired;
    kPaired.SetOwner(&m_kPartner);
    kPaired.Set(0x1);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "StartRide Partner", "StartRide Tamer", "Partner base ani" }));
}

TEST_F(StateFlagsTest, AMonsterLeavingBattleClearsThePartnersKeyedMarksOnlyInPlayModeThree)
{
    m_kSeam.kPartners = { &m_kPartner };
    CsC_EffectProp* pMarks = m_kPartner.GetEffectProp();
    cStateFlags kFlags;
    kFlags.SetOwner(&m_kMonster);
    // Battle has to be on first, because leaving it is the change from a set bit to a cleared one.
    kFlags.Set(0x80000000);
    // Keys 1 and 2 make two separate marks from the same effect file, hence the count of 2 below.
    pMarks->AddKeyedEffect("system\\Raid_Skill\\Damage_Mark.nif", 1, 0, false, 1.0f, 0.0f);
    pMarks->AddKeyedEffect("system\\Raid_Skill\\Damage_Mark.nif", 2, 0, false, 1.0f, 0.0f);

    m_kSeam.kCalls.clear();
    kFlags.Set(0);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "Monster battle end", "Monster base ani" }));
    EXPECT_EQ(pMarks->GetKeyedEffectCount(), 2);

    // The fixture runs in mode 1, where the marks survived. The stored word is 0 again, so the
    // same on and off sequence is repeated, with only the mode different.
    g_nPlayMode = 3;
    kFlags.Set(0x80000000);
    kFlags.Set(0);
    EXPECT_EQ(pMarks->GetKeyedEffectCount(), 0);
}

TEST_F(StateFlagsTest, ShopBitsOfOtherOwnersAreSkipped)
{
    cStateFlags kFlags;
    kFlags.SetOwner(&m_kPartner);
    // Costume and away are skipped for a partner as well as the shop bit: the word has changed, so
    // only the closing base animation is logged.
    kFlags.Set(kShop | cStateFlags::COSTUME | cStateFlags::AWAY);
    EXPECT_EQ(m_kSeam.kCalls, (std::vector<std::string>{ "Partner base ani" }));
}

// --- the shop signs, with a real balloon manager ---

class ShopSignTest : public test::FontTest
{
protected:
    void SetUp() override
    {
        // The balloon manager comes last because it works on top of the font, the string pools and
        // the parser; TearDown takes them down in the reverse order.
        test::FontTest::SetUp();
        cString::CreateElementPools();
        cStringParser::Create();
        m_kHost.pSecondFont = s_pFirstFont; // the balloons' font
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
        // The balloon manager sees the fake world view, not the FakeCharacters, so each character
        // needs an object there under the same id, marked as loaded and rendered.
        for (auto [nID, nClass, szName] : { std::tuple{ TamerID(), 14, L"Tamer" }, std::tuple{ PartnerID(), 12, L"Partner" } }) {
            UI::sWORLD_OBJECT& kObject = m_kWorld.Object(UI::OBJECT_CHARACTER, nID);
            kObject.nClassID = nClass;
            kObject.strName = szName;
            kObject.fHeight = 100.0f;
            kObject.bLoaded = kObject.bRender = true;
        }
        m_kSeam.Place(2, m_kTamer);
        m_kSeam.Place(1, m_kPartner);
        m_kSeam.Pair(m_kTamer, m_kPartner);
        m_kFlags.SetOwner(&m_kTamer);
        CreateTalkBalloon();
    }
    void TearDown() override
    {
        DestroyTalkBalloon();
        g_nPlayMode = m_nSavedPlayMode;
        cStringParser::Destroy();
        cString::DestroyElementPools();
        test::FontTest::TearDown();
    }

    uint32_t TamerID() { return static_cast<uint32_t>(m_kTamer.GetID()); }
    uint32_t PartnerID() { return static_cast<uint32_t>(m_kPartner.GetID()); }
    // The tamer's sign: type, or -1 without one.
    int SignType()
    {
        // Matches on the target id, so a balloon over the partner wouldn't be taken for the
        // tamer's sign.
        for (const sBALLOON* pBalloon : g_pTalkBalloon->GetBalloons())
            if (pBalloon->nTargetID == TamerID())
                return pBalloon->nType;
        return -1;
    }
    // Gives the first balloon, whoever it belongs to, so null means that there is no balloon at
    // all. The manager owns it, and a later Set may remove it, so the tests ask again instead of
    // keeping the pointer.
    const sBALLOON* Sign() const { return g_pTalkBalloon->GetBalloons().empty() ? nullptr : g_pTalkBalloon->GetBalloons().front(); }
    // The tamer counts as held only with both locks, 0 and 1, on; for the partner the tests look
    // at lock 0 together with the render switch.
    bool TamerLocked() const { return m_kTamer.IsControlLocked(0) && m_kTamer.IsControlLocked(1); }
    bool PartnerHidden() const { return m_kPartner.m_bEnableRender == 0 && m_kPartner.IsControlLocked(0); }

    test::FakeWorldView m_kWorld;
    test::FakeCharacters m_kSeam;
    FakeCharacter m_kTamer{ kTamerRTTI, 2, 5, L"Tamer", m_kSeam.kCalls };
    FakeCharacter m_kPartner{ kPartnerRTTI, 1, 6, L"Partner", m_kSeam.kCalls };
    cStateFlags m_kFlags;
    int32_t m_nSavedPlayMode = 1;
};

TEST_F(ShopSignTest, PreparingShowsAPermanentSignOverTheHeldTamerAndHidesThePartner)
{
    m_kFlags.Set(kPrepare);

    ASSERT_NE(Sign(), nullptr);
    EXPECT_EQ(Sign()->nType, 4);
    EXPECT_EQ(Sign()->nKind, 3);
    EXPECT_EQ(Sign()->fLife, sBALLOON::kNoExpiry);
    // INT_MAX stands for text that was not found, so any other result means the sign carries it.
    EXPECT_NE(Sign()->kLines.FindText(L"Preparing shop"), INT_MAX) << "the dictionary's text";
    EXPECT_TRUE(TamerLocked());
    EXPECT_TRUE(PartnerHidden());

    // Clearing the bit has to undo each part: the sign, the tamer's lock, the partner's rendering
    // and its lock.
    m_kFlags.Set(0);
    EXPECT_EQ(Sign(), nullptr);
    EXPECT_FALSE(m_kTamer.IsControlLocked(0));
    EXPECT_EQ(m_kPartner.m_bEnableRender, 1);
    EXPECT_FALSE(m_kPartner.IsControlLocked(0));
}

TEST_F(ShopSignTest, OpeningSeatsTheTamerUnderAShopSign)
{
    m_kFlags.Set(kShop);

    EXPECT_EQ(SignType(), 3);
    EXPECT_TRUE(TamerLocked());
    EXPECT_TRUE(PartnerHidden());
    // Only the first entry is compared: the seating animation must come before anything else that
    // this word logs.
    EXPECT_EQ(m_kSeam.kCalls.front(), "Tamer play 901108");
}

TEST_F(ShopSignTest, ClosingTheShopWhilePreparingAgainSwapsTheSignAndKeepsBothHeld)
{
    m_kFlags.Set(kShop);
    // Set takes the whole word, so this one call turns the shop bit off and the preparing bit on.
    // The type must go from 3 to 4 with one balloon left, which shows that the old sign was
    // replaced and not stacked, and the switch-off must not leave the pair released.
    m_kFlags.Set(kPrepare);

    EXPECT_EQ(SignType(), 4);
    EXPECT_EQ(g_pTalkBalloon->GetBalloons().size(), 1u);
    EXPECT_TRUE(TamerLocked());
    EXPECT_TRUE(PartnerHidden());
}

TEST_F(ShopSignTest, BothShopBitsGoingOffRunOnePreparingSwitchOffAndReleaseThePartner)
{
    // Both bits are set together so that the next word clears both at once; the log is emptied in
    // between to hold only the switch-off.
    m_kFlags.Set(kShop | kPrepare);
    m_kSeam.kCalls.clear();

    m_kFlags.Set(0);

    EXPECT_EQ(Sign(), nullptr);
    EXPECT_EQ(m_kSeam.kCalls,
              (std::vector<std::string>{ "Tamer base ani", "Partner base ani", "Tamer base ani" }))
        << "one unlock of the tamer, one release of the partner, then the final base animation";
    EXPECT_EQ(m_kPartner.m_bEnableRender, 1);
}

} // namespace
