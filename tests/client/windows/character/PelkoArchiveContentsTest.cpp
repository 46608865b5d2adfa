// The partner archive content: opening and the storage list, the moves between the party and the storage
// with their fee, the storage swaps, the sorted view, the expansion item, the tooltips and the adapter.
#include "ArchiveTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/characters/CNpc.h"

#include "support/client/FakeCharacters.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace archive_test {
namespace {

using Contents = CPelkoArchiveContents;

// The request and the list that answers it share this number.
constexpr uint16_t kCareListPacket = 3204;
constexpr uint16_t kMovePacket = 3201;
constexpr uint16_t kSwapPacket = 3243;

// The player's tamer and partner (stand-ins that are never read through) as the character seam's fake
// reports them, installed while it lives.
struct ArchivePlayer
{
    // Both pointers aim at members of this object, so it must outlive every use the content makes
    // of the seam.
    ArchivePlayer()
    {
        kSeam.pTamer = &kTamer;
        kSeam.pPartner = &kPartner;
    }

    CsC_AvObject kTamer;
    CsC_AvObject kPartner;
    // Declared last and so destroyed first: the seam is gone before the two objects it points to.
    test::FakeCharacters kSeam;
};

// A content that is not the archive.
class OtherContents : public IUIContentBase
{
public:
    // A valid content whose id differs from the archive's, for the adapter to refuse.
    int GetContentsID() const override { return 8; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
};

// ---------------------------------------------------------------- opening

TEST_F(ArchiveTest, OpeningAtAnNpcAsksForTheListOnceUntilTheGameIsHidden)
{
    ArchivePlayer kPlayer;
    CNpc kNpc;
    Fire(Contents::EVENT_OPEN_BY_NPC, &kNpc);
    ExpectNext(kCareListPacket, test::PayloadBuilder().U32(0).U32(0).Data());
    // The waiting box is the only thing the player sees until the list has arrived.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgWaiting});
    EXPECT_EQ(m_pWindows->Window(83), nullptr) << "the window waits for the list";

    // The list's end marker opens the window and closes the waiting box last.
    Send(kCareListPacket, test::PayloadBuilder().U32(0).U32(12).U32(0).U32(0).U32(0).U32(1888));
    // The packet is handled asynchronously, so the checks must wait until it has been dispatched.
    ASSERT_TRUE(WaitDispatched());
    ASSERT_NE(m_pWindows->Window(83), nullptr);
    // The order matters to an observer: how the archive was opened, then that the storage is
    // ready, then what the information view shows.
    EXPECT_EQ(m_kObserver.kIds, (std::vector<int>{Contents::NOTIFY_BY_NPC, Contents::NOTIFY_STORAGE_READY,
                                                   Contents::NOTIFY_SHOW_INFO}));
    EXPECT_EQ(m_kObserver.kShown, std::vector<int>{Contents::SHOWN_MAIN});
    EXPECT_EQ(m_pArchive->GetShownInfo(), &m_pData->GetPostLoad().GetPartnerRecord());
    EXPECT_EQ(printed->kClosed, std::vector<int>{Contents::kMsgWaiting});
    // The 12 comes from the second value of the list packet, while the maximum is fixed.
    EXPECT_EQ(m_pArchive->GetOpenedSlotCount(), 12);
    EXPECT_EQ(m_pArchive->GetMaxSlots(), kCareSlots);
    m_pData->GetServerSync().RecvServer(cData_ServerSync::CARE_SLOTS, 0); // the application's port answers

    // The second opening shows the window at once.
    m_pWindows->Manager().CloseWindow(83);
    // Both logs are emptied so that the checks below see the second opening alone.
    m_kObserver.kIds.clear();
    printed->kPrinted.clear();
    Fire(Contents::EVENT_OPEN_BY_NPC, &kNpc);
    // The content remembers that the list is loaded, so closing the window doesn't cause another
    // request.
    ExpectNothingBeforeMarker();
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_NE(m_pWindows->Window(83), nullptr);
    EXPECT_EQ(m_kObserver.kIds, (std::vector<int>{Contents::NOTIFY_BY_NPC, Contents::NOTIFY_STORAGE_READY,
                                                   Contents::NOTIFY_STORAGE}))
        << "the main partner is shown already";

    // Hidden (the in-game flow left or covered): the next opening asks again.
    m_pArchive->OnGameHide();
    // Hiding the game forgets that the list was loaded, so the same event sends the request again.
    Fire(Contents::EVENT_OPEN_BY_NPC, &kNpc);
    ExpectNext(kCareListPacket, test::PayloadBuilder().U32(0).U32(0).Data());
}

TEST_F(ArchiveTest, TheListsEndMarkerWithNeitherNpcNorPlaceOpensNothing)
{
    float aPos[2] = {350.0f, -20.0f};
    Fire(Contents::EVENT_OPEN_BY_ITEM, aPos);
    // The flag is expected to be set here although this test has delivered no list yet.
    EXPECT_TRUE(m_pArchive->IsListLoaded());
    // The reset drops the place the archive was to open at but keeps the loaded flag, as the check
    // after the list shows.
    m_pArchive->ResetAll(); // the storage was closed meanwhile
    // The last argument sends the end marker. With no NPC and no place remembered, it has nowhere
    // to open the window.
    FireList(5, {}, {}, true);
    EXPECT_EQ(m_pWindows->Window(83), nullptr);
    EXPECT_TRUE(m_kObserver.kIds.empty());
    EXPECT_TRUE(m_pArchive->IsListLoaded());

    Fire(Contents::EVENT_OPEN_BY_ITEM, aPos);
    ASSERT_NE(m_pWindows->Window(83), nullptr) << "opened at a place, the list already loaded";
    EXPECT_EQ(m_kObserver.kIds.front(), Contents::NOTIFY_BY_ITEM);
    EXPECT_EQ(m_pArchive->GetOpenX(), 350.0f);
    // Opening at a place leaves the NPC empty; the two ways of opening exclude each other here.
    EXPECT_EQ(m_pArchive->GetNpc(), nullptr);
    // A null payload returns before anything is stored, so the place of the earlier opening stays.
    Fire(Contents::EVENT_OPEN_BY_NPC, nullptr);
    Fire(Contents::EVENT_OPEN_BY_ITEM, nullptr);
    EXPECT_EQ(m_pArchive->GetOpenX(), 350.0f) << "a null payload opens nothing";
}

TEST_F(ArchiveTest, AStorageIndexSentTwiceKeepsItsFirstRecordAndTakesNothingOfTheSecond)
{
    const auto pFirst = Partner(L"First", 10, kVirus);
    const auto pSecond = Partner(L"Second", 20, kData);
    // Two lists name storage index 3. The first record is kept and the second is dropped whole,
    // not merged.
    FireList(10, {{3, pFirst}});
    FireList(10, {{3, pSecond}});
    ASSERT_NE(m_pArchive->FindStorageSlot(3), nullptr);
    EXPECT_EQ(std::wstring(m_pArchive->FindStorageSlot(3)->pInfo->szName), L"First");
    EXPECT_EQ(m_pArchive->GetStoredCount(), 1);
    // A count of one means that only this test still holds the shared record. A content that kept
    // the pointer would raise it to two.
    EXPECT_EQ(pSecond.use_count(), 1) << "the record dropped is held by nobody but its sender";
    EXPECT_EQ(pFirst.use_count(), 1) << "the content keeps a copy, not the sender's record";
}

TEST_F(ArchiveTest, ListIndexesAndCountsBeyondTheStorageMaximumChangeNothing)
{
    // The count is one above the maximum, so the opened count stays 0 instead of being cut down to
    // the limit.
    FireList(kCareSlots + 1, {{1, Partner(L"A", 1, kVirus)}});
    EXPECT_EQ(m_pArchive->GetOpenedSlotCount(), 0);
    // Valid indexes run from 0 to kCareSlots - 1. The first entry is one past the end and is
    // skipped, and the second still arrives.
    FireList(8, {{kCareSlots, Partner(L"B", 1, kVirus)}, {kCareSlots - 1, Partner(L"C", 1, kVirus)}});
    EXPECT_EQ(m_pArchive->FindStorageSlot(kCareSlots), nullptr);
    EXPECT_NE(m_pArchive->FindStorageSlot(kCareSlots - 1), nullptr);
    // The separate event for the opened count keeps the same limit: the excessive value leaves 8,
    // and 9 is then accepted.
    uint32_t nCount = kCareSlots + 1;
    Fire(Contents::EVENT_OPENED_SLOTS, &nCount);
    EXPECT_EQ(m_pArchive->GetOpenedSlotCount(), 8);
    nCount = 9;
    Fire(Contents::EVENT_OPENED_SLOTS, &nCount);
    EXPECT_EQ(m_pArchive->GetOpenedSlotCount(), 9);
}

TEST_F(ArchiveTest, TheInformationViewTellsEachNewRecordAndClosingResetsTheBinding)
{
    FireList(10, {{2, Partner(L"Stored", 5, kData)}});
    *m_pData->GetTactics().GetRecord(0) = PartyRecord(L"Party", 9, kVirus);
    // Five calls give four notifications. The repeated slot 2 is silent, slot 5 is empty and shows
    // nothing, party 0 shows its record and the empty party 1 shows nothing again.
    m_pArchive->ShowStoragePelkoInfo(2);
    m_pArchive->ShowStoragePelkoInfo(2);
    m_pArchive->ShowStoragePelkoInfo(5);
    m_pArchive->ShowPartyPelkoInfo(0);
    m_pArchive->ShowPartyPelkoInfo(1);
    EXPECT_EQ(m_kObserver.kShown, (std::vector<int>{Contents::SHOWN_STORAGE, Contents::SHOWN_NONE, Contents::SHOWN_PARTY,
                                                     Contents::SHOWN_NONE}));
    EXPECT_EQ(m_pArchive->GetShownInfo(), nullptr);

    // A level-up while the main partner is shown shows it again.
    ArchivePlayer kPlayer;
    m_pArchive->ShowMainPelkoInfo();
    int32_t nZero = 0;
    // The level-up tells the observer even though the same record is already shown. Four earlier
    // notifications, one for the main partner and this one make six.
    Fire(Contents::EVENT_PELKO_LEVEL_UP, &nZero);
    EXPECT_EQ(m_kObserver.kShown.back(), Contents::SHOWN_MAIN);
    EXPECT_EQ(m_kObserver.kShown.size(), 6u);

    CNpc kNpc;
    Fire(Contents::EVENT_OPEN_BY_NPC, &kNpc);
    // Everything that closing has to reset is first given a value other than its default, or the
    // checks below would pass without any reset.
    m_pArchive->SetFilter(4);
    m_pArchive->SetSortOrder(5);
    m_pArchive->ApplySearchText(L"sto");
    m_pArchive->SetSelection(Contents::SELECT_ITEM_POS, 12);
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 2);
    // Closing clears the filter, sorting, search, NPC, shown record and storage selection. The
    // item position is the exception and must survive.
    Fire(Contents::EVENT_CLOSE, &nZero);
    EXPECT_EQ(m_kObserver.kIds.back(), Contents::NOTIFY_CLOSE);
    EXPECT_EQ(m_pArchive->GetFilter(), 0);
    EXPECT_EQ(m_pArchive->GetSortOrder(), 0);
    EXPECT_TRUE(m_pArchive->GetSearchText().empty());
    EXPECT_EQ(m_pArchive->GetNpc(), nullptr);
    EXPECT_EQ(m_pArchive->GetShownInfo(), nullptr);
    EXPECT_EQ(m_pArchive->GetSrcStorage(), Contents::kNone);
    EXPECT_EQ(m_pArchive->GetItemPos(), 12) << "the item position stays";
}

// ---------------------------------------------------------------- fees and moves

TEST(CPelkoArchiveFee, LevelsCostTheirSquareTimesTheSinglePrecisionFactor)
{
    // The fee is the level squared times a factor that grows in steps, with the fraction cut off.
    // Level 41 gives 1681 x 1.3 = 2185.3, so 2185. Level 50 would give exactly 3250, but 1.3 in
    // single precision is slightly smaller, so the result is 3249. Level 80 gives 11519 instead of
    // 11520 for the same reason with 1.8. Computing in double precision would change these values.
    const std::pair<int, int64_t> kCases[] = {{40, 1600}, {41, 2185}, {50, 3249}, {65, 5492},
                                              {66, 6534}, {76, 10396}, {80, 11519}};
    // The levels 40 and 41, and 65 and 66, stand on either side of a step in the factor.
    for (const auto& [nLevel, nFee] : kCases)
        EXPECT_EQ(Contents::GetMoveFee(nLevel), nFee) << "level " << nLevel;
}

TEST_F(ArchiveTest, AStoredPartnerGoesToAnEmptyPartySlotAtOnce)
{
    FireList(10, {{4, Partner(L"Stored", 30, kVirus)}});
    // A move is described by selections first and carried out by ApplyPendingMove, which reads
    // them and clears them.
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 4);
    m_pArchive->SetSelection(Contents::SELECT_DST_PARTY, 2); // party slot number 2
    m_pArchive->ApplyPendingMove();
    // Party slots travel counted from one and storage slots with 1000 added, so storage index 4
    // goes out as 1004.
    ExpectNext(kMovePacket, test::PayloadBuilder().U32(2).U32(1004).U32(0).Data());
    // No fee is asked because the party slot is empty and no party partner goes into the storage.
    EXPECT_TRUE(printed->kPrinted.empty());
    EXPECT_EQ(m_pArchive->GetSrcStorage(), Contents::kNone) << "the selection is cleared";
}

