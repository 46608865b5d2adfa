// The encyclopedia model: entries, groups and name ranks built from tables written by the table writer,
// the grade rules, and the game events fired on the bus (the progress reports, the deck switch, the
// queries of the deck's effects, the reset).
#include "EncyclopediaTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/windows/character/EncyclopediaContents.h"

#include "support/windows/WindowsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace test {
namespace {

// Keeps the notification numbers in the order they arrive and ignores the stream. Tests can then
// check how many notifications an event caused, and that some events cause none.
class NotifyRecorder : public IUIContentObserver<EncyclopediaContents>
{
public:
    void Notify(const int& nNotifyID, ContentsStream&) override { kIDs.push_back(nNotifyID); }
    std::vector<int> kIDs;
};

// Runs the model against written tables and a live event bus. Members are destroyed in reverse
// order, so the content goes before the tables it was built from, and the event recorder goes
// last.
class EncyclopediaContentsTest : public testing::Test
{
protected:
    // The content over the given tables; one deck event builds its entries and decks.
    void Make(const std::vector<BookFamily>& kFamilies, const std::vector<BookDeck>& kDecks = {},
              const std::vector<int32_t>& kExceptions = {}, const std::vector<int32_t>& kNoModel = {})
    {
        // Both resets must come before the new tables are made. The tables save the current global
        // pointers when constructed and put them back when destroyed. If the old set were still
        // alive, the new set would save pointers into it, and the old set's destructor would then
        // put the earlier globals back over the new ones.
        m_pContents.reset();
        m_pTables.reset();
        // A test may call Make twice, so numbers recorded for the previous content are dropped
        // here.
        m_kObserver.kIDs.clear();
        m_pTables = std::make_unique<EncyclopediaTables>(kFamilies, kDecks, kExceptions, kNoModel);
        m_pContents = std::make_unique<EncyclopediaContents>();
        m_pContents->AddObserver(EncyclopediaContents::NOTIFY_BOOK_CHANGED, &m_kObserver);
        m_pContents->AddObserver(EncyclopediaContents::NOTIFY_DECK_CHANGED, &m_kObserver);
    }
    // Number 0 belongs to no deck in these tests. The event is fired only because the first deck
    // event makes the model build its entries, groups and decks, while no deck is put in use.
    void Build()
    {
        int32_t nDeck = 0;
        Fire(EncyclopediaContents::EVENT_TOOLTIP_DECK, &nDeck);
    }
    // The payload is an untyped pointer, so each caller must pass exactly the layout the event
    // expects. The asking events write their answer back into the same memory.
    static void Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }
    // The function returns a reference, which rules out a fatal assertion. A missing family is
    // therefore recorded as a failure and an empty static entry is returned, so the test goes on
    // without dereferencing null. The reference into the model is good only until the next Make.
    const sBOOK_INFO& Entry(int32_t nFamily) const
    {
        const sBOOK_INFO* pEntry = m_pContents->FindBookInfo(nFamily);
        EXPECT_NE(pEntry, nullptr);
        static const sBOOK_INFO kNone;
        return pEntry != nullptr ? *pEntry : kNone;
    }
    GameEventRecorder m_kEvents;  // the bus, and the system lines it carries
    std::unique_ptr<EncyclopediaTables> m_pTables;
    std::unique_ptr<EncyclopediaContents> m_pContents;
    NotifyRecorder m_kObserver;
};

