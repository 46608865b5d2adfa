// The partner archive's incubator: staging in a slot that does not incubate, the confirmations of a slot
// that does, the requests they send, the server's answers and the slots whose time ran out.
#include "ArchiveTestSupport.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"

#include "support/net/game/FixedServerClock.h"

#include <cstdint>
#include <vector>

namespace archive_test {
namespace {

using Contents = CPelkoArchiveContents;

// These values are repeated here instead of taken from the client's headers, so a changed packet
// number in the client fails the tests.
constexpr uint16_t kListPacket = 3226;
constexpr uint16_t kStartPacket = 3227;
constexpr uint16_t kStopPacket = 3229;
constexpr uint16_t kPartnerPacket = 3231;

// Storage indexes and partner ids are different numbers in these tests: index 1 holds id 1001,
// index 2 holds 1002 and index 3 holds 1003. The archive's calls take the index, while incubator
// slots and requests carry the id.
class IncubatorTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        FireList(10, {{1, Partner(L"One", 5, kVirus)}, {2, Partner(L"Two", 6, kData)}, {3, Partner(L"Three", 7, kVirus)}},
                 {{1003, 0}});
        // The counts matter for the start answer: position 10 drops from three to two, while
        // position 11 holds a single item and is emptied. Position 12 holds the kind that the
        // incubator refuses.
        PutItem(10, kIncubationItem, 3);
        PutItem(11, kIncubationItem, 1);
        PutItem(12, kOtherItem, 1);
        // Slot 0 is free, slot 1 incubates partner 3 until 5000, slot 2 holds an item only.
        FireIncubators({{0, 0, 0}, {1003, kIncubationItem, 5000}, {0, kIncubationItem, 0}});
        // The incubator answer above already closes a waiting box and notifies the observer.
        // Without clearing, the tests that compare the whole recorded vectors would see those
        // entries too.
        printed->kPrinted.clear();
        printed->kClosed.clear();
        m_kObserver.kIds.clear();
    }
    // The result is dereferenced unchecked, so only the slots 0 to 2 filled by SetUp may be asked
    // for.
    const Contents::sIncubatorSlot& Slot(int nSlot) const { return *m_pArchive->FindIncubatorSlot(nSlot); }
    // Takes the storage index, not the partner id: InIncubator(3) asks about partner 1003.
    bool InIncubator(int nIndex) const { return m_pArchive->FindStorageSlot(nIndex)->bInIncubator != 0; }
};