TEST_F(ArchiveTest, APartyPartnerAsksForTheFeeAndItsConfirmationNeedsTheMoney)
{
    FireList(10, {});
    *m_pData->GetTactics().GetRecord(0) = PartyRecord(L"Party", 50, kVirus);
    // True means that the move was accepted for asking. Nothing is sent until the fee box is
    // confirmed.
    EXPECT_TRUE(m_pArchive->RequestPartyStorageMove(0, 6, nullptr));
    ExpectNothingBeforeMarker();
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgMoveFee});
    // The box carries party index 0, storage index 6 and the fee of level 50. The confirmation
    // brings the same three values back.
    EXPECT_EQ(printed->kBoxValues, (std::vector<int32_t>{0, 6, 3249}));

    int32_t aConfirm[3] = {0, 6, 3249};
    // One less than the fee is refused with a message and no packet; exactly the fee is enough.
    // The money is checked at the confirmation, not when the question is asked.
    m_pData->GetInven().SetMoney(3248, false);
    Fire(Contents::EVENT_CONFIRM_FEE, aConfirm);
    ExpectNothingBeforeMarker();
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgNotEnoughMoney);
    m_pData->GetInven().SetMoney(3249, false);
    Fire(Contents::EVENT_CONFIRM_FEE, aConfirm);
    // Party index 0 becomes slot number 1 in the packet, and storage index 6 becomes 1006.
    ExpectNext(kMovePacket, test::PayloadBuilder().U32(1).U32(1006).U32(0).Data());
}