// Icons are placed by counting the slots that exist, not by slot number. They are 52 apart, five
// to a row, starting at left 10, top 9, and each is 32 wide and high. Slot 3 of the first family
// is its third existing slot, so its left edge is 10 + 2 * 52 = 114.
TEST_F(EncyclopediaContentsTest, EntriesPlaceTheExistingSlotsIconsInOrder)
{
    // The last list names creatures without a model. 20103 is the form in slot 3 of family 201,
    // which makes that slot fall back to the block icon.
    Make({{201, L"Agu", {0, 1, 3}}, {301, L"Gabu", {1, 2, 3, 4, 5, 6, 7}, {2}}}, {}, {}, {20103});
    EXPECT_EQ(m_pContents->FindBookInfo(201), nullptr) << "nothing before the first deck event";
    Build();
    const sBOOK_INFO& kAgu = Entry(201);
    EXPECT_EQ(kAgu.nFamilyID, 201);
    EXPECT_EQ(kAgu.nSlotCount, 3);
    const std::vector<std::pair<int, std::pair<int, int>>> kIcons = {{0, {10, 9}}, {1, {62, 9}}, {3, {114, 9}}};
    for (const auto& [nSlot, kPos] : kIcons) {
        const sBOOK_SLOT& kSlot = kAgu.aSlot[static_cast<size_t>(nSlot)];
        EXPECT_EQ(kSlot.nCreatureID, FormOf(201, nSlot)) << "slot " << nSlot;
        EXPECT_EQ(kSlot.nState, sBOOK_SLOT::STATE_CLOSED) << "slot " << nSlot;
        EXPECT_EQ(kSlot.nIconLeft, kPos.first) << "slot " << nSlot;
        EXPECT_EQ(kSlot.nIconTop, kPos.second) << "slot " << nSlot;
        EXPECT_EQ(kSlot.nIconRight, kPos.first + 32) << "slot " << nSlot;
        EXPECT_EQ(kSlot.nIconBottom, kPos.second + 32) << "slot " << nSlot;
    }
    // A slot number the tree skips keeps creature -1 and STATE_NONE, which tells it apart from a
    // slot that exists but is still closed.
    EXPECT_EQ(kAgu.aSlot[2].nCreatureID, -1);
    EXPECT_EQ(kAgu.aSlot[2].nState, sBOOK_SLOT::STATE_NONE);
    EXPECT_EQ(kAgu.aSlot[1].strIcon, "Data\\Pelko\\201_evo.tga") << "the model file without its extension";
    EXPECT_EQ(kAgu.aSlot[3].strIcon, "Inventory\\Block.tga") << "a creature whose model is not in the table";
    EXPECT_EQ(kAgu.strName, L"Agu");

    // Slot 2 of the larger tree is disabled: the sixth existing slot is number 7.
    const sBOOK_INFO& kGabu = Entry(301);
    EXPECT_EQ(kGabu.nSlotCount, 6);
    EXPECT_EQ(kGabu.aSlot[2].nState, sBOOK_SLOT::STATE_NONE) << "an enabled word of 0 is no slot";
    // Slots 1, 3, 4, 5, 6 and 7 exist here. Slot 6 is the fifth of them, at 10 + 4 * 52 = 218, the
    // last place in the first row. Slot 7 is the sixth and wraps to left 10 in the second row, 57
    // lower at 66.
    EXPECT_EQ(kGabu.aSlot[6].nIconLeft, 218);
    EXPECT_EQ(kGabu.aSlot[7].nIconLeft, 10);
    EXPECT_EQ(kGabu.aSlot[7].nIconTop, 66);
    // The model answers 0 before its first deck event. Building replaces that with kNoDeck, and
    // the tooltip deck does not become the deck in use.
    EXPECT_EQ(m_pContents->GetUseDeck(), EncyclopediaContents::kNoDeck);
}

// A group is stored under the first letter after its range, so key D carries the label A~C. Cora
// sorts below D and gets group 0, while Dax reaches the next group, 1. A prefix ending in a colon
// is skipped, which puts "Rookie: Dax" with Dax. An empty name gets group 0, and the Hangul name
// sorts past the Latin letters into the last group, 8.
TEST_F(EncyclopediaContentsTest, TheDisplayNamesFirstCharacterChoosesTheGroup)
{
    const std::vector<std::pair<std::wstring, int>> kCases = {
        {L"Dax", 1}, {L"Cora", 0}, {L"\xAC00\xB8E8", 8}, {L"Rookie: Dax", 1}, {L": Dax", 0}, {L"Yuki", 8}, {L"Vee", 7},
        {L"Zed", 8}, {L"", 0}};
    std::vector<BookFamily> kFamilies;
    // Case i becomes family 100 + i, so the family id leads straight back to the case. Family 103,
    // checked at the end, is "Rookie: Dax".
    for (size_t i = 0; i < kCases.size(); ++i)
        kFamilies.push_back({static_cast<int32_t>(100 + i), kCases[i].first, {1}});
    Make(kFamilies);
    Build();
    ASSERT_EQ(m_pContents->m_mapGroup.size(), 9u);
    EXPECT_EQ(m_pContents->m_mapGroup.begin()->first, L"D");
    EXPECT_EQ(m_pContents->m_mapGroup.begin()->second, L"A~C") << "the first labels pass the dictionary";
    EXPECT_EQ(m_pContents->m_mapGroup.rbegin()->second, L"Y~Z") << "the last label is shown as it is";
    for (size_t i = 0; i < kCases.size(); ++i)
        EXPECT_EQ(Entry(static_cast<int32_t>(100 + i)).nGroup, kCases[i].second) << "name #" << i;
    EXPECT_EQ(Entry(103).strName, L"Rookie: Dax") << "the full name is kept";
}

