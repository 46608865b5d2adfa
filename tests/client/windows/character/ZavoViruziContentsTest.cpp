// The seal collection model (content 32) over the seal table: grades, stat totals and the stat query,
// the server's collection data, unsealing and resealing with their notifications, the grouping and its
// reset, the unseal check and the seal menu's leader entry offline. Events go over the bus; printed
// codes and chat lines are recorded.
#include "SealTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/ContentsStream.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CTamerUser.h"

#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameTables.h"
#include "support/windows/WindowsTestSupport.h"

#include "client/network/GamePayloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace test {
namespace {

constexpr int32_t kWolf = 9001;   // seal ids (card items)
constexpr int32_t kBear = 9002;
constexpr int32_t kHawk = 9003;
constexpr uint16_t kWolfCard = 11;
constexpr uint16_t kBearCard = 12;
constexpr uint16_t kHawkCard = 13;

// The notifications the model sends, in order: id and the stream's bytes.
class NotifyRecorder : public IUIContentObserver<cZavoViruziContents>
{
public:
    // Copies the bytes up to the write position, so the record does not depend on the stream after
    // the call. A notification without a payload is kept as an empty vector.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override
    {
        kSeen.emplace_back(nNotifyID, std::vector<uint8_t>(kStream.GetData(), kStream.GetData() + kStream.GetWritePos()));
    }
    std::vector<std::pair<int, std::vector<uint8_t>>> kSeen;
};

// Builds the five bytes expected in a notification: the seal id with its low byte first, then the
// flag. Seal 9001 is 0x2329, so its bytes are 29 23 00 00 in hexadecimal, followed by the flag.
std::vector<uint8_t> SealAndFlag(int32_t nSealID, uint8_t nFlag)
{
    std::vector<uint8_t> kBytes(4);
    for (int i = 0; i < 4; ++i)
        kBytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(nSealID) >> (8 * i));
    kBytes.push_back(nFlag);
    return kBytes;
}

// Makes a seal record with the same stat kind in all six grade blocks. With the default values,
// block g holds g + 1, so an expected stat value tells which grade was read: 3 means grade 2. The
// model id is the seal id plus 100, which keeps the two apart in the checks.
SealKind Seal(int32_t nSealID, uint16_t nCardID, const wchar_t* pName, uint16_t nKind = 1,
              std::array<uint16_t, 6> anValue = {{1, 2, 3, 4, 5, 6}})
{
    SealKind kSeal;
    kSeal.nSealID = nSealID;
    kSeal.nCardID = nCardID;
    kSeal.strName = pName;
    kSeal.nModelID = nSealID + 100;
    kSeal.anKind.fill(nKind);
    kSeal.anValue = anValue;
    return kSeal;
}

class ZavoViruziContentsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pContents = std::make_unique<cZavoViruziContents>();
        // One recorder under all three ids puts their notifications into a single list, which lets
        // a test check the order between different ids.
        for (int nID : {0, 1, 2})
            m_pContents->AddObserver(nID, &m_kObserver);
        // The model's handlers reach the player data through the global, so the fixture's own
        // object stands in for it during the test and the old pointer returns in TearDown.
        m_pSavedData = std::exchange(g_pDataMng, &m_kData);
    }
    void TearDown() override
    {
        g_pDataMng = m_pSavedData;
        // The model goes before the tables it was filled from.
        m_pContents.reset();
        m_pTables.reset();
    }
    // The tables, then the grouping built as on entering the game.
    void Tables(const std::vector<SealKind>& kSeals, const std::vector<SealGrouping>& kGrouping,
                const std::vector<SealLeader>& kLeaders = {})
    {
        // The tables have to exist before OnGameEnter, which builds the grouping from them. The
        // place names are fixed: group 1 is North, with the maps 101 (Forest) and 102 (Lake).
        m_pTables = std::make_unique<SealTables>(kSeals, kGrouping, kLeaders, std::vector<SealPlace>{{1, L"North"}},
                                                 std::vector<SealPlace>{{101, L"Forest"}, {102, L"Lake"}});
        m_pContents->OnGameEnter();
    }
    // Looks a seal up and fails the test if it is missing. The static empty record is then
    // returned, so the caller's field checks still have something to read and no null pointer is
    // followed.
    const cZavoViruziContents::sSealInfo& Info(int32_t nSealID)
    {
        const cZavoViruziContents::sSealInfo* pSeal = m_pContents->FindSeal(nSealID);
        EXPECT_NE(pSeal, nullptr);
        static const cZavoViruziContents::sSealInfo kNone;
        return pSeal != nullptr ? *pSeal : kNone;
    }
    // Asks for a bonus over the event bus, as the answer is written into the query itself. The
    // preset -1 remains if nobody answers, which keeps that case apart from a true bonus of 0.
    int32_t Bonus(int32_t nStatType)
    {
        cZavoViruziContents::sSTAT_BONUS kQuery{nStatType, -1};
        g_pGameEventMng->FireEvent(GE_SEAL_GET_STAT_BONUS, &kQuery);
        return kQuery.nBonus;
    }

    GameEventRecorder m_kEvents;  // the bus, before the model subscribes
    FakeMessageBoxes m_kMessages;
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    std::unique_ptr<SealTables> m_pTables;
    std::unique_ptr<cZavoViruziContents> m_pContents;
    NotifyRecorder m_kObserver;
};