TEST_F(IncubatorTest, TheListRequestAndItsAnswer)
{
    m_pArchive->RequestIncubatorList();
    ExpectNext(kListPacket, {});
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgWaiting});
    // Each triple is partner id, item id and end time. The zero end time in the second one must
    // overwrite the 5000 from SetUp, which is why slot 1 no longer incubates afterwards.
    FireIncubators({{1002, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(Slot(0).nPelkoSlotId, 1002);
    EXPECT_EQ(Slot(1).bIncubating, 0);
    EXPECT_EQ(m_kObserver.kIds, std::vector<int>{Contents::NOTIFY_INCUBATOR_READY});
    EXPECT_EQ(printed->kClosed, std::vector<int>{Contents::kMsgWaiting});
}

TEST_F(IncubatorTest, ASlotThatDoesNotIncubateStagesAtOnce)
{
    // The drop takes no arguments and works on the stored selection, so source and destination
    // must both be set before it. It clears the source again when the partner is staged.
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 1);
    m_pArchive->SetSelection(Contents::SELECT_DST_INCUBATOR, 0);
    m_pArchive->DropStoragePelkoOnIncubator();
    EXPECT_EQ(Slot(0).nPelkoSlotId, 1001);
    EXPECT_TRUE(InIncubator(1));
    EXPECT_EQ(m_kObserver.kIds, std::vector<int>{Contents::NOTIFY_INCUBATOR});
    EXPECT_EQ(m_pArchive->GetSrcStorage(), Contents::kNone);

    // A second item into one slot releases the first position before holding the new one.
    EXPECT_TRUE(m_pArchive->PutIncubatorItem(0, 10));
    // A staged item stays in the bag and only its position is locked.
    EXPECT_TRUE(m_pData->IsLockedPos(10));
    EXPECT_TRUE(m_pArchive->PutIncubatorItem(0, 11));
    EXPECT_FALSE(m_pData->IsLockedPos(10));
    EXPECT_TRUE(m_pData->IsLockedPos(11));
    // Both positions hold the same kind of item, so the id cannot tell which one is staged; only
    // the locks above can.
    EXPECT_EQ(Slot(0).nItemId, kIncubationItem);

    // Another kind of item is refused.
    m_pArchive->SetSelection(Contents::SELECT_ITEM_POS, 12);
    m_pArchive->SetSelection(Contents::SELECT_DST_INCUBATOR, 2);
    m_pArchive->DropItemOnIncubator();
    // Comparing the whole vector also proves that the earlier staging steps printed nothing.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgRefused});
    EXPECT_FALSE(m_pData->IsLockedPos(12));

    // The right click places a stored partner into the first slot without one, and takes it out again.
    m_pArchive->ToggleStoragePelkoIncubator(2);
    // Slot 0 already has 1001 and slot 1 has 1003, so the first slot without a partner is 2.
    EXPECT_EQ(Slot(2).nPelkoSlotId, 1002);
    m_pArchive->ToggleStoragePelkoIncubator(2);
    EXPECT_EQ(Slot(2).nPelkoSlotId, 0);
    EXPECT_FALSE(InIncubator(2));
    // Staging, swapping and taking out are purely local while a slot does not incubate: no packet
    // was sent during the whole test.
    ExpectNothingBeforeMarker();
}

TEST_F(IncubatorTest, AnIncubatingSlotAsksFirstAndRemembersTheSlotAndIndex)
{
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 2);
    m_pArchive->SetSelection(Contents::SELECT_DST_INCUBATOR, 1);
    m_pArchive->DropStoragePelkoOnIncubator();
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgReplacePelko);
    EXPECT_EQ(m_pArchive->GetConfirmSlot(), 1);
    // The pending partner is kept as storage index 2 and turned into id 1002 only in the request
    // below.
    EXPECT_EQ(m_pArchive->GetConfirmPelko(), 2);
    EXPECT_EQ(Slot(1).nPelkoSlotId, 1003) << "nothing changes before the server answers";
    Fire(Contents::EVENT_CONFIRM_REPLACE, nullptr);
    ExpectNext(kPartnerPacket, test::PayloadBuilder().I32(1).I32(1002).Data());
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgWaiting);

    // Removal uses the same packet as replacement, with 0 in place of the partner id.
    m_pArchive->RequestRemoveIncubatorPelko(1);
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgRemovePelko);
    Fire(Contents::EVENT_CONFIRM_REMOVE, nullptr);
    ExpectNext(kPartnerPacket, test::PayloadBuilder().I32(1).I32(0).Data());

    // Placing into an incubating slot without a partner.
    uint32_t nSlot = 1;
    // The two answers together build the state: the stop empties slot 1 completely, and the start
    // sets it incubating until 9000 without giving it a partner.
    Fire(Contents::EVENT_INCUBATION_STOPPED, &nSlot);
    // The temporary vector lives until the end of this statement, so its data is valid only while
    // the event is being handled.
    Fire(Contents::EVENT_INCUBATION_STARTED, std::vector<uint32_t>{1, 9000}.data());
    m_pArchive->SetSelection(Contents::SELECT_SRC_STORAGE, 2);
    m_pArchive->SetSelection(Contents::SELECT_DST_INCUBATOR, 1);
    m_pArchive->DropStoragePelkoOnIncubator();
    // The slot is empty now, so the question differs from the replacement above, yet the packet
    // that follows is identical.
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgAssignPelko);
    Fire(Contents::EVENT_CONFIRM_ASSIGN, nullptr);
    ExpectNext(kPartnerPacket, test::PayloadBuilder().I32(1).I32(1002).Data());
}