// The ids run against the names on purpose. Family 1 is named B and must come last with rank 2,
// which ranking by id alone would get wrong. The two families named A are separated by id: 3
// before 5.
TEST_F(EncyclopediaContentsTest, NameRanksFollowTheNamesThenTheFamilyIds)
{
    Make({{1, L"B", {1}}, {3, L"A", {1}}, {5, L"A", {1}}});
    Build();
    EXPECT_EQ(Entry(1).nNameRank, 2u);
    EXPECT_EQ(Entry(3).nNameRank, 0u);
    EXPECT_EQ(Entry(5).nNameRank, 1u);
}

// All names are equal, so only the ids separate the families, and 300 is more than one byte can
// count. Three hundred different unsigned ranks with a largest of 299 can only be 0 to 299,
// without gaps or repeats.
TEST_F(EncyclopediaContentsTest, ThreeHundredFamiliesGetThreeHundredRanks)
{
    std::vector<BookFamily> kFamilies;
    for (int i = 0; i < 300; ++i)
        kFamilies.push_back({1000 + i, L"Same", {1}});
    Make(kFamilies);
    Build();
    std::set<uint32_t> kRanks;
    for (const auto& [nID, pEntry] : m_pContents->m_mapBook)
        kRanks.insert(pEntry->nNameRank);
    EXPECT_EQ(kRanks.size(), 300u);
    EXPECT_EQ(*kRanks.rbegin(), 299u);
}

// One high value is not enough, because the second largest decides: 12 gives grade 4, 10 gives 3,
// 7 gives 2, 4 gives 1 and 3 gives 0. With 11, 3, 3, 3 the second largest is 3, so the grade is 0.
// With 15, 0, 13, 0 it is 13, so the grade is 4. The arguments run AT, CT, BL, EV, unlike the
// event payloads, which run AT, BL, CT, EV.
TEST(EncyclopediaGrades, EnchantGradeFromTheSecondLargestValue)
{
    struct sCASE { int at, ct, bl, ev, grade; };
    const sCASE kCases[] = {{12, 12, 0, 0, 4}, {11, 3, 3, 3, 0}, {10, 7, 0, 0, 2}, {10, 10, 0, 0, 3},
                            {0, 4, 9, 0, 1}, {3, 3, 3, 3, 0}, {15, 0, 13, 0, 4}};
    for (const sCASE& k : kCases)
        EXPECT_EQ(EncyclopediaContents::GetEnchantGrade(k.at, k.ct, k.bl, k.ev), k.grade)
            << k.at << " " << k.ct << " " << k.bl << " " << k.ev;
}

// The cases sit on both sides of each limit. Grade 4 starts at 129, grade 3 at 126, grade 2 at 121
// and grade 1 at 116, and anything lower is 0. The argument is the size already divided by 100.
TEST(EncyclopediaGrades, SizeGradeThresholds)
{
    const std::pair<int, int> kCases[] = {{129, 4}, {128, 3}, {126, 3}, {125, 2}, {121, 2}, {120, 1},
                                          {116, 1}, {115, 0}, {0, 0}};
    for (const auto& [nSize, nGrade] : kCases)
        EXPECT_EQ(EncyclopediaContents::GetSizeGrade(nSize), nGrade) << nSize;
}

// The first argument is the rank asked for, 0 for the largest value and 1 for the second. The
// result is an index in the order AT, CT, BL, EV. For 3, 9, 9, 0 the tie gives index 1 at rank 0
// and index 2 at rank 1, so the two ranks never name the same stat, even when all four values are
// 0.
TEST(EncyclopediaGrades, TopStatIndexGivesTiesToTheLowerIndex)
{
    EXPECT_EQ(EncyclopediaContents::GetTopStatIndex(0, 3, 9, 9, 0), 1);
    EXPECT_EQ(EncyclopediaContents::GetTopStatIndex(1, 3, 9, 9, 0), 2);
    EXPECT_EQ(EncyclopediaContents::GetTopStatIndex(0, 0, 0, 0, 0), 0);
    EXPECT_EQ(EncyclopediaContents::GetTopStatIndex(1, 0, 0, 0, 0), 1);
    EXPECT_EQ(EncyclopediaContents::GetTopStatIndex(1, 1, 2, 3, 4), 2);
}