TEST_F(ZavoViruziContentsTest, TheGradeOfACountFollowsTheGradeBlocks)
{
    Tables({Seal(kWolf, kWolfCard, L"Wolf")}, {{1, 101, kWolf}});
    // The pairs sit on both sides of the limits: 49 is still grade 1 while 50 opens grade 2, and
    // 2999 is grade 4 while 3000 reaches grade 5, which has no upper end. A count of exactly 0 has
    // no grade (-1), but a negative one such as -3 gives grade 0.
    const std::pair<int32_t, int32_t> kCases[] = {{0, -1},   {1, 0},    {10, 1},   {49, 1}, {50, 2},
                                                 {2999, 4}, {3000, 5}, {5000, 5}, {-3, 0}};
    for (const auto& [nCount, nGrade] : kCases)
        EXPECT_EQ(m_pContents->GetGrade(kWolf, nCount), nGrade) << "count " << nCount;
    EXPECT_EQ(m_pContents->GetGrade(4242, 10), -1) << "a seal without a record";
}

TEST_F(ZavoViruziContentsTest, OddStatKindsAddToTheirTotalsAndTheQueryMapsStatTypes)
{
    // Grade 0 (one card) gives each seal the value of block 0.
    Tables({Seal(1, 1, L"A", 1, {{100}}), Seal(2, 2, L"B", 2, {{50}}), Seal(3, 3, L"C", 17, {{7}}),
            Seal(4, 4, L"D", 19, {{5}}), Seal(5, 5, L"E", 5, {{0}})},
           {{1, 101, 1}, {1, 101, 2}, {1, 101, 3}, {1, 101, 4}, {1, 101, 5}});
    // One card each puts the five seals at grade 0. Kind 1 adds its 100 to total 0 and kind 17
    // adds its 7 to total (17 - 1) / 2 = 8. The even kind 2 and kind 19 reach no total, and kind 5
    // adds a value of 0.
    FireSealData({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {});
    for (int i = 0; i < cZavoViruziContents::kTotalCount; ++i)
        EXPECT_EQ(m_pContents->GetTotal(i), i == 0 ? 100 : (i == 8 ? 7 : 0)) << "total " << i;
    EXPECT_TRUE(m_kObserver.kSeen.empty()) << "the collection data notifies nothing for counts";
}

TEST_F(ZavoViruziContentsTest, TheStatQueryAnswersTheTotalOfEachStatType)
{
    // Kinds 1, 3, ..., 17 with values 1 to 9: total i holds i + 1.
    std::vector<SealKind> kSeals;
    std::vector<SealGrouping> kGrouping;
    for (int i = 0; i < 9; ++i) {
        const int32_t nID = 100 + i;
        // For i = 3 this gives seal 103 the kind 7 and the value 4, which lands in total 3. As the
        // nine values differ, a bonus identifies the total it came from.
        kSeals.push_back(Seal(nID, static_cast<uint16_t>(nID), L"S", static_cast<uint16_t>(2 * i + 1),
                              {{static_cast<uint16_t>(i + 1)}}));
        kGrouping.push_back({1, 101, static_cast<uint32_t>(nID)});
    }
    Tables(kSeals, kGrouping);
    std::vector<std::pair<uint32_t, uint16_t>> kCounts;
    for (int i = 0; i < 9; ++i)
        kCounts.push_back({static_cast<uint32_t>(100 + i), 1});
    FireSealData(kCounts, {});
    // Each pair is a stat type and its expected bonus. The mapping does not follow the order of
    // the totals: type 6 answers 5, which is total 4, while type 10 answers 4, which is total 3.
    // Type 9 has no total, yet it is answered with 0 and does not keep the preset -1.
    const std::pair<int32_t, int32_t> kCases[] = {{3, 1}, {4, 2}, {5, 3}, {6, 5}, {7, 7},
                                                 {8, 9}, {10, 4}, {12, 6}, {17, 8}, {9, 0}};
    for (const auto& [nType, nBonus] : kCases)
        EXPECT_EQ(Bonus(nType), nBonus) << "stat type " << nType;
}

TEST_F(ZavoViruziContentsTest, CollectionDataReplacesCountsAndSkipsUnknownFavourites)
{
    Tables({Seal(kWolf, kWolfCard, L"Wolf"), Seal(kBear, kBearCard, L"Bear")}, {{1, 101, kWolf}, {1, 101, kBear}});
    // Seven cards are registered first, so that a count of 60 afterwards proves replacement;
    // adding would give 67.
    FireSealCount(GE_SEAL_UNSEALED, kWolf, 7);
    m_kObserver.kSeen.clear();
    // The first list goes by seal id, the second by card id. The 60 cards reach grade 2, whose
    // block holds the value 3. The unknown card 77 stands before the Bear's card on purpose, to
    // show that the loop goes on after a miss.
    FireSealData({{kWolf, 60}, {4242, 5}}, {{77, 1}, {kBearCard, 1}});
    EXPECT_EQ(Info(kWolf).nCount, 60) << "replaced, not added";
    EXPECT_EQ(Info(kWolf).nGrade, 2);
    EXPECT_EQ(Info(kWolf).nStatValue, 3);
    EXPECT_EQ(m_pContents->FindSeal(4242), nullptr);
    EXPECT_EQ(Info(kBear).bFavorite, 1) << "the unknown first card does not end the list";
    // The new count of the Wolf sends nothing, so the single notification belongs to the Bear's
    // mark.
    ASSERT_EQ(m_kObserver.kSeen.size(), 1u);
    EXPECT_EQ(m_kObserver.kSeen[0].first, cZavoViruziContents::NOTIFY_FAVORITE);
    EXPECT_EQ(m_kObserver.kSeen[0].second, SealAndFlag(kBear, 1));

    // The favourite answer (228).
    m_kObserver.kSeen.clear();
    // The answer names the card (12) and the new state, while the notification built from it names
    // the seal (9002). The model translates between the two, and a card it cannot translate sends
    // nothing.
    sCARD_VALUE kAnswer;
    kAnswer.nValue = kBearCard;
    kAnswer.nValue2 = 0;
    g_pGameEventMng->FireEvent(GE_SEAL_FAVORITE_RESULT, &kAnswer);
    EXPECT_EQ(Info(kBear).bFavorite, 0);
    ASSERT_EQ(m_kObserver.kSeen.size(), 1u);
    EXPECT_EQ(m_kObserver.kSeen[0].second, SealAndFlag(kBear, 0));
    kAnswer.nValue = 77;
    g_pGameEventMng->FireEvent(GE_SEAL_FAVORITE_RESULT, &kAnswer);
    EXPECT_EQ(m_kObserver.kSeen.size(), 1u) << "a card without a seal changes nothing";
}

TEST_F(ZavoViruziContentsTest, AGradeChangeTellsTheTotalsBeforeTheCount)
{
    Tables({Seal(kWolf, kWolfCard, L"Wolf")}, {{1, 101, kWolf}});
    // Ten cards take the seal from no grade (-1) to grade 1, whose value is 2. The totals are told
    // first and without a payload, then the count with the flag 1, so an observer that reacts to
    // the count can already read the new totals.
    FireSealCount(GE_SEAL_UNSEALED, kWolf, 10);
    ASSERT_EQ(m_kObserver.kSeen.size(), 2u);
    EXPECT_EQ(m_kObserver.kSeen[0].first, cZavoViruziContents::NOTIFY_TOTALS);
    EXPECT_TRUE(m_kObserver.kSeen[0].second.empty());
    EXPECT_EQ(m_kObserver.kSeen[1].first, cZavoViruziContents::NOTIFY_COUNT);
    EXPECT_EQ(m_kObserver.kSeen[1].second, SealAndFlag(kWolf, 1));
    EXPECT_EQ(m_pContents->GetTotal(0), 2) << "grade 1's value";

    m_kObserver.kSeen.clear();
    // 10 + 5 = 15 stays within grade 1, so the totals are not told again and the flag of the count
    // notification is 0.
    FireSealCount(GE_SEAL_UNSEALED, kWolf, 5);
    ASSERT_EQ(m_kObserver.kSeen.size(), 1u) << "15 is still grade 1";
    EXPECT_EQ(m_kObserver.kSeen[0].second, SealAndFlag(kWolf, 0));

    m_kObserver.kSeen.clear();
    // An id without a record still sends its count notification, with the flag 0 because no grade
    // changed.
    FireSealCount(GE_SEAL_UNSEALED, 4242, 5);
    ASSERT_EQ(m_kObserver.kSeen.size(), 1u);
    EXPECT_EQ(m_kObserver.kSeen[0], std::make_pair(int{cZavoViruziContents::NOTIFY_COUNT}, SealAndFlag(4242, 0)));

    // More removed than registered: none left, no grade.
    FireSealCount(GE_SEAL_RESEALED, kWolf, 12);
    // 15 - 12 leaves 3. Taking 5 more stops at 0 instead of going below it, and the grade returns
    // to -1, so the seal's share leaves total 0 as well.
    EXPECT_EQ(Info(kWolf).nCount, 3);
    FireSealCount(GE_SEAL_RESEALED, kWolf, 5);
    EXPECT_EQ(Info(kWolf).nCount, 0);
    EXPECT_EQ(Info(kWolf).nGrade, -1);
    EXPECT_EQ(Info(kWolf).nStatValue, 0);
    EXPECT_EQ(m_pContents->GetTotal(0), 0);
}

TEST_F(ZavoViruziContentsTest, ASealUnderTwoMapsIsNamedInBothAndHeldOnce)
{
    // Each row is a group, a map and a seal. The Wolf is listed under both maps, and the last row
    // names a seal that has no record.
    Tables({Seal(kWolf, kWolfCard, L"Wolf"), Seal(kBear, kBearCard, L"Bear")},
           {{1, 101, kWolf}, {1, 102, kWolf}, {1, 102, kBear}, {1, 102, 4242}});
    ASSERT_EQ(m_pContents->GetGroups().size(), 1u);
    const cZavoViruziContents::sMapGroup& kGroup = m_pContents->GetGroups().at(1);
    EXPECT_EQ(kGroup.strName, L"North");
    // The entry count takes in all four rows: one for map 101 and three for map 102. Map 102
    // therefore counts 3 seals but lists only 2, since 4242 has no record, so the two sizes must
    // not be used for each other.
    EXPECT_EQ(kGroup.nEntryCount, 4) << "every (map, seal) entry counts";
    ASSERT_EQ(kGroup.mapMap.size(), 2u);
    EXPECT_EQ(kGroup.mapMap.at(101).strName, L"Forest");
    EXPECT_EQ(kGroup.mapMap.at(102).nSealCount, 3);
    EXPECT_EQ(kGroup.mapMap.at(102).mapSeal.size(), 2u) << "a seal without a record is not listed";
    EXPECT_TRUE(m_pContents->IsSealInGroupMap(1, 101, kWolf));
    EXPECT_TRUE(m_pContents->IsSealInGroupMap(1, 102, kWolf));
    EXPECT_FALSE(m_pContents->IsSealInGroupMap(1, 101, kBear));
    EXPECT_TRUE(m_pContents->HasGroupMap(1, 102));
    EXPECT_FALSE(m_pContents->HasGroupMap(2, 102));
    EXPECT_EQ(m_pContents->GetSeals().size(), 2u);
    EXPECT_EQ(Info(kWolf).nGrade, -1);
    EXPECT_EQ(Info(kWolf).nStatKind, 1) << "grade 0's kind";
    EXPECT_EQ(Info(kWolf).nCardID, kWolfCard);
    EXPECT_EQ(m_pContents->GetPlateTexturePath(kWolf), "ZavoViruzi\\Plate0.tga") << "no grade reads plate 0";
    EXPECT_EQ(m_pContents->GetCardModelPath(kWolf), "ZavoViruzi\\Card0.nif");
    // The picture is named after the model id, 9001 + 100 = 9101, and not after the seal id.
    EXPECT_EQ(m_pContents->GetCreaturePicturePath(kWolf), "ZavoViruzi\\Pelko9101.tga");
    EXPECT_EQ(m_pContents->GetPlateTexturePath(4242), "");

    // A count, a leader and a selection are all set before leaving, so that the checks below show
    // which of them are dropped and which survive.
    FireSealData({{kWolf, 100}}, {});
    FireSealLeader(kWolfCard);
    m_pContents->SetSelectedSeal(kWolf);
    m_pContents->OnGameLeave();
    EXPECT_TRUE(m_pContents->GetGroups().empty());
    EXPECT_TRUE(m_pContents->GetSeals().empty());
    EXPECT_EQ(m_pContents->GetTotal(0), 0);
    EXPECT_EQ(m_pContents->GetLeaderCardID(), kWolfCard) << "the leader stays";
    // The event writes its answer into this variable; starting from 0 shows that the handler did
    // answer.
    int32_t nSelected = 0;
    g_pGameEventMng->FireEvent(GE_SEAL_GET_SELECTED, &nSelected);
    EXPECT_EQ(nSelected, kWolf) << "the selection stays";
}

TEST_F(ZavoViruziContentsTest, TheUnsealCheckAllowsUpToTheMasterCount)
{
    // The item is called "Wolf card" while the seal record says "Wolf", so the name in the message
    // tells which table it was taken from.
    GameTables kItems({{kWolf, 19000, L"Wolf card"}}, {}, 0, 0);
    Tables({Seal(kWolf, kWolfCard, L"Wolf")}, {{1, 101, kWolf}});
    FireSealData({{kWolf, 2990}}, {});
    std::wstring strName;
    // The text is copied while the message is being printed, so the test does not hold on to the
    // pointer. Other codes and a null parameter leave the name as it was.
    m_kMessages.kOnPrint = [&](int nCode, void* P1) {
        if (nCode == 30656 && P1 != nullptr)
            strName = static_cast<const wchar_t*>(P1);
    };
    // 2990 + 10 is exactly 3000, the highest count that passes.
    FireSealCount(GE_SEAL_UNSEAL_CHECK, kWolf, 10);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30656});
    EXPECT_EQ(strName, L"Wolf card");
    EXPECT_TRUE(m_kEvents.kChatLines.empty());

    // 2990 + 11 = 3001 is one too many. A seal without a record is refused even for a single card.
    // Both refusals print 30651 and add a chat line.
    FireSealCount(GE_SEAL_UNSEAL_CHECK, kWolf, 11);
    FireSealCount(GE_SEAL_UNSEAL_CHECK, 4242, 1);
    EXPECT_EQ(m_kMessages.kPrinted, (std::vector<int>{30656, 30651, 30651}));
    ASSERT_EQ(m_kEvents.kChatLines.size(), 2u);
    EXPECT_EQ(m_kEvents.kChatLines[0].nCode, 3339);
    EXPECT_EQ(m_kEvents.kChatLines[0].strText,
              TranslateKorToEng(L"같은 종류의 씰은 최대 3000개까지만 등록할 수 있습니다."));
}