TEST_F(ArchiveTest, MovesTheChecksRefuse)
{
    // The incubator entry refers to position 1001, which is storage index 1, so that partner
    // counts as incubating.
    FireList(10, {{1, Partner(L"Hatching", 5, kVirus)}, {2, Partner(L"Other", 5, kData)}}, {{1001, 0}});
    *m_pData->GetTactics().GetRecord(0) = PartyRecord(L"Party", 10, kVirus);
    // With two slots open, party indexes 0 and 1 are valid and 2 is the first refused.
    m_pData->GetTactics().SetOpenSlotCount(2);
    // A party index at or above the open count, a partner in the incubator: nothing, silently.
    EXPECT_FALSE(m_pArchive->RequestPartyStorageMove(2, 2, nullptr));
    EXPECT_FALSE(m_pArchive->RequestPartyStorageMove(1, 1, nullptr));
    // The storage onto itself.
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 2);
    // Source and destination are the same storage slot, so the move is dropped without a packet or
    // a message.
    m_pArchive->SetSelection(Contents::SELECT_DST_STORAGE, 2);
    m_pArchive->ApplyPendingMove();
    ExpectNothingBeforeMarker();
    EXPECT_TRUE(printed->kPrinted.empty());
    // Party onto party.
    m_pArchive->SetSelection(Contents::SELECT_SRC_PARTY, 1);
    m_pArchive->SetSelection(Contents::SELECT_DST_PARTY, 2);
    m_pArchive->ApplyPendingMove();
    // Unlike the refusals above, a move within the party is told to the player.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgPartyToParty});
    // A swap touching the incubating partner, then one that does not.
    m_pArchive->RequestStorageSwap(1, 2);
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgSwapIncubating);
    // Slot 7 is empty, yet the swap is sent: an empty destination makes it a plain move within the
    // storage.
    m_pArchive->RequestStorageSwap(2, 7);
    ExpectNext(kSwapPacket, test::PayloadBuilder().U32(1002).U32(1007).U32(0).Data());
}