// The first four arguments are the stored values and the last four the new ones. The grade is
// compared first, then the sum of the two largest values, then the largest value. A full tie
// counts as not better, so the stored set stays.
TEST(EncyclopediaGrades, BetterEnchantComparesGradesThenTheTwoLargest)
{
    // Stored (AT 10, CT 10, BL 5, EV 0) against new (AT 11, BL 0, CT 10, EV 0): grade 3 both, 21 > 20.
    EXPECT_TRUE(EncyclopediaContents::IsBetterEnchant(10, 10, 5, 0, 11, 10, 0, 0));
    // Stored AT 11, CT 10: equal sums and equal largest.
    EXPECT_FALSE(EncyclopediaContents::IsBetterEnchant(11, 10, 0, 0, 11, 10, 0, 0));
    EXPECT_TRUE(EncyclopediaContents::IsBetterEnchant(12, 0, 0, 0, 7, 7, 0, 0)) << "grade 0 -> 2";
    // The new pair has the larger sum, 15 against 14, but its second largest value is 0. The lower
    // grade settles the matter before sums are looked at.
    EXPECT_FALSE(EncyclopediaContents::IsBetterEnchant(7, 7, 0, 0, 15, 0, 0, 0)) << "grade 2 -> 0";
    // Both sets have grade 3 and the sum 22, so the last step decides: 12 is larger than 11.
    EXPECT_TRUE(EncyclopediaContents::IsBetterEnchant(11, 11, 0, 0, 12, 10, 0, 0)) << "same grade and sum, larger largest";
}

// Flag i of the record stands for slot i + 1, so the flags 1, 0, 1, 1 open slots 1 and 3 and leave
// slot 2 closed. The four values arrive as AT, BL, CT, EV. Here the second largest is 12, which
// gives grade 4.
TEST_F(EncyclopediaContentsTest, TheServersRecordFillsTheEntryWithoutNotifying)
{
    Make({{201, L"Agu", {0, 1, 2, 3}}});
    Build();
    // Slots 1-8 are flagged; the tree has 4 slots, slot 0 is never reported.
    FireBookEntry(201, 33, {1, 0, 1, 1}, {12, 3, 12, 0}, 12550, 1);
    const sBOOK_INFO& kEntry = Entry(201);
    EXPECT_EQ(kEntry.nLevel, 33);
    EXPECT_EQ(kEntry.aSlot[1].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kEntry.aSlot[2].nState, sBOOK_SLOT::STATE_CLOSED);
    EXPECT_EQ(kEntry.aSlot[3].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kEntry.aSlot[4].nState, sBOOK_SLOT::STATE_NONE) << "a flag on a missing slot opens nothing";
    // Slot 2 exists and is still closed, which is enough to keep the entry incomplete.
    EXPECT_EQ(kEntry.bComplete, 0);
    EXPECT_EQ(kEntry.nAT, 12);
    EXPECT_EQ(kEntry.nBL, 3);
    EXPECT_EQ(kEntry.nCT, 12);
    EXPECT_EQ(kEntry.nEV, 0);
    EXPECT_EQ(kEntry.nGrade, 4);
    EXPECT_EQ(kEntry.nSize, 125) << "12550 / 100";
    EXPECT_EQ(EncyclopediaContents::GetSizeGrade(kEntry.nSize), 2);
    EXPECT_EQ(kEntry.bRewarded, 1);
    EXPECT_TRUE(m_kObserver.kIDs.empty()) << "the data packet's records tell nobody";

    // Every existing slot flagged: complete.
    Make({{202, L"Pal", {1, 2}}});
    Build();
    FireBookEntry(202, 1, {1, 1}, {0, 0, 0, 0}, 10000, 0);
    EXPECT_EQ(Entry(202).bComplete, 1);
    FireBookEntry(999, 5, {1}, {0, 0, 0, 0}, 0, 0);  // a family without an entry: nothing
    EXPECT_EQ(m_pContents->FindBookInfo(999), nullptr);
}