TEST_F(ZavoViruziContentsTest, OnlyAMasterSealMayLeadAndOfflineNothingIsSent)
{
    Tables({Seal(kWolf, kWolfCard, L"Wolf"), Seal(kBear, kBearCard, L"Bear")}, {{1, 101, kWolf}, {1, 101, kBear}});
    // Only the Bear reaches the 3000 cards of grade 5; the Wolf's 500 fall short, so the same
    // event takes a different path for each selection.
    FireSealData({{kWolf, 500}, {kBear, 3000}}, {});
    m_pContents->SetSelectedSeal(kWolf);
    g_pGameEventMng->FireEvent(GE_SEAL_SET_LEADER, nullptr);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{30653});
    ASSERT_EQ(m_kEvents.kChatLines.size(), 1u);
    EXPECT_EQ(m_kEvents.kChatLines[0].strText, TranslateKorToEng(L"마스터 씰만 리더로 설정할 수 있습니다."));

    m_pContents->SetSelectedSeal(kBear);
    g_pGameEventMng->FireEvent(GE_SEAL_SET_LEADER, nullptr);
    EXPECT_EQ(m_kMessages.kPrinted.size(), 1u) << "a master seal without a connection: nothing";
    EXPECT_EQ(m_pContents->GetLeaderCardID(), 0) << "no leader is taken locally";
}