TEST_F(ArchiveTest, APartnerChangingFormOrOfTypeSixteenRefusesPartyMoves)
{
    FireList(10, {{2, Partner(L"Stored", 5, kData)}});
    ArchivePlayer kPlayer;
    // The fake reports the partner as changing form, which locks party moves until it ends.
    kPlayer.kSeam.kChangingForm.kOther = true;
    EXPECT_FALSE(m_pArchive->RequestPartyStorageMove(0, 2, nullptr));
    kPlayer.kSeam.kChangingForm.kOther = false;
    // Type 16 is refused and its neighbour 15 passes, so the check is shown to be on this value
    // and not on a range reaching down to 15.
    kPlayer.kSeam.kEvolutionType.kOther = 16;
    EXPECT_FALSE(m_pArchive->RequestPartyStorageMove(0, 2, nullptr));
    kPlayer.kSeam.kEvolutionType.kOther = 15;
    // The party slot is empty and the storage slot is filled, so the accepted move goes out at
    // once without a fee question.
    EXPECT_TRUE(m_pArchive->RequestPartyStorageMove(0, 2, nullptr));
    ExpectNext(kMovePacket, test::PayloadBuilder().U32(1).U32(1002).U32(0).Data());
    // Each of the two refusals printed its message once, and the accepted move added none.
    EXPECT_EQ(printed->kPrinted, (std::vector<int>{Contents::kMsgPartnerLocked, Contents::kMsgPartnerLocked}));
}

