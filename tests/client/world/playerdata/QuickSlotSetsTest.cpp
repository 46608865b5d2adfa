// The quick-slot sets of the player's characters: the records their holders bind or make with default
// contents, the item counts every bar shows, the re-check of a set's skills and the use of an entry.
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/playerdata/cQuickSlotHolder.h"
#include "client/world/skills/cSkillList.h"

#include "CharacterFakes.h"
#include "PlayerDataTestSupport.h"
#include "TamerTestSupport.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace world_test;

namespace {

// The player's own tamer and partner classes.
const CsC_ClassRTTI kTamerUserRTTI = { 13, &kTamerRTTI };
const CsC_ClassRTTI kPartnerUserRTTI = { 11, &kPartnerRTTI };

// The numbers in the comments are the third argument of Skill(). Range kind 4 marks a skill as
// passive, and a passive skill gets no place among the defaults.
constexpr int32_t kActive = 4001;   // range kind 2
constexpr int32_t kPassive = 4002;  // range kind 4
constexpr int32_t kHighLevel = 4003; // needs level 30

constexpr uint32_t kPotion = 800; // class 51
constexpr uint32_t kScroll = 801; // class 67: waits while a skill request waits
// Stored in the id part of an entry together with kind 0. A word may carry count bits above it, as
// the evolving partner's page shows.
constexpr uint32_t kEmpty = sQUICKSLOT::kEmptyID;

std::vector<CsSkillMng::sINFO> Skills()
{
    CsSkillMng::sINFO kHigh = Skill(kHighLevel, 0.0f, 2);
    // The character level that the re-check of a set compares with; 29 is too low and 30 is
    // enough.
    kHigh.nUseRequire1 = 30;
    return { Skill(kActive, 0.0f, 2), Skill(kPassive, 0.0f, 4), kHigh };
}

// A snapshot of the whole record, so a test can show that nothing changed anywhere without naming
// each field.
std::vector<uint8_t> Bytes(const cResist::sCHAR_QUICKSLOT& kRecord)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&kRecord);
    return std::vector<uint8_t>(p, p + sizeof(kRecord));
}

// Copied with memcpy, because a byte offset carries no promise of alignment. The four bytes from
// nOffset must lie inside kBytes; nothing here checks that.
uint32_t WordAt(const std::vector<uint8_t>& kBytes, size_t nOffset)
{
    uint32_t n = 0;
    std::memcpy(&n, kBytes.data() + nOffset, sizeof(n));
    return n;
}

class QuickSlotSetsTest : public testing::Test
{
protected:
    // Sets up both characters with their skill lists and makes m_kData the global data manager,
    // which code reached from the quick slots may ask for.
    QuickSlotSetsTest()
    {
        m_kSeam.pTamer = &m_kTamer;
        m_kSeam.pPartner = &m_kPartner; // beside the tamer: an evolution request may wait
        m_kSeam.kSkillList[&m_kTamer] = &m_kTamerSkills;
        m_kSeam.kSkillList[&m_kPartner] = &m_kPartnerSkills;
        m_kHooks.bInventoryShown = true;
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kInven.SetOpenSlotCount(21);
    }
    // The body runs before m_kData is destroyed, so the global does not point at a dead object.
    ~QuickSlotSetsTest() override { g_pDataMng = m_pSaved; }

    // On an empty list the position in kCodes becomes the skill index that an entry stores. A
    // repeated code takes a further index, so four times kActive gives indices 0 to 3.
    void GiveSkills(cSkillList& kList, const std::vector<int32_t>& kCodes)
    {
        for (const int32_t nCode : kCodes)
            kList.AddSkill(nCode, 0);
    }
    // Dereferences at once, so n must be a valid holder number; the test of invalid numbers asks
    // m_kData itself.
    cQuickSlotHolder& Holder(int32_t n) { return *m_kData.GetQuickSlotHolder(n); }
    // Turns a page into plain pairs of kind and id, so that all its entries are compared, and
    // printed on failure, in one step.
    static std::vector<std::pair<uint32_t, uint32_t>> Entries(const sQUICKSLOT& kPage)
    {
        std::vector<std::pair<uint32_t, uint32_t>> kEntries;
        for (const sQUICKSLOT::sENTRY& kEntry : kPage.aSlot)
            kEntries.emplace_back(kEntry.nKind, kEntry.nID);
        return kEntries;
    }