// The stored set and the first new one both have grade 3, since the second largest value is 10 in
// each. The sum of the two largest then decides, 21 against 20, and the new set is taken.
TEST_F(EncyclopediaContentsTest, EnchantEventReplacesOnlyBetterValues)
{
    Make({{201, L"Agu", {1}}});
    Build();
    FireBookEntry(201, 1, {}, {10, 5, 10, 0}, 0, 0);  // AT 10, BL 5, CT 10, EV 0
    sBOOK_ENCHANT kNew{201, 11, 0, 10, 0};
    Fire(EncyclopediaContents::EVENT_ENCHANT, &kNew);
    EXPECT_EQ(Entry(201).nAT, 11);
    // The set is replaced as a whole. BL falls from 5 to 0 although the old value was higher, so
    // the stats are not merged one by one.
    EXPECT_EQ(Entry(201).nBL, 0);
    EXPECT_EQ(Entry(201).nCT, 10);
    EXPECT_EQ(Entry(201).nGrade, 3);
    EXPECT_EQ(m_kObserver.kIDs, std::vector<int>{EncyclopediaContents::NOTIFY_BOOK_CHANGED});
    // The same two numbers with AT and CT exchanged. If a tie were taken as better, AT would
    // become 10 and CT 11.
    sBOOK_ENCHANT kSame{201, 10, 0, 11, 0};
    Fire(EncyclopediaContents::EVENT_ENCHANT, &kSame);
    EXPECT_EQ(Entry(201).nAT, 11) << "equal sums and largest: kept";
    EXPECT_EQ(Entry(201).nCT, 10);
}