// The same event covers three outcomes. Which one applies depends on whether the party slot and
// the storage slot are occupied when the answer arrives.
TEST_F(ArchiveTest, ThePartyAnswerExchangesTakesOrStoresAndChargesTheFee)
{
    FireList(10, {{1, Partner(L"StoredA", 5, kVirus)}, {2, Partner(L"StoredB", 6, kData)}});
    cData_Tactics& kTactics = m_pData->GetTactics();
    *kTactics.GetRecord(0) = PartyRecord(L"PartyA", 50, kData);
    *kTactics.GetRecord(2) = PartyRecord(L"PartyC", 40, kVirus);
    m_pData->GetInven().SetMoney(10000, false);

    // The values are the party slot counted from one, the storage position with 1000 added, and
    // the fee. Both places are occupied, so the records change places.
    uint32_t aExchange[3] = {1, 1001, 3249};
    Fire(Contents::EVENT_PARTY_MOVED, aExchange);
    EXPECT_EQ(std::wstring(kTactics.GetRecord(0)->szName), L"StoredA");
    EXPECT_EQ(std::wstring(m_pArchive->FindStorageSlot(1)->pInfo->szName), L"PartyA");
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 10000 - 3249);

    // Party index 1 is empty, so the stored partner is taken out, its storage slot disappears and
    // the fee is 0.
    uint32_t aTake[3] = {2, 1002, 0};
    Fire(Contents::EVENT_PARTY_MOVED, aTake);
    EXPECT_EQ(std::wstring(kTactics.GetRecord(1)->szName), L"StoredB");
    EXPECT_EQ(m_pArchive->FindStorageSlot(2), nullptr) << "the storage slot is removed";

    // Storage index 5 is empty, so the partner of party index 2 is stored there and its party slot
    // is cleared.
    uint32_t aStore[3] = {3, 1005, 1600};
    Fire(Contents::EVENT_PARTY_MOVED, aStore);
    ASSERT_NE(m_pArchive->FindStorageSlot(5), nullptr);
    EXPECT_EQ(std::wstring(m_pArchive->FindStorageSlot(5)->pInfo->szName), L"PartyC");
    EXPECT_FALSE(kTactics.IsSlotUsed(2)) << "the party slot is cleared";
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 10000 - 3249 - 1600);
    // The sorted view follows the moves: 2 has left, 5 has come, and 1 stays with another record
    // in it.
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 5}));

    // Indexes outside the party or the storage change nothing.
    uint32_t aBadParty[3] = {7, 1001, 100};
    // Positions start at 1000, so 999 lies just below the storage. The subtraction must not be
    // used as an index before the range is checked.
    uint32_t aBadSlot[3] = {1, 999, 100};
    Fire(Contents::EVENT_PARTY_MOVED, aBadParty);
    Fire(Contents::EVENT_PARTY_MOVED, aBadSlot);
    // A refused answer must not charge its fee either: the 100 in each event is not taken.
    EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 10000 - 3249 - 1600);
    EXPECT_EQ(std::wstring(kTactics.GetRecord(0)->szName), L"StoredA");
}