TEST_F(IncubatorTest, TheStartConfirmationSendsTheSlotAsAByte)
{
    // The arguments are the incubator slot and then the storage index, so partner 1001 goes into
    // slot 2.
    m_pArchive->AssignIncubatorPelko(2, 1);
    ASSERT_TRUE(m_pArchive->PutIncubatorItem(2, 10));
    m_pArchive->RequestIncubatorToggle(2);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgStartIncubation});
    Fire(Contents::EVENT_CONFIRM_START, nullptr);
    // Only the slot is a single byte; the partner id and the bag position follow as 32-bit values.
    // The partner packet writes its slot with 32 bits, so the two layouts must not be mixed up.
    ExpectNext(kStartPacket, test::PayloadBuilder().U8(2).I32(1001).I32(10).Data());
    EXPECT_EQ(printed->kPrinted.back(), Contents::kMsgWaiting);

    // A slot with an item but no partner offers no start.
    printed->kPrinted.clear();
    m_pArchive->PutIncubatorItem(0, 11);
    m_pArchive->RequestIncubatorToggle(0);
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(IncubatorTest, TheStopCancelledClearsThePendingFieldsAndAnUnsetAssignSendsNothing)
{
    // The toggle picks its question by the slot's state: slot 1 incubates and is offered a stop,
    // while a staged slot is offered a start.
    m_pArchive->RequestIncubatorToggle(1);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{Contents::kMsgStopIncubation});
    EXPECT_EQ(m_pArchive->GetSrcIncubator(), 1);
    int32_t nZero = 0;
    Fire(Contents::EVENT_CONFIRM_CANCEL, &nZero);
    EXPECT_EQ(m_pArchive->GetSrcIncubator(), Contents::kNone);
    EXPECT_EQ(m_pArchive->GetConfirmSlot(), Contents::kNone);
    // The cancel reset the confirm slot to kNone, so a late confirmation finds nothing pending and
    // must not send a request with that value.
    Fire(Contents::EVENT_CONFIRM_ASSIGN, nullptr);
    ExpectNothingBeforeMarker();

    // Taking the item out of an incubating slot means stopping it, so the stop confirmation sends
    // slot 1.
    m_pArchive->RequestRemoveIncubatorItem(1);
    Fire(Contents::EVENT_CONFIRM_STOP, nullptr);
    ExpectNext(kStopPacket, test::PayloadBuilder().U8(1).Data());
}

TEST_F(IncubatorTest, TheStartAnswerUsesOneItemOnlyNow)
{
    m_pArchive->AssignIncubatorPelko(0, 2);
    m_pArchive->PutIncubatorItem(0, 10);
    m_pArchive->AssignIncubatorPelko(2, 1);
    m_pArchive->PutIncubatorItem(2, 11);
    EXPECT_EQ(m_pData->GetInven().GetSlot(10)->GetCount(), 3u) << "placing takes nothing";

    // The answer carries the slot and the end time. Which bag position pays for the start comes
    // from the slot's own staging, not from the server.
    uint32_t aStarted[2] = {0, 7000};
    Fire(Contents::EVENT_INCUBATION_STARTED, aStarted);
    EXPECT_EQ(m_pData->GetInven().GetSlot(10)->GetCount(), 2u);
    EXPECT_FALSE(m_pData->IsLockedPos(10));
    EXPECT_EQ(Slot(0).nItemPos, Contents::kNone);
    EXPECT_EQ(Slot(0).nItemId, kIncubationItem) << "the id stays for display";
    EXPECT_EQ(Slot(0).nEndTime, 7000);
    EXPECT_EQ(Slot(0).bIncubating, 1);
    // Starting slot 0 leaves the partner flagged as placed; only its item staging ends.
    EXPECT_TRUE(InIncubator(2));

    uint32_t aLast[2] = {2, 7100};
    Fire(Contents::EVENT_INCUBATION_STARTED, aLast);
    // Position 11 held one item, so using it leaves type 0, the empty slot.
    EXPECT_EQ(m_pData->GetInven().GetSlot(11)->m_nType, 0u) << "the last item empties its slot";
    EXPECT_EQ(printed->kClosed, (std::vector<int>{Contents::kMsgWaiting, Contents::kMsgWaiting}));
}