    // Comes before the characters, which are built with a reference to its call log.
    test::FakeCharacters m_kSeam;
    test::FakeWorldHost m_kHooks;
    test::FixedServerClock m_kClock{ 0 };
    test::FakeMessageBoxes m_kMessages;
    GameTables m_kTables{ Skills(), {}, {} };
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{
        { tamer_test::ItemRecord(kPotion, 99, 5101), tamer_test::ItemRecord(kScroll, 99, 6701) } } };
    FakeCharacter m_kTamer{ kTamerUserRTTI, 2, 5, L"Tamer", m_kSeam.kCalls };
    FakeCharacter m_kPartner{ kPartnerUserRTTI, 1, 6, L"Partner", m_kSeam.kCalls };
    cSkillList m_kTamerSkills;
    cSkillList m_kPartnerSkills;
    cResist m_kResist;
    CDataMng m_kData;
    // A reference into m_kData, so it must be declared after that member.
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
};

TEST_F(QuickSlotSetsTest, ATamerWithFourSkillsGetsThemThenTwoEmptyEntriesAndTheTwoDefaultItems)
{
    GiveSkills(m_kTamerSkills, { kActive, kActive, kActive, kActive });
    Holder(CDataMng::kTamerHolder).Assign(&m_kTamer);

    cResist::sCHAR_QUICKSLOT* pRecord = Holder(CDataMng::kTamerHolder).GetRecord();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(m_kResist.GetQuickSlots(L"Tamer"), pRecord) << "kept under the tamer's name";
    // The kinds are written as numbers: 0 is empty, 1 an item, 2 a skill. The first three skills
    // are placed in the order 2, 1, 0, and only the fourth matches its own position.
    const std::vector<std::pair<uint32_t, uint32_t>> kExpected = {
        { 2, 2 }, { 2, 1 }, { 2, 0 }, { 2, 3 }, { 0, kEmpty }, { 0, kEmpty }, { 1, 21001 }, { 1, 21501 }
    };
    EXPECT_EQ(Entries(pRecord->aPage[0]), kExpected);
    EXPECT_EQ(pRecord->aPage[0].bInUse, 1);
    // Only the bound page is set up. The other pages wait until something binds them.
    EXPECT_EQ(pRecord->aPage[1].bInUse, 0);
    EXPECT_EQ(Holder(CDataMng::kTamerHolder).GetCurrentPage(), &pRecord->aPage[0]);
}

TEST_F(QuickSlotSetsTest, TheTamersFifthAndSixthSkillsFollowUnlessPassive)
{
    // Index 4 is the passive skill and index 5 an active one. The passive one leaves no gap: the
    // sixth skill moves up into entry 4, and entry 5 stays empty.
    GiveSkills(m_kTamerSkills, { kActive, kActive, kActive, kActive, kPassive, kActive });
    Holder(CDataMng::kTamerHolder).Assign(&m_kTamer);

    const sQUICKSLOT& kPage = Holder(CDataMng::kTamerHolder).GetRecord()->aPage[0];
    EXPECT_EQ(kPage.aSlot[4].nKind, QuickSlot::KIND_SKILL);
    EXPECT_EQ(kPage.aSlot[4].nID, 5u);
    EXPECT_EQ(kPage.aSlot[5].nKind, QuickSlot::KIND_EMPTY);
}