TEST_F(ArchiveTest, TheSwapAnswerMovesOrExchangesEntriesWithinTheStorage)
{
    FireList(10, {{1, Partner(L"One", 5, kVirus)}, {2, Partner(L"Two", 6, kData)}});
    sSTORAGE_SWAP kSwap;
    // Both positions are occupied, so the two records change places.
    kSwap.nFirstPosition = 1001;
    kSwap.nSecondPosition = 1002;
    Fire(Contents::EVENT_STORAGE_SWAPPED, &kSwap);
    EXPECT_EQ(std::wstring(m_pArchive->FindStorageSlot(1)->pInfo->szName), L"Two");
    // The entry's own index must match the place it now stands in, not the one its record came
    // from.
    EXPECT_EQ(m_pArchive->FindStorageSlot(2)->nIndex, 2);
    // Index 9 is empty, so the entry moves there and slot 1 is removed instead of staying as an
    // empty entry.
    kSwap.nSecondPosition = 1009;
    Fire(Contents::EVENT_STORAGE_SWAPPED, &kSwap);
    EXPECT_EQ(m_pArchive->FindStorageSlot(1), nullptr);
    EXPECT_EQ(std::wstring(m_pArchive->FindStorageSlot(9)->pInfo->szName), L"Two");
    // One value lies just below the storage and the other just past its last slot. In both cases
    // the entry at 9 stays where it is.
    for (const uint32_t nBad : {999u, 1000u + kCareSlots}) {
        kSwap.nFirstPosition = 1009;
        kSwap.nSecondPosition = nBad;
        Fire(Contents::EVENT_STORAGE_SWAPPED, &kSwap);
        EXPECT_NE(m_pArchive->FindStorageSlot(9), nullptr) << nBad;
    }
}

// ---------------------------------------------------------------- the sorted view