TEST_F(IncubatorTest, TheAnswersEmptyOrChangeSlotsAndCloseTheWaitingBoxEvenForAnUnknownSlot)
{
    uint32_t nStopped = 1;
    Fire(Contents::EVENT_INCUBATION_STOPPED, &nStopped);
    EXPECT_EQ(Slot(1).nPelkoSlotId, 0);
    EXPECT_EQ(Slot(1).bIncubating, 0);
    EXPECT_EQ(Slot(1).nEndTime, 0);
    // The slot held 1003, so storage index 3 is free to be placed again.
    EXPECT_FALSE(InIncubator(3));

    sTACTICS_PAIR kPair;
    // The first value is the incubator slot and the second the partner id, where 0 takes the
    // partner out.
    kPair.nFirst = 2;
    kPair.nSecond = 1001;
    Fire(Contents::EVENT_INCUBATOR_PELKO, &kPair);
    EXPECT_EQ(Slot(2).nPelkoSlotId, 1001);
    kPair.nSecond = 0;
    Fire(Contents::EVENT_INCUBATOR_PELKO, &kPair);
    EXPECT_EQ(Slot(2).nPelkoSlotId, 0);
    EXPECT_FALSE(InIncubator(1));

    printed->kClosed.clear();
    // There are only slots 0 to 2. The waiting box has to close before or regardless of the slot
    // lookup, otherwise it would stay open after such an answer.
    uint32_t nUnknown = 7;
    uint32_t aUnknown[2] = {7, 100};
    kPair.nFirst = 7;
    Fire(Contents::EVENT_INCUBATION_STOPPED, &nUnknown);
    Fire(Contents::EVENT_INCUBATION_STARTED, aUnknown);
    Fire(Contents::EVENT_INCUBATOR_PELKO, &kPair);
    EXPECT_EQ(printed->kClosed, (std::vector<int>{Contents::kMsgWaiting, Contents::kMsgWaiting, Contents::kMsgWaiting}));
}

TEST_F(IncubatorTest, AnIncubationWhoseTimeRanOutEmptiesItsSlotWithoutAMessage)
{
    // Slot 1 ends at 5000, so the two checks sit on either side of the limit: 5000 - 4999 leaves 1
    // and keeps it, 5000 - 5000 leaves 0 and empties it.
    test::FixedServerClock kClock(4999);
    m_pArchive->CheckFinishedIncubations();
    EXPECT_EQ(Slot(1).bIncubating, 1) << "one second left is not below one";
    EXPECT_TRUE(m_kObserver.kIds.empty());
    kClock.now = 5000;
    m_pArchive->CheckFinishedIncubations();
    EXPECT_EQ(Slot(1).bIncubating, 0);
    EXPECT_EQ(Slot(1).nPelkoSlotId, 0);
    EXPECT_FALSE(InIncubator(3));
    // No notification came from the first check, so this single entry belongs to the slot that
    // finished.
    EXPECT_EQ(m_kObserver.kIds, std::vector<int>{Contents::NOTIFY_INCUBATOR});
    EXPECT_TRUE(printed->kPrinted.empty());
}

TEST_F(IncubatorTest, TheInformationTabReleasesTheStaging)
{
    m_pArchive->AssignIncubatorPelko(0, 2);
    m_pArchive->PutIncubatorItem(0, 10);
    // Leaving for this tab undoes what was only staged on the client: the lock and the partner go,
    // while the item id stays for display. Slot 1 is skipped because its incubation is running.
    m_pArchive->ShowInfoTab();
    EXPECT_FALSE(m_pData->IsLockedPos(10));
    EXPECT_EQ(Slot(0).nItemId, kIncubationItem);
    EXPECT_EQ(Slot(0).nPelkoSlotId, 0);
    EXPECT_FALSE(InIncubator(2));
    EXPECT_EQ(Slot(1).nPelkoSlotId, 1003) << "the incubating slot keeps its partner";
    // Only the last entry is checked, as the staging calls above may have notified before.
    EXPECT_EQ(m_kObserver.kIds.back(), Contents::NOTIFY_STORAGE);
}

} // namespace
} // namespace archive_test