TEST_F(QuickSlotSetsTest, ATamerRecordKeptBeforeIsUsedUnchanged)
{
    auto pKept = std::make_unique<cResist::sCHAR_QUICKSLOT>();
    cResist::SetQuickSlotDefaults(*pKept);
    // The bag holds no potion, yet the entry has to survive. Binding a kept record neither counts
    // items nor writes defaults.
    pKept->aPage[0].aSlot[0] = { QuickSlot::KIND_ITEM, kPotion };
    // Gives the record away, so pKept is empty from here on; the returned pointer is the one to
    // compare with.
    cResist::sCHAR_QUICKSLOT* pRecord = m_kResist.SetQuickSlots(L"Tamer", std::move(pKept));
    const std::vector<uint8_t> kBefore = Bytes(*pRecord);

    Holder(CDataMng::kTamerHolder).Assign(&m_kTamer);

    EXPECT_EQ(Holder(CDataMng::kTamerHolder).GetRecord(), pRecord);
    EXPECT_EQ(Bytes(*pRecord), kBefore);
}

TEST_F(QuickSlotSetsTest, APartnerEvolvingIntoAPageNotSetUpGetsDefaultsThereAndNothingElseChanges)
{
    auto pKept = std::make_unique<cResist::sCHAR_QUICKSLOT>();
    cResist::SetQuickSlotDefaults(*pKept);
    // A page already set up with contents of its own, to show that filling page 5 leaves it as it
    // was.
    pKept->aPage[2].bInUse = 1;
    pKept->aPage[2].aSlot[0] = { QuickSlot::KIND_SKILL, 3 };
    // The default skill index replaces the low part of the word and keeps these high bits, so the
    // entry ends as 0x00060000 | 1. An empty default below would have hidden this.
    pKept->aPage[5].aSlot[1].nID = 0x00060000u | kEmpty; // count bits left from an earlier entry
    cResist::sCHAR_QUICKSLOT* pRecord = m_kResist.SetQuickSlots(L"Partner", std::move(pKept));
    const std::vector<uint8_t> kBefore = Bytes(*pRecord);
    GiveSkills(m_kPartnerSkills, { kActive, kActive, kActive, kActive });
    // The evolution slot picks the page: 5 binds aPage[5].
    m_kSeam.kEvolutionSlot.kOther = 5;

    Holder(1).Assign(&m_kPartner);

    ASSERT_EQ(Holder(1).GetRecord(), pRecord);
    const std::vector<uint8_t> kAfter = Bytes(*pRecord);
    // The record is an 8-byte head followed by pages of 68 bytes: eight entries of 8 bytes, then 4
    // bytes that begin with the set-up byte. Page 5 covers bytes 348 to 415, and its set-up byte
    // is 348 + 64 = 412.
    const size_t nPageStart = 8 + 68 * 5;
    // Every byte outside page 5 must be as before. ASSERT ends the test at the first difference,
    // so a shifted layout does not print hundreds of failures.
    for (size_t i = 0; i < kBefore.size(); ++i) {
        if (i < nPageStart || i >= nPageStart + 68) {
            ASSERT_EQ(kAfter[i], kBefore[i]) << "byte " << i;
        }
    }
    // A partner's skills are placed in plain order 0 to 3, unlike the tamer's, and its two default
    // items differ as well.
    const std::vector<std::pair<uint32_t, uint32_t>> kExpected = {
        { 2, 0 }, { 2, 0x00060000u | 1u }, { 2, 2 }, { 2, 3 }, { 0, kEmpty }, { 0, kEmpty }, { 1, 21108 }, { 1, 21608 }
    };
    EXPECT_EQ(Entries(pRecord->aPage[5]), kExpected);
    EXPECT_EQ(kAfter[72 + 68 * 5], 1) << "the page's set-up byte";
    EXPECT_EQ(Holder(1).GetCurrentPage(), &pRecord->aPage[5]);

    // Set up now: a second binding changes nothing.
    Holder(1).Assign(&m_kPartner);
    // The set-up byte is what holds the defaults back the second time.
    EXPECT_EQ(Bytes(*pRecord), kAfter);
}