// Level and size only ever rise through these events, and the entry becomes complete when its last
// closed slot opens. An event for a known family notifies even when it changes nothing.
TEST_F(EncyclopediaContentsTest, ProgressEventsOpenSlotsRaiseLevelsSizesAndRewards)
{
    Make({{201, L"Agu", {1, 2}}});
    Build();
    sBOOK_SLOT_OPENED kOpen{201, 2};
    Fire(EncyclopediaContents::EVENT_SLOT_OPENED, &kOpen);
    EXPECT_EQ(Entry(201).aSlot[2].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(Entry(201).bComplete, 0);
    kOpen.nSlotNumber = 1;
    Fire(EncyclopediaContents::EVENT_SLOT_OPENED, &kOpen);
    EXPECT_EQ(Entry(201).bComplete, 1);
    kOpen.nSlotNumber = 40;  // outside the tree: only the completeness test
    Fire(EncyclopediaContents::EVENT_SLOT_OPENED, &kOpen);

    sBOOK_LEVEL kLevel{201, 20};
    Fire(EncyclopediaContents::EVENT_LEVEL, &kLevel);
    // A lower level than the stored 20 is ignored.
    kLevel.nLevel = 12;
    Fire(EncyclopediaContents::EVENT_LEVEL, &kLevel);
    EXPECT_EQ(Entry(201).nLevel, 20);

    // The payload is two 32-bit words, the family and the size in hundredths. 12690 is stored as
    // 126, and the later 11000, which would be 110, does not lower it.
    uint32_t anSize[2] = {201, 12690};  // as the size report fires it
    Fire(EncyclopediaContents::EVENT_SIZE, anSize);
    anSize[1] = 11000;
    Fire(EncyclopediaContents::EVENT_SIZE, anSize);
    EXPECT_EQ(Entry(201).nSize, 126);

    uint32_t nFamily = 201;
    Fire(EncyclopediaContents::EVENT_REWARDED, &nFamily);
    EXPECT_EQ(Entry(201).bRewarded, 1);
    // Three slot events, two levels, two sizes and one reward make eight. The slot outside the
    // tree, the lower level and the lower size are among them.
    EXPECT_EQ(m_kObserver.kIDs.size(), 8u) << "one notification per event";
    nFamily = 555;
    Fire(EncyclopediaContents::EVENT_REWARDED, &nFamily);
    Fire(EncyclopediaContents::EVENT_SLOT_OPENED, nullptr);
    EXPECT_EQ(m_kObserver.kIDs.size(), 8u) << "an unknown family or no payload: nothing";
}

// A partner can arrive in two ways. With nAllForms set, all slots of the tree open and the slot
// records are not needed. Otherwise each slot is opened or left closed by its own record.
TEST_F(EncyclopediaContentsTest, APartnerJoiningOpensByAllFormsOrBySlotRecords)
{
    Make({{201, L"Agu", {1, 2, 3}}, {301, L"Gabu", {1, 2, 3}}});
    Build();
    sHATCH_OUT kAll;
    kAll.nBaseEvoUnit = 201;
    // The scale is set to show that it is not used: the entry's size stays 0 on this path.
    kAll.nScale = 12900;
    kAll.nAllForms = 1;
    Fire(EncyclopediaContents::EVENT_PARTNER_JOINED, &kAll);
    const sBOOK_INFO& kAgu = Entry(201);
    EXPECT_EQ(kAgu.aSlot[1].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kAgu.aSlot[3].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kAgu.bComplete, 1);
    EXPECT_EQ(kAgu.nLevel, 1) << "a level of 0 becomes 1";
    EXPECT_EQ(kAgu.nSize, 0) << "the all-forms record keeps the size";

    // The record for slot n is aEvoSlot[n], and only the low four bits of its first byte count.
    // 0x21 and 0x11 both end in 1 and open their slots, while 0x02 ends in 2 and leaves slot 2
    // closed. The scale is taken on this path: 11650 / 100 is 116.
    sHATCH_OUT kSome;
    kSome.nBaseEvoUnit = 301;
    kSome.nScale = 11650;
    kSome.aEvoSlot[1][0] = 0x21;  // low four bits 1: opened
    kSome.aEvoSlot[2][0] = 0x02;
    kSome.aEvoSlot[3][0] = 0x11;
    Fire(EncyclopediaContents::EVENT_PARTNER_JOINED, &kSome);
    const sBOOK_INFO& kGabu = Entry(301);
    EXPECT_EQ(kGabu.aSlot[1].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kGabu.aSlot[2].nState, sBOOK_SLOT::STATE_CLOSED);
    EXPECT_EQ(kGabu.aSlot[3].nState, sBOOK_SLOT::STATE_OPENED);
    EXPECT_EQ(kGabu.bComplete, 0);
    EXPECT_EQ(kGabu.nSize, 116);
    EXPECT_EQ(kGabu.nLevel, 1);
}

// The reset clears what the player has achieved and the choice of deck. What was built from the
// tables stays, so the model needs no second build.
TEST_F(EncyclopediaContentsTest, LeavingTheGameResetsProgressButKeepsEntriesDecksAndGroups)
{
    BookDeck kDeck{7, L"Seven", {{201, 0, 201}}};
    Make({{201, L"Agu", {1, 2}}}, {kDeck});
    // No Build call is needed, because switching a deck is also a deck event and builds the
    // entries. It must come before the record, which would find no entry otherwise.
    sBOOK_DECK_USE kUse{7, 1};
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    FireBookEntry(201, 40, {1, 1}, {12, 12, 12, 12}, 12000, 1);
    // The two deck flags are set by hand so that the reset has something to clear, whatever the
    // model worked out for them itself.
    m_pContents->FindDeckInfo(7)->bComplete = 1;
    m_pContents->FindDeckInfo(7)->vecMember[0].bObtained = 1;
    uint8_t bTrue = 1;
    Fire(EncyclopediaContents::EVENT_RECEIVED, &bTrue);
    Fire(EncyclopediaContents::EVENT_RESET, nullptr);
    const sBOOK_INFO& kEntry = Entry(201);
    EXPECT_EQ(kEntry.aSlot[1].nState, sBOOK_SLOT::STATE_CLOSED);
    EXPECT_EQ(kEntry.aSlot[0].nState, sBOOK_SLOT::STATE_NONE);
    EXPECT_EQ(kEntry.nLevel, 0);
    EXPECT_EQ(kEntry.nSize, 0);
    EXPECT_EQ(kEntry.nAT + kEntry.nCT + kEntry.nBL + kEntry.nEV + kEntry.nGrade, 0);
    EXPECT_EQ(kEntry.bComplete + kEntry.bRewarded, 0);
    EXPECT_EQ(m_pContents->FindDeckInfo(7)->bComplete, 0);
    EXPECT_EQ(m_pContents->FindDeckInfo(7)->vecMember[0].bObtained, 0);
    // After a reset the answer is kNoDeck, not the 0 a new model starts with.
    EXPECT_EQ(m_pContents->GetUseDeck(), EncyclopediaContents::kNoDeck);
    EXPECT_EQ(m_pContents->m_mapGroup.size(), 9u);
    EXPECT_TRUE(m_pContents->IsReceived()) << "the data stays received";
    uint8_t bReceived = 0;
    Fire(EncyclopediaContents::EVENT_ASK_RECEIVED, &bReceived);
    EXPECT_EQ(bReceived, 1);
}

// A member is given as family, second value and creature, and distinct members are counted by
// creature. 2001 appears twice and 4001 once, so three members give a count of 2, and the first
// member with a creature carries the flag. Families 301 and 401 have no entry here, yet their
// members are still listed.
TEST_F(EncyclopediaContentsTest, DecksAreBuiltFromBothSheetsWithDistinctMembers)
{
    BookDeck kDeck{4, L"Four", {{201, 5, 2001}, {301, 6, 2001}, {401, 7, 4001}}};
    kDeck.anActivation = {1, 2, 3};
    kDeck.anTrigger = {0, 1, 2};
    kDeck.anEffect = {1, 4, 6};
    kDeck.anValue = {10, 20, 30};
    kDeck.anChance = {100, 2500, 10000};
    kDeck.anDuration = {0, 0, 60};
    Make({{201, L"Agu", {1}}}, {kDeck});
    Build();
    const sDECK_INFO* pDeck = m_pContents->FindDeckInfo(4);
    ASSERT_NE(pDeck, nullptr);
    EXPECT_EQ(pDeck->strName, L"Four");
    EXPECT_EQ(pDeck->nDistinctCount, 2);
    ASSERT_EQ(pDeck->vecMember.size(), 3u);
    EXPECT_EQ(pDeck->vecMember[1].nFamilyID, 301);
    EXPECT_EQ(pDeck->vecMember[1].nSecond, 6);
    EXPECT_EQ(pDeck->vecMember[1].nCreatureID, 2001);
    EXPECT_EQ(pDeck->vecMember[0].bDistinct, 1);
    EXPECT_EQ(pDeck->vecMember[1].bDistinct, 0) << "the same creature under another family";
    EXPECT_EQ(pDeck->vecMember[2].bDistinct, 1);
    EXPECT_EQ(pDeck->vecMember[2].strIcon, "Inventory\\Block.tga") << "a creature the table lacks";
    EXPECT_EQ(pDeck->anChance[2], 10000);
    EXPECT_EQ(pDeck->anDuration[2], 60);
    EXPECT_EQ(pDeck->bInUse + pDeck->bComplete, 0);
}

// At most one deck is in use, and its number and its bInUse flag change together. The test walks
// through the start value, a switch on, a deck missing from the tables, a switch off, and the two
// events that post system lines.
TEST_F(EncyclopediaContentsTest, SwitchingDecksAndAskingForTheDeckInUse)
{
    BookDeck kThree{3, L"Three", {}};
    kThree.anActivation = {1, 2, 3};
    BookDeck kNine{9, L"Nine", {}};
    kNine.anEffect = {4, 5, 6};
    kNine.anChance = {11, 22, 33};
    Make({{201, L"Agu", {1}}}, {kThree, kNine});
    // A preset that is no valid answer shows that the 0 was really written.
    int32_t nUse = 12345;
    Fire(EncyclopediaContents::EVENT_ASK_USE_DECK, &nUse);
    EXPECT_EQ(nUse, 0) << "the start value before any deck event";

    sBOOK_DECK_USE kUse{3, 1};
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    EXPECT_EQ(m_pContents->FindDeckInfo(3)->bInUse, 1);
    Fire(EncyclopediaContents::EVENT_ASK_USE_DECK, &nUse);
    EXPECT_EQ(nUse, 3);
    EXPECT_TRUE(m_kObserver.kIDs.empty()) << "no window 141 shown: no notification";

    kUse = {7, 1};  // a deck without a record gets one
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    ASSERT_NE(m_pContents->FindDeckInfo(7), nullptr);
    EXPECT_EQ(m_pContents->FindDeckInfo(7)->bInUse, 1);
    EXPECT_EQ(m_pContents->GetUseDeck(), 7);

    // Switching off clears the flag on all decks, including deck 7, which was added on the way.
    // The number becomes kNoDeck, the smallest 32-bit integer, which is why the system line below
    // prints -2147483648.
    kUse = {0, 0};
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    for (const auto& [nID, pDeck] : m_pContents->m_mapDeck)
        EXPECT_EQ(pDeck->bInUse, 0) << "deck " << nID;
    Fire(EncyclopediaContents::EVENT_ASK_USE_DECK, &nUse);
    EXPECT_EQ(nUse, static_cast<int32_t>(0x80000000u));

    // The deck in use has a record: 163 answers 0; without one 1 and a system line.
    uint8_t nNoDeck = 7;
    Fire(EncyclopediaContents::EVENT_ASK_NO_DECK, &nNoDeck);
    EXPECT_EQ(nNoDeck, 1);
    ASSERT_EQ(m_kEvents.kChatLines.size(), 1u);
    EXPECT_EQ(m_kEvents.kChatLines[0].nCode, 3339);
    EXPECT_EQ(m_kEvents.kChatLines[0].strText, L"GroupInfo is NULL - UsingDeck:-2147483648");
    kUse = {3, 1};
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);
    Fire(EncyclopediaContents::EVENT_ASK_NO_DECK, &nNoDeck);
    EXPECT_EQ(nNoDeck, 0);

    // 155: activation 1 of effect 0 is not a triggered effect; 2 and an index outside 0..2 post nothing.
    int32_t nIndex = 0;
    Fire(EncyclopediaContents::EVENT_EFFECT_FIRED, &nIndex);
    ASSERT_EQ(m_kEvents.kChatLines.size(), 2u);
    EXPECT_EQ(m_kEvents.kChatLines[1].strText, L"Type Err - UsingDeck:3, ConditionType:1");
    // Effects 1 and 2 of deck 3 have activations 2 and 3, while 3 and -1 are outside its three
    // effects. The count stays at 2 for all four.
    for (int32_t nOther : {1, 2, 3, -1}) {
        Fire(EncyclopediaContents::EVENT_EFFECT_FIRED, &nOther);
        EXPECT_EQ(m_kEvents.kChatLines.size(), 2u) << "index " << nOther;
    }
}