TEST_F(ZavoViruziContentsTest, TheLeaderIsStoredAndItsCompanionFollowsTheTamer)
{
    // Only the Wolf's card has a leader row, pointing at model 123. The Hawk has a seal record but
    // no row, which is the case tried first.
    Tables({Seal(kWolf, kWolfCard, L"Wolf"), Seal(kBear, kBearCard, L"Bear"), Seal(kHawk, kHawkCard, L"Hawk")},
           {{1, 101, kWolf}}, {{kWolfCard, 123}});
    CCharMng kManager;
    kManager.InitTables();
    CTamerUser kTamer;
    // The companion is attached to the manager's own tamer, so the manager has to be in the
    // global, with the tamer set, before the first leader event.
    CCharMng* pSavedManager = std::exchange(g_pCharMng, &kManager);
    kManager.SetMyTamer(&kTamer);

    FireSealLeader(kHawkCard);
    EXPECT_EQ(m_pContents->GetLeaderCardID(), kHawkCard);
    EXPECT_EQ(m_kData.GetPostLoad().GetTamerRecord().GetSealLeader(), kHawkCard) << "stored in the tamer's record";
    EXPECT_EQ(kTamer.GetPet(), nullptr) << "a card without a leader row shows no companion";

    // Card 0 stands for no leader, and it clears the tamer's record as well as the model.
    FireSealLeader(0);
    EXPECT_EQ(m_pContents->GetLeaderCardID(), 0);
    EXPECT_EQ(m_kData.GetPostLoad().GetTamerRecord().GetSealLeader(), 0);
    EXPECT_EQ(kTamer.GetPet(), nullptr);

    // The leader row names model 123; the last seal record of that model gives the scale.
    SealKind kFirst = Seal(kBear, kBearCard, L"Bear");
    // Both records replace the model id that Seal derived, so two of them share model 123. The
    // scale is a percentage: the last record's 80 gives 0.8, where the first would have given 1.5.
    kFirst.nModelID = 123;
    kFirst.nScale = 150;
    SealKind kSecond = Seal(kHawk, kHawkCard, L"Hawk");
    kSecond.nModelID = 123;
    kSecond.nScale = 80;
    // The right side of the assignment below runs before the old object is freed. Without this
    // reset, two sets of tables would exist at once and the old one would be destroyed last.
    m_pTables.reset();
    m_pTables = std::make_unique<SealTables>(std::vector<SealKind>{Seal(kWolf, kWolfCard, L"Wolf"), kFirst, kSecond},
                                             std::vector<SealGrouping>{{1, 101, kWolf}},
                                             std::vector<SealLeader>{{kWolfCard, 123}});
    // OnGameEnter is not called again after the change of tables; the leader event finds the new
    // scale without a new grouping.
    FireSealLeader(kWolfCard);
    EXPECT_EQ(m_pContents->GetLeaderCardID(), kWolfCard);
    ASSERT_NE(kTamer.GetPet(), nullptr) << "the companion beside the tamer";
    EXPECT_EQ(kTamer.GetPet()->GetModelID(), 123u);
    EXPECT_FLOAT_EQ(kTamer.GetPet()->GetScale(), 0.8f);

    // Undone while the local manager is still the global one: the companion goes first, then the
    // manager forgets the tamer, which is a local object, and only then does the old manager
    // return.
    kTamer.DeletePet();
    kManager.SetMyTamer(nullptr);
    kManager.Clear();  // the pets' pool and load queue
    g_pCharMng = pSavedManager;
}

} // namespace
} // namespace test