TEST_F(QuickSlotSetsTest, APartnerWithoutARecordGetsANewOneKeptUnderItsName)
{
    GiveSkills(m_kPartnerSkills, { kActive, kActive });
    // 16 is the last page an evolution can use; the page after it belongs to the extra bar.
    m_kSeam.kEvolutionSlot.kOther = 16;

    Holder(2).Assign(&m_kPartner);

    cResist::sCHAR_QUICKSLOT* pRecord = m_kResist.GetQuickSlots(L"Partner");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(Holder(2).GetRecord(), pRecord);
    EXPECT_EQ(pRecord->aPage[16].bInUse, 1);
    // The record is new, so the word is the bare index 1 with no count bits above it.
    EXPECT_EQ(pRecord->aPage[16].aSlot[1].nID, 1u);
    EXPECT_EQ(pRecord->aPage[16].aSlot[2].nKind, QuickSlot::KIND_EMPTY);
}

TEST_F(QuickSlotSetsTest, AnEvolutionSlotOutsideTheSeventeenPagesBindsNoPage)
{
    // 17 does exist as a page but is not one for evolutions, so the upper bound is as important as
    // the lower one. No record is made for the name either.
    for (const int32_t nSlot : { 17, -1 }) {
        m_kSeam.kEvolutionSlot.kOther = nSlot;
        Holder(1).Assign(&m_kPartner);
        EXPECT_EQ(Holder(1).GetCurrentPage(), nullptr) << nSlot;
        EXPECT_EQ(m_kResist.GetQuickSlots(L"Partner"), nullptr) << "no defaults were written";
    }
}

TEST_F(QuickSlotSetsTest, TheExtraBarIsKeptUnderTheTamersNameWithSuffixAAndHandedToTheWindow)
{
    // No character is passed: the name comes from the player's tamer, with "_A" added to keep this
    // record apart from the tamer's own.
    Holder(CDataMng::kExtraHolder).Assign(nullptr);

    cResist::sCHAR_QUICKSLOT* pRecord = m_kResist.GetQuickSlots(L"Tamer_A");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(Holder(CDataMng::kExtraHolder).GetRecord(), pRecord);
    EXPECT_EQ(m_kHooks.kExtraBars, std::vector<cResist::sCHAR_QUICKSLOT*>{ pRecord });
    const std::vector<uint8_t> kBytes = Bytes(*pRecord);
    for (size_t i = 0; i < 8; ++i) {
        // Page 17 starts at 8 + 68 × 17 = 1164. The kind of entry i lies at 1164 + 8i and its id 4
        // bytes later; the set-up byte follows the eight entries at 1228.
        EXPECT_EQ(WordAt(kBytes, 8 + 68 * 17 + 8 * i), 0u) << "entry " << i;
        EXPECT_EQ(WordAt(kBytes, 12 + 68 * 17 + 8 * i), kEmpty) << "entry " << i;
    }
    EXPECT_EQ(kBytes[72 + 68 * 17], 1);
    EXPECT_EQ(Holder(CDataMng::kExtraHolder).GetCurrentPage(), &pRecord->aPage[17]);
}

TEST_F(QuickSlotSetsTest, AnotherKindOfObjectOrNoTamerBindsNothing)
{
    // A monster is neither a tamer nor a partner, so the holder takes no record for it.
    FakeCharacter kMonster{ kMonsterRTTI, 4, 7, L"Monster", m_kSeam.kCalls };
    Holder(0).Assign(&kMonster);
    EXPECT_EQ(Holder(0).GetRecord(), nullptr);
    m_kSeam.pTamer = nullptr;
    Holder(CDataMng::kExtraHolder).Assign(nullptr);
    EXPECT_EQ(Holder(CDataMng::kExtraHolder).GetRecord(), nullptr) << "no tamer to name the extra bar";
    EXPECT_EQ(m_kData.GetQuickSlotHolder(6), nullptr);
    EXPECT_EQ(m_kData.GetQuickSlotHolder(-1), nullptr);
}