// The index in the payload chooses the deck as well as the effect. 0 to 2 read the deck in use,
// and 100 to 102 read effects 0 to 2 of the tooltip deck. The two decks hold different numbers, so
// an answer from the wrong one would show.
TEST_F(EncyclopediaContentsTest, EffectQueriesReadTheDeckInUseOrTheTooltipDeck)
{
    BookDeck kThree{3, L"Three", {}};
    kThree.anActivation = {1, 2, 3};
    kThree.anValue = {10, 20, 30};
    kThree.anDuration = {0, 5, 9};
    BookDeck kNine{9, L"Nine", {}};
    kNine.anEffect = {4, 5, 6};
    kNine.anChance = {11, 22, 33};
    kNine.anTrigger = {1, 2, 1};
    Make({{201, L"Agu", {1}}}, {kThree, kNine});

    // The answer lies directly behind the index, and its width depends on the event. Activation,
    // trigger, effect and value answer in 16 bits, duration and chance in 32.
    struct sQUERY16 { int32_t nIndex; uint16_t nAnswer; };
    struct sQUERY32 { int32_t nIndex; int32_t nAnswer; };
    sQUERY16 kQuery{1, 777};
    Fire(EncyclopediaContents::EVENT_ASK_ACTIVATION, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 777) << "no deck in use: the preset stays";

    // The tooltip deck is set before the switch to deck 3. The queries from 100 up still reach
    // deck 9 afterwards, so the two choices are independent.
    int32_t nTooltip = 9;
    Fire(EncyclopediaContents::EVENT_TOOLTIP_DECK, &nTooltip);
    sBOOK_DECK_USE kUse{3, 1};
    Fire(EncyclopediaContents::EVENT_USE_DECK, &kUse);

    // The preset is put back before each query, so an answer left from the query before cannot
    // pass for a new one.
    kQuery = {1, 777};
    Fire(EncyclopediaContents::EVENT_ASK_ACTIVATION, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 2) << "effect 1 of the deck in use";
    kQuery = {2, 777};
    Fire(EncyclopediaContents::EVENT_ASK_VALUE, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 30);
    sQUERY32 kLong{1, -5};
    Fire(EncyclopediaContents::EVENT_ASK_DURATION, &kLong);
    EXPECT_EQ(kLong.nAnswer, 5);

    kQuery = {101, 777};
    Fire(EncyclopediaContents::EVENT_ASK_EFFECT, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 5) << "index 101: effect 1 of the tooltip deck";
    kQuery = {100, 777};
    Fire(EncyclopediaContents::EVENT_ASK_TRIGGER, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 1);
    kLong = {102, -5};
    Fire(EncyclopediaContents::EVENT_ASK_CHANCE, &kLong);
    EXPECT_EQ(kLong.nAnswer, 33);

    // 3 and 103 are the first indexes past the three effects of each deck, and -1 and 199 lie
    // further out. The caller's preset survives, so callers must fill in a default before asking.
    for (int32_t nIndex : {103, 3, -1, 199}) {
        kQuery = {nIndex, 777};
        Fire(EncyclopediaContents::EVENT_ASK_EFFECT, &kQuery);
        EXPECT_EQ(kQuery.nAnswer, 777) << "index " << nIndex << ": no effect, no answer";
    }
    // Once the tooltip points at deck 55, index 101 no longer reads effect 1 of deck 9.
    nTooltip = 55;  // a deck without a record
    Fire(EncyclopediaContents::EVENT_TOOLTIP_DECK, &nTooltip);
    kQuery = {101, 777};
    Fire(EncyclopediaContents::EVENT_ASK_EFFECT, &kQuery);
    EXPECT_EQ(kQuery.nAnswer, 777);
}

} // namespace
} // namespace test