TEST_F(ArchiveTest, FiltersKeepTheirAttributeOrElementAndDropPartnersWithoutACreature)
{
    // The third partner has a type without a creature entry, so it has no attribute or element to
    // compare.
    FireList(10, {{1, Partner(L"Virus", 5, kVirus)}, {2, Partner(L"Data", 6, kData)},
                  {3, Partner(L"Nobody", 7, kUnlisted)}});
    // Without a filter, the partner lacking a creature is listed like the others.
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 2, 3}));
    // Filters 4 and 7 keep only the first partner, 2 and 11 only the second, and 8 and 5 match
    // none. The third appears under none of them.
    const std::pair<int, std::vector<int>> kCases[] = {{4, {1}}, {2, {2}}, {7, {1}}, {11, {2}}, {8, {}}, {5, {}}};
    for (const auto& [nFilter, kIndexes] : kCases) {
        m_pArchive->SetFilter(nFilter);
        EXPECT_EQ(SortedIndexes(), kIndexes) << "filter " << nFilter;
    }
    EXPECT_EQ(m_kObserver.kIds.back(), Contents::NOTIFY_STORAGE);
}

TEST_F(ArchiveTest, TheSearchFindsANameOrTheTypeNameWhateverTheCase)
{
    FireList(10, {{1, Partner(L"xAbCy", 5, kVirus)}, {2, Partner(L"Gabu", 6, kVirus)},
                  {3, Partner(L"Zzz", 6, kUnlisted)}});
    // The search ignores case, so abc is found inside xAbCy. Partner 3 has no type entry and is
    // kept by any of these searches.
    m_pArchive->ApplySearchText(L"abc");
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 3})) << "a partner without a type entry stays";
    // Neither xAbCy nor Gabu contains agu; both are found through their type name.
    m_pArchive->ApplySearchText(L"AGU");
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 2, 3})) << "both have the type name Agumon";
    // The text has twelve characters, more than the partner names and the type name, so the
    // comparison must cope with a search longer than what it searches.
    m_pArchive->ApplySearchText(L"xabcyzagumon");
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{3})) << "longer than both names";
    // An empty text ends the search and brings every partner back.
    m_pArchive->ApplySearchText(L"");
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(ArchiveTest, SortOrdersPutNamesLevelsAndIncubatingPartnersInTheirPlaces)
{
    // Three partners share a name, two of these also share type and level, and one of them is
    // incubating, so each order needs its tie-breakers. Index 12 beside 3 shows whether indexes
    // sort as numbers or as plain text.
    FireList(20, {{1, Partner(L"ABD", 30, kVirus)}, {2, Partner(L"abc", 10, kData)}, {3, Partner(L"abc", 20, kVirus)},
                  {12, Partner(L"abc", 20, kVirus)}},
             {{1012, 0}});
    m_pArchive->SetSortOrder(5);
    // Case is ignored, so abc comes before ABD. Among the three equal names, 3 and 12 share a
    // creature id that sorts before that of 2.
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{3, 12, 2, 1})) << "names, then creature id, then index";
    m_pArchive->SetSortOrder(4);
    EXPECT_EQ(SortedIndexes().front(), 12) << "the incubating partner first";
    m_pArchive->SetSortOrder(1);
    // Levels rise 10, 20, 20, 30, and the two equal ones stay in index order.
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{2, 3, 12, 1}));
    m_pArchive->SetSortOrder(2);
    // Levels fall, but the partners of level 20 still stand as 3 and then 12: only the level is
    // reversed, not the index.
    EXPECT_EQ(SortedIndexes(), (std::vector<int>{1, 3, 12, 2}));
    m_pArchive->SetSortOrder(0);
    // The view is ordered by a text key. Numbers in such a key need leading zeros, or 12 would
    // come before 3.
    EXPECT_EQ(m_pArchive->GetSortedView().begin()->first, L"L0.01");
}

// ---------------------------------------------------------------- the expansion item