TEST_F(QuickSlotSetsTest, AnItemCountIsTheBagsUnitsPlusTheEquippedOnes)
{
    Holder(CDataMng::kTamerHolder).Assign(&m_kTamer);
    sQUICKSLOT& kPage = *Holder(CDataMng::kTamerHolder).GetCurrentPage();
    // PackType puts the item type and the count into one word. The entry starts with a count of 1,
    // so a refresh that did nothing would be noticed.
    kPage.aSlot[0] = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 1) };
    m_kInven.SetSlot(3, tamer_test::ItemStack(kPotion, 5));
    *m_kData.GetEquip().GetSlot(2) = tamer_test::ItemStack(kPotion, 2);

    m_kData.RefreshQuickSlotCounts();
    // 5 in the bag and 2 worn make 7.
    EXPECT_EQ(kPage.aSlot[0].nID, cItemData::PackType(kPotion, 7));

    // Gone from the bag but still worn: the entry stays with what is worn.
    m_kInven.SetSlot(3, cItemData{});
    m_kData.RefreshQuickSlotCounts();
    EXPECT_EQ(kPage.aSlot[0].nKind, QuickSlot::KIND_ITEM);
    EXPECT_EQ(kPage.aSlot[0].nID, cItemData::PackType(kPotion, 2));
}

TEST_F(QuickSlotSetsTest, TheLastPotionUsedLeavesEveryBarAtTheNextRefresh)
{
    m_kSeam.kEvolutionSlot.kOther = 4;
    Holder(CDataMng::kTamerHolder).Assign(&m_kTamer);
    Holder(1).Assign(&m_kPartner);
    Holder(CDataMng::kExtraHolder).Assign(nullptr);
    // The entries cover each place a refresh has to reach: the tamer's and the partner's current
    // page, the centre bar, the extra bar's own page, and a page of the extra record that is not
    // the current one.
    std::vector<sQUICKSLOT::sENTRY*> kEntries = { &Holder(CDataMng::kTamerHolder).GetCurrentPage()->aSlot[5],
                                                  &Holder(1).GetCurrentPage()->aSlot[5],
                                                  &m_kResist.m_CenterBar.aSlot[11],
                                                  &Holder(CDataMng::kExtraHolder).GetCurrentPage()->aSlot[0],
                                                  &Holder(CDataMng::kExtraHolder).GetRecord()->aPage[2].aSlot[3] };
    // A count of 9 is wrong on purpose, so the 1 expected after the refresh can only come from
    // counting the bag.
    for (sQUICKSLOT::sENTRY* pEntry : kEntries)
        *pEntry = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 9) };
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 1));
    m_kData.RefreshQuickSlotCounts();
    for (const sQUICKSLOT::sENTRY* pEntry : kEntries)
        EXPECT_EQ(pEntry->nID, cItemData::PackType(kPotion, 1));

    // No refresh is called afterwards: the removal itself has to bring the bars up to date. With 0
    // left in the bag and none worn, the entries become empty instead of showing a count of 0.
    m_kInven.RemoveItem(kPotion, 1, false);

    for (const sQUICKSLOT::sENTRY* pEntry : kEntries) {
        EXPECT_EQ(pEntry->nKind, QuickSlot::KIND_EMPTY);
        EXPECT_EQ(pEntry->nID, kEmpty);
    }
}

TEST_F(QuickSlotSetsTest, ARecheckDropsSkillsPastTheCountAndThoseAboveTheCharactersLevel)
{
    GiveSkills(m_kTamerSkills, { kActive, kHighLevel });
    m_kTamer.GetBaseStat()->m_nLevel = 29;
    sQUICKSLOT kPage{};
    kPage.aSlot[0] = { QuickSlot::KIND_SKILL, 0 };
    kPage.aSlot[1] = { QuickSlot::KIND_SKILL, 1 };
    kPage.aSlot[2] = { QuickSlot::KIND_SKILL, 2 };
    kPage.aSlot[3] = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 4) };

    // The 2 is the skill count, so index 2 is already out of range. The level is checked for the
    // skills that remain, and item entries are counted anew in the same pass.
    QuickSlot::RefreshQuickSlotSet(&m_kTamer, kPage, 2);

    EXPECT_EQ(kPage.aSlot[0].nKind, QuickSlot::KIND_SKILL);
    EXPECT_EQ(kPage.aSlot[1].nKind, QuickSlot::KIND_EMPTY) << "level 30 needed";
    EXPECT_EQ(kPage.aSlot[2].nKind, QuickSlot::KIND_EMPTY) << "not below the skill count";
    EXPECT_EQ(kPage.aSlot[3].nKind, QuickSlot::KIND_EMPTY) << "no potion left";

    // At the required level the skill stays; without a character the player's tamer is asked.
    m_kTamer.GetBaseStat()->m_nLevel = 30;
    // The re-check emptied this entry before, so it is put back to be judged again at level 30.
    kPage.aSlot[1] = { QuickSlot::KIND_SKILL, 1 };
    QuickSlot::RefreshQuickSlotSet(nullptr, kPage, 2);
    EXPECT_EQ(kPage.aSlot[1].nKind, QuickSlot::KIND_SKILL);
}

TEST_F(QuickSlotSetsTest, AScrollWaitsWhileASkillRequestWaitsAndAnEntryOutsideTheEightAnswersZero)
{
    sQUICKSLOT kPage{};
    kPage.aSlot[0] = { QuickSlot::KIND_ITEM, cItemData::PackType(kScroll, 1) };
    kPage.aSlot[1] = { QuickSlot::KIND_ITEM, cItemData::PackType(kPotion, 1) };
    m_kInven.SetSlot(0, tamer_test::ItemStack(kScroll, 1));
    m_kInven.SetSlot(1, tamer_test::ItemStack(kPotion, 1));

    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 0), 1) << "the slot's use is asked for";
    // The item use went through to the learning question, so the 1 says the use was passed on, not
    // that the scroll is used up.
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30680 }) << "no skill request waits: the scroll asks to be learned";

    // A waiting evolution counts as a pending skill request. That holds back skill scrolls of
    // class 67 and not items of other classes.
    m_kData.GetServerSync().AddWait(cData_ServerSync::EVOLUTION, 0);
    ASSERT_TRUE(m_kData.GetServerSync().IsSkillPending());
    m_kMessages.kPrinted.clear();
    // Refused before the item use is reached: the answer is 0, and the waiting message takes the
    // place of the question.
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 0), 0);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ QuickSlot::kMsgWaiting });
    m_kMessages.kPrinted.clear();
    QuickSlot::UseQuickSlot(&m_kTamer, kPage, 1);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "a potion does not wait";

    // The page has entries 0 to 7, so 8 is the first index past the end; both bounds are checked
    // before the entry is read.
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 8), 0);
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, -1), 0);
}

TEST_F(QuickSlotSetsTest, ASkillEntryIsUsedThroughItsOwnersSkillList)
{
    // Building the list may put entries of its own in front, so the skill added next is addressed
    // as the last one, GetCount() - 1, and not as index 0.
    m_kTamerSkills.BuildTamerList(&m_kTamer, nullptr, 0);
    GiveSkills(m_kTamerSkills, { kActive });
    sQUICKSLOT kPage{};
    kPage.aSlot[0] = { QuickSlot::KIND_SKILL, static_cast<uint32_t>(m_kTamerSkills.GetCount() - 1) };
    m_kData.GetServerSync().AddWait(cData_ServerSync::EVOLUTION, 0);
    ASSERT_TRUE(m_kData.GetServerSync().IsSkillPending());

    // The answer is 1 although the skill was refused: it says that the entry was handed to the
    // list. The refusal shows in message 30015, which comes from the list, where a scroll would
    // have been stopped earlier with kMsgWaiting.
    EXPECT_EQ(QuickSlot::UseQuickSlot(&m_kTamer, kPage, 0), 1);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{ 30015 }) << "the tamer's own list refused: a request waits";

    m_kMessages.kPrinted.clear();
    EXPECT_EQ(QuickSlot::UseQuickSlot(nullptr, kPage, 0), 0) << "no owner, no list";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

} // namespace