TEST_F(ArchiveTest, TheExpansionItemIsRefusedAskedOrUsed)
{
    // No matching item is in the bag, and the refusal uses the same code as a busy player.
    m_pArchive->UseSlotExpansionItem(0);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgBusy}) << "no item of type 160";

    PutItem(5, kExpansionItem, 1);
    // Now the item is there, so only the busy state can cause the refusal.
    m_pData->SetBusy(0, true);
    m_pArchive->UseSlotExpansionItem(0);
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgBusy);
    m_pData->SetBusy(0, false);

    // With every slot already opened there is nothing to expand, and the item is refused with its
    // own message.
    FireList(kCareSlots, {});
    m_pArchive->UseSlotExpansionItem(0);
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgAllOpened);

    // A new list lowers the opened count again, so the checks that follow get past the previous
    // refusal.
    FireList(10, {});
    ArchivePlayer kPlayer;
    // Without a tamer the use stops silently, with no message and no box.
    kPlayer.kSeam.pTamer = nullptr;
    PutItem(5, kExpansionItem, 1, -16);
    printed->kPrinted.clear();
    m_pArchive->UseSlotExpansionItem(0);
    EXPECT_TRUE(printed->kPrinted.empty()) << "the item's user, the tamer, is missing";
    kPlayer.kSeam.pTamer = &kPlayer.kTamer;
    // This is the record in the loaded item table, so writing to it changes what the content reads
    // at the next use.
    CsItemMng::sINFO* pItem = FindRecord(g_pItemMng->GetItemMap(), kExpansionItem);
    // Kind 1 has its own question, while 0 and 2 lead to the same one.
    const std::pair<uint16_t, int> kKinds[] = {{1, Contents::kMsgConfirmKind1}, {0, Contents::kMsgConfirmKind0},
                                               {2, Contents::kMsgConfirmKind0}};
    for (const auto& [nKind, nCode] : kKinds) {
        pItem->nCol31 = nKind;
        printed->kPrinted.clear();
        m_pArchive->UseSlotExpansionItem(0);
        EXPECT_EQ(printed->kPrinted, std::vector<int>{nCode}) << "confirmation kind " << nKind;
        // The box carries the bag slot of the item that was found, so the confirmation can name
        // it.
        EXPECT_EQ(printed->kBoxValues, std::vector<int32_t>{5});
    }
}

// ---------------------------------------------------------------- tooltips and the adapter

TEST(CPelkoArchiveTooltip, ThePartnersTextHoldsItsNameAndLevelInSixtyFourCharacters)
{
    // The expected text is put together from the translated formats by hand, so the test holds
    // whatever the translation returns.
    sCHAR_INFO kInfo = PartyRecord(L"Agu", 27, kVirus);
    std::wstring strExpected = TranslateKorToEng(L"펠코이름 : %s \n");
    strExpected.replace(strExpected.find(L"%s"), 2, L"Agu");
    std::wstring strLevel = TranslateKorToEng(L"펠코레벨 : %d");
    strLevel.replace(strLevel.find(L"%d"), 2, L"27");
    EXPECT_EQ(Contents::PelkoTooltipText(kInfo), strExpected + strLevel);

    // A long name and a level of four digits overflow the buffer. The text is cut to 63
    // characters, leaving the 64th for the terminator.
    kInfo = PartyRecord(std::wstring(32, L'W'), 1000, kVirus);
    EXPECT_EQ(Contents::PelkoTooltipText(kInfo).size(), 63u);
}

TEST_F(ArchiveTest, TheAdapterBindsOnlyTheArchiveAndReadsItsBaseIds)
{
    // The partner stands at storage index 0, so a lookup that took 0 for no slot would fail.
    FireList(10, {{0, Partner(L"Zero", 1, kData)}});
    AdaptPelkoArchiveSystem kAdapter;
    // Null and a content of another kind are both refused, and the adapter stays unbound.
    EXPECT_FALSE(kAdapter.SetContents(nullptr));
    OtherContents kOther;
    EXPECT_FALSE(kAdapter.SetContents(&kOther));
    // An unbound adapter answers 0 instead of reading through a missing content.
    EXPECT_EQ(kAdapter.GetOpenedSlotCount(), 0);
    EXPECT_TRUE(kAdapter.SetContents(m_pArchive.get()));
    EXPECT_EQ(kAdapter.GetOpenedSlotCount(), 10);
    EXPECT_EQ(kAdapter.GetArchivePelkoBaseID(0), static_cast<int>(kData));
    // An empty storage slot has no base id and gives 0, the same answer as for having no content.
    EXPECT_EQ(kAdapter.GetArchivePelkoBaseID(1), 0);
}

} // namespace
} // namespace archive_test
