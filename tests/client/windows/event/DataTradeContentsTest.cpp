// The data trade model (content 14): the pages it opens, the busy guard, the cost questions, the check
// before an exchange, the request it sends and the results it applies.
#include "DataTradeTestSupport.h"

#include "client/network/cNetwork.h"
#include "client/shell/event/ContentsStream.h"
#include "client/windows/event/datatrade/DataTradeContents.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <cstring>

namespace test {
namespace {

using Model = DataTradeContents;
using DataTradeModelTest = DataTradeTest;

// --- pages and the busy guard ---

TEST_F(DataTradeModelTest, OpeningTheSelectionPageWhileTheEffectPlaysChangesNothing)
{
    TradeObserver kObserver(*m_pModel);
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    // The effect's start has sent its own notification. Clearing the list leaves room for those
    // that the refused opening would cause.
    kObserver.kIds.clear();
    bool bEntered = true;
    // The centre's entry passes a flag with the event; the page's own select button fires the same
    // event without one. Both are refused while the effect plays.
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT, &bEntered);
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_NONE);
    EXPECT_FALSE(Shown(WT_DATA_TRADE_SELECT));
    EXPECT_TRUE(kObserver.kIds.empty());
}

TEST_F(DataTradeModelTest, TheCentreOpensTheSelectionPageAndAChoiceItsExchangePage)
{
    LoadTables();
    TradeObserver kObserver(*m_pModel);
    bool bEntered = true;
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT, &bEntered);
    EXPECT_TRUE(Shown(154));
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_SELECT);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_RESET}));

    // Type 1 leads to window 156 and type 2 to window 157. The selection page itself is window
    // 154.
    m_pModel->SelectTradeType(1);
    EXPECT_FALSE(Shown(154));
    EXPECT_TRUE(Shown(156));
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_UPGRADE);
    // DT_NOTIFY_RESET has the value 0, so this is the reset of the selection page followed by the
    // reset of the exchange page.
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{0, 0}));

    // The page's select button leads back: its page closes, the selection page opens again.
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    EXPECT_FALSE(Shown(156));
    EXPECT_TRUE(Shown(154));

    // No page belongs to type 7. The open page still closes and the type falls back to none. The
    // three resets counted below come from the selection page, type 1 and the selection page
    // again.
    m_pModel->SelectTradeType(7);
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_NONE);
    for (const int nType : {154, 155, 156, 157})
        EXPECT_FALSE(Shown(nType)) << nType;
    EXPECT_EQ(kObserver.kIds.size(), 3u) << "no reset for a type that opens nothing";
}

TEST_F(DataTradeModelTest, LeavingClosesThePageAndPopsTheCentre)
{
    LoadTables();
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(2);
    ASSERT_TRUE(Shown(157));
    // Checked before leaving as well, so the queued command below can come from LeaveTradeCenter
    // alone.
    EXPECT_FALSE(m_pFlows->HasQueuedCommand());
    m_pModel->LeaveTradeCenter();
    EXPECT_FALSE(Shown(157));
    EXPECT_EQ(m_pModel->GetTradeType(), Model::DT_TYPE_NONE);
    EXPECT_TRUE(m_pFlows->HasQueuedCommand()) << "flow 11's pop is queued";
}

TEST_F(DataTradeModelTest, TheExchangeStartsBeforeItIsBusyAndEndsOnlyOnAnExchangePage)
{
    LoadTables();
    TradeObserver kObserver(*m_pModel);
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(2);
    kObserver.kIds.clear();
    kObserver.kBusy.clear();
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_EXCHANGE_START}));
    // The observer notes the busy state as each notification arrives. False here means that the
    // flag is set after the observers have been told, so they still find the model free.
    EXPECT_EQ(kObserver.kBusy, (std::vector<bool>{false}));
    EXPECT_TRUE(m_pModel->IsBusy());
    m_pModel->OnExchangeEffectEnd();
    // The end of the effect is turned into the send notification of the open type, here type 2. It
    // also releases the busy guard.
    EXPECT_EQ(kObserver.kIds.back(), Model::DT_NOTIFY_EVOLUTION_SEND);
    EXPECT_FALSE(m_pModel->IsBusy());

    // On the selection page the end of an effect changes nothing.
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    Fire(Model::GE_DATA_TRADE_EXCHANGE_START);
    kObserver.kIds.clear();
    m_pModel->OnExchangeEffectEnd();
    EXPECT_TRUE(kObserver.kIds.empty());
    EXPECT_TRUE(m_pModel->IsBusy());
}

// --- cost ---

TEST_F(DataTradeModelTest, TheCostRowsOfATypeAreFoundByTheirOrder)
{
    // A row is type, item, order and count. Orders begin at 1 and row indexes at 0, so the order 2
    // row of type 1 answers at index 1 while index 0 reads as empty.
    LoadTables({{0, kCostItem, 1, 3}, {1, kSecondItem, 2, 4}});
    EXPECT_EQ(m_pModel->GetCostRowCount(0), 1);
    EXPECT_EQ(m_pModel->GetCostItem(0, 0), kCostItem);
    EXPECT_EQ(m_pModel->GetCostCount(0, 0), 3);
    EXPECT_EQ(m_pModel->GetCostRowCount(1), 1) << "a row of order 2 alone";
    EXPECT_EQ(m_pModel->GetCostItem(1, 0), 0);
    EXPECT_EQ(m_pModel->GetCostCount(1, 0), 0);
    EXPECT_EQ(m_pModel->GetCostCount(1, 1), 4);
    // A type without rows gives -1 for the counts, which differs from the 0 of a missing row
    // inside a known type. The item is 0 in both cases.
    EXPECT_EQ(m_pModel->GetCostRowCount(2), -1) << "a type the table lacks";
    EXPECT_EQ(m_pModel->GetCostCount(2, 0), -1);
    EXPECT_EQ(m_pModel->GetCostItem(2, 0), 0);

    // The holding is summed over the stacks: 2 in slot 0 and 1 in slot 5 just meet the cost of 3.
    // Emptying slot 5 leaves 2, which is too few.
    GiveItems(0, kCostItem, 2);
    GiveItems(5, kCostItem, 1);
    EXPECT_EQ(m_pModel->GetOwnedCostItems(0), 3);
    EXPECT_TRUE(m_pModel->HasEnoughCostItems(0));
    GiveItems(5, 0, 0);
    EXPECT_FALSE(m_pModel->HasEnoughCostItems(0));
}

TEST_F(DataTradeModelTest, TheCheckNeedsARowThatItsOwnItemPays)
{
    // Two rows of different items: their summed holding would pass, but no row can be paid.
    LoadTables({{0, kCostItem, 1, 3}, {0, kSecondItem, 2, 3}});
    // Two of each item make 4 together, more than the 3 that a row asks for, yet each row is one
    // short. A third piece of the second item pays the second row, and one payable row is enough.
    GiveItems(0, kCostItem, 2);
    GiveItems(1, kSecondItem, 2);
    EXPECT_EQ(m_pModel->GetOwnedCostItems(0), 4);
    EXPECT_FALSE(m_pModel->HasEnoughCostItems(0));
    GiveItems(1, kSecondItem, 3);
    EXPECT_TRUE(m_pModel->HasEnoughCostItems(0));
}

// --- the check before an exchange ---

struct CheckCase
{
    const char* szWhat;
    int nType;
    bool bLeft;
    bool bRight;
    // Changes the two partner records just before the request, to make the difference or likeness
    // that the case is about.
    void (*fnPrepare)(sCHAR_INFO& kLeft, sCHAR_INFO& kRight);
    uint32_t nOwned;
    // The single message expected. 30804 goes with a true answer; 30800 stands for a missing side,
    // 30805 for values that count as equal and 11040 for too few cost items.
    int nMessage;
    bool bAnswer;
};

void SameRecords(sCHAR_INFO&, sCHAR_INFO&)
{
}
void Scales12399And12300(sCHAR_INFO& kLeft, sCHAR_INFO& kRight)
{
    // Scales are compared in whole percent: 1.2399 and 1.23 both come down to 123, so an exchange
    // would change nothing.
    kLeft.fScale = static_cast<float>(12399 / 10000.0);
    kRight.fScale = static_cast<float>(12300 / 10000.0);
}
void Scales12400And12399(sCHAR_INFO& kLeft, sCHAR_INFO& kRight)
{
    // One ten-thousandth apart, but on two sides of a percent step: 124 against 123. Together with
    // the pair above this shows that the fraction is cut off and not rounded.
    kLeft.fScale = static_cast<float>(12400 / 10000.0);
    kRight.fScale = static_cast<float>(12399 / 10000.0);
}
void EnchantsDifferIn3And5(sCHAR_INFO& kLeft, sCHAR_INFO& kRight)
{
    // Beside entries 3 and 5 of the second array, entry 0 of the first array differs too. The case
    // expects 30805, so none of these three differences counts.
    DataTradeRecord::SetSecondEnchant(kLeft, 3, 9);
    DataTradeRecord::SetSecondEnchant(kRight, 5, 9);
    DataTradeRecord::SetFirstEnchant(kRight, 0, 9);
}
void EnchantsDifferIn4(sCHAR_INFO& kLeft, sCHAR_INFO&)
{
    DataTradeRecord::SetSecondEnchant(kLeft, 4, 2);
}
void EvolutionsDifferAboveTheStateBits(sCHAR_INFO& kLeft, sCHAR_INFO& kRight)
{
    for (int k = 0; k < sCHAR_INFO::kEvolutionSlots; ++k) {
        // 0x15 and 0x105 share the low four bits, 5, and differ above them. The comparison looks
        // at the low bits, so these slots are equal.
        kLeft.aEvoSlot[k].nFlags = 0x15;
        kRight.aEvoSlot[k].nFlags = 0x105;
    }
}
void EvolutionsDifferInSlot16(sCHAR_INFO& kLeft, sCHAR_INFO&)
{
    // A difference in this one slot is enough to allow the exchange, which shows that the
    // comparison reaches as far as index 16.
    kLeft.aEvoSlot[16].nFlags = 1;
}

TEST_F(DataTradeModelTest, TheExchangeIsCheckedBeforeItIsAskedFor)
{
    LoadTables();
    const CheckCase kCases[] = {
        {"a missing side", 0, true, false, &SameRecords, 3, 30800, false},
        {"12399 and 12300 are both 123 %", 0, true, true, &Scales12399And12300, 3, 30805, false},
        {"12400 and 12399 differ", 0, true, true, &Scales12400And12399, 3, 30804, true},
        {"enchants differing only in entries 3 and 5", 1, true, true, &EnchantsDifferIn3And5, 3, 30805, false},
        {"enchants differing in entry 4", 1, true, true, &EnchantsDifferIn4, 3, 30804, true},
        {"equal evolution state bits", 2, true, true, &EvolutionsDifferAboveTheStateBits, 3, 30805, false},
        {"evolution slot 16 differs", 2, true, true, &EvolutionsDifferInSlot16, 3, 30804, true},
        {"one cost item short", 0, true, true, &Scales12400And12399, 2, 11040, false},
    };
    for (const CheckCase& kCase : kCases) {
        // Going back to the selection page before each case lets the exchange page open anew,
        // whichever type the last case used.
        Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
        m_pModel->SelectTradeType(kCase.nType);
        sCHAR_INFO& kLeft = SetPartner(1, kSpecies, L"Left");
        sCHAR_INFO& kRight = SetPartner(2, kSpecies, L"Right");
        kCase.fnPrepare(kLeft, kRight);
        GiveItems(0, kCostItem, kCase.nOwned);
        Printed().clear();
        std::wstring kFirstArgument;
        // The hook keeps a reference to a string that lives for one round of the loop. It is
        // therefore taken off at the end of the round, before the string is gone.
        m_pPrinted->kOnPrint = [&kFirstArgument](int, void* P1) {
            kFirstArgument = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
        };
        const bool bAnswer =
            m_pModel->RequestExchange(kCase.bLeft ? &kLeft : nullptr, kCase.bRight ? &kRight : nullptr, L"Wyrm");
        EXPECT_EQ(bAnswer, kCase.bAnswer) << kCase.szWhat;
        EXPECT_EQ(Printed(), (std::vector<int>{kCase.nMessage})) << kCase.szWhat;
        if (kCase.nMessage == 11040) {
            EXPECT_EQ(kFirstArgument, L"Chip") << "the item of the last cost row";
        } else if (kCase.nMessage != 30800) {
            EXPECT_EQ(kFirstArgument, L"Wyrm") << kCase.szWhat;
        }
        m_pPrinted->kOnPrint = nullptr;
    }
}

TEST_F(DataTradeModelTest, TheTradeMessagesNameTheTitleOfTheOpenType)
{
    LoadTables();
    std::wstring kTitle;
    m_pPrinted->kOnPrintAll = [&kTitle](int, const std::array<void*, 5>& kArguments) {
        kTitle = kArguments[1] != nullptr ? static_cast<const wchar_t*>(kArguments[1]) : L"(none)";
    };
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    // The selection page has no type with a title, so this message is dropped entirely. 30801
    // below is printed on an exchange page, but without a title argument.
    m_pModel->ShowTradeMessage(30805, L"Wyrm");
    EXPECT_TRUE(Printed().empty()) << "no title on the selection page";
    m_pModel->SelectTradeType(1);
    m_pModel->ShowTradeMessage(30805, L"Wyrm");
    EXPECT_EQ(kTitle, L"Enchant");
    m_pModel->ShowTradeMessage(30801, L"Wyrm");
    EXPECT_EQ(kTitle, L"(none)");
    EXPECT_EQ(Printed(), (std::vector<int>{30805, 30801}));
}

// --- the request ---

TEST_F(DataTradeModelTest, TheRequestGoesOutOnlyForTwoSlotsAndAConnection)
{
    LoadTables();
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(1);
    ContentsStream kBoth1;
    // The stream holds the two slot numbers and then the name. Naming slot 1 twice leaves nothing
    // to exchange, so the request is dropped without a message.
    kBoth1.WriteInt(1);
    kBoth1.WriteInt(1);
    kBoth1.WriteWString(L"Wyrm");
    m_pModel->SendTradeRequest(kBoth1);
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNothingBeforeMarker();

    ContentsStream kRequest;
    kRequest.WriteInt(1);
    kRequest.WriteInt(2);
    kRequest.WriteWString(L"Wyrm");
    m_pModel->SendTradeRequest(kRequest);
    EXPECT_EQ(Printed(), (std::vector<int>{30803}));
    // After the leading number come the open type, 1, and the two slots, narrowed from ints to
    // single bytes. The name in the stream serves the message and is not sent.
    m_kNet.ExpectNext(3242, PayloadBuilder().U32(90018).U32(1).U8(1).U8(2).Data());
}

TEST_F(DataTradeModelTest, WithoutAConnectionTheRequestIsNeitherSentNorAnnounced)
{
    LoadTables();
    Fire(Model::GE_DATA_TRADE_OPEN_SELECT);
    m_pModel->SelectTradeType(0);
    // Takes the connection away for this one call and keeps it, so that it is back in place before
    // the checks on the network run.
    cCliGame* pGame = std::exchange(net::g_pGame, nullptr);
    ContentsStream kRequest;
    kRequest.WriteInt(2);
    kRequest.WriteInt(3);
    kRequest.WriteWString(L"Wyrm");
    m_pModel->SendTradeRequest(kRequest);
    net::g_pGame = pGame;
    EXPECT_TRUE(Printed().empty());
    m_kNet.ExpectNothingBeforeMarker();
}

// --- results ---

class DataTradeResultTest : public DataTradeTest
{
protected:
    void SetUp() override
    {
        DataTradeTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadTables();
        SetPartner(1, kSpecies, L"Left");
        SetPartner(2, kSpecies, L"Right");
        // Five pieces against the default cost of 3: a result that is applied leaves 2, a dropped
        // or refused one leaves 5.
        GiveItems(0, kCostItem, 5);
    }
    // Slots are numbered from 1 as in the packets, records from 0.
    sCHAR_INFO& Record(int nSlot) { return *m_pData->GetTactics().GetRecord(nSlot - 1); }
};

TEST_F(DataTradeResultTest, ASizeResultSetsBothScalesAndHatchLevelsAndTakesTheCost)
{
    TradeObserver kObserver(*m_pModel);
    // The payload is the type, the two slots, the outcome and then a hatch level and a scale for
    // each side. Scales travel in ten-thousandths, so 12399 becomes 1.2399.
    m_kNet.Deliver(3242, PayloadBuilder().I32(0).U8(1).U8(2).I32(1).U8(4).U16(12399).U8(2).U16(9000));
    EXPECT_FLOAT_EQ(Record(1).fScale, 1.2399f);
    EXPECT_FLOAT_EQ(Record(2).fScale, 0.9f);
    EXPECT_EQ(DataTradeRecord::HatchLevel(Record(1)), 4);
    EXPECT_EQ(DataTradeRecord::HatchLevel(Record(2)), 2);
    EXPECT_EQ(Owned(kCostItem), 2u);
    ASSERT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_SCALE_RESULT}));
    // Two slot bytes and, for each side, one level byte and a two-byte scale: 2 + 2 * 3 = 8.
    EXPECT_EQ(kObserver.kStreams[0].size(), 8u) << "the result's own stream";
}

TEST_F(DataTradeResultTest, AnEnchantResultSetsTheLevelAndBothArrays)
{
    TradeObserver kObserver(*m_pModel);
    PayloadBuilder kPayload;
    // The slots arrive as 2 and then 1, so a mix-up between packet order and slot order would
    // show: the first block belongs to record 2.
    kPayload.I32(1).U8(2).U8(1).I32(1);
    for (uint16_t nSide = 0; nSide < 2; ++nSide) {
        kPayload.U16(static_cast<uint16_t>(10 + nSide));
        // Twelve values follow the level, six for each array. Values 0 to 5 fill the first array
        // and 6 to 11 the second, so entry 5 of the second array is 100 + 11 = 111.
        for (uint16_t i = 0; i < 12; ++i)
            kPayload.U16(static_cast<uint16_t>(100 * (nSide + 1) + i));
    }
    m_kNet.Deliver(3242, kPayload);
    EXPECT_EQ(DataTradeRecord::EnchantLevel(Record(2)), 10) << "slot A is 2";
    EXPECT_EQ(DataTradeRecord::EnchantLevel(Record(1)), 11);
    EXPECT_EQ(DataTradeRecord::FirstEnchant(Record(2), 0), 100);
    EXPECT_EQ(DataTradeRecord::SecondEnchant(Record(2), 5), 111);
    EXPECT_EQ(DataTradeRecord::FirstEnchant(Record(1), 5), 205);
    EXPECT_EQ(DataTradeRecord::SecondEnchant(Record(1), 4), 210);
    EXPECT_EQ(Owned(kCostItem), 2u);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_UPGRADE_RESULT}));
}

TEST_F(DataTradeResultTest, AnEvolutionResultCopiesTheSentSlotsAndKeepsTheirOtherBits)
{
    for (int k = 0; k < sCHAR_INFO::kEvolutionSlots; ++k) {
        // The starting values have bits set in the parts that a result must not touch: the upper 6
        // bits of the packed word and the flag bits above the lowest four.
        Record(1).aEvoSlot[k].nPacked = 0xFC000000u | 7u;
        Record(1).aEvoSlot[k].nFlags = 0x100u | 0x2u;
    }
    TradeObserver kObserver(*m_pModel);
    PayloadBuilder kPayload;
    kPayload.I32(2).U8(1).U8(2).I32(1);
    kPayload.U8(3);
    // The flags sent end in 1 and have the upper bits set. Mixed with the stored 0x102 they must
    // give 0x101: the 1 is taken over, the 0x100 stays and the other sent bits are ignored.
    for (int k = 1; k <= 3; ++k)
        kPayload.U32(0xFFFFFFFFu).U32(0xFFFFFFF1u).U8(1).U8(2).U8(3).U8(4).U8(5).U8(static_cast<uint8_t>(k));
    kPayload.U8(1).U32(5).U32(1).Zeros(6);
    m_kNet.Deliver(3242, kPayload);

    const sCHAR_INFO& kLeft = Record(1);
    EXPECT_EQ(kLeft.nEvoSlotCount, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(kLeft.aEvoSlot[k].nPacked, 0xFFFFFFFFu) << "the low 26 bits sent, the high ones kept";
        EXPECT_EQ(kLeft.aEvoSlot[k].nFlags, 0x101u) << "the low 4 bits sent, the others kept";
        EXPECT_EQ(kLeft.aEvoSlot[k].aBytes[5], k);
    }
    // Sent slots are stored from index 1. With a count of 3, index 0 and those from 4 on keep
    // their starting values.
    for (const int k : {0, 4, 16}) {
        EXPECT_EQ(kLeft.aEvoSlot[k].nPacked, 0xFC000007u) << k;
        EXPECT_EQ(kLeft.aEvoSlot[k].nFlags, 0x102u) << k;
    }
    EXPECT_EQ(Record(2).nEvoSlotCount, 1);
    EXPECT_EQ(Record(2).aEvoSlot[1].nFlags, 1u);
    EXPECT_EQ(kObserver.kIds, (std::vector<int>{Model::DT_NOTIFY_EVOLUTION_RESULT}));
    EXPECT_EQ(Owned(kCostItem), 2u);
}

// Event 74's stream as the handler writes it, with the counts given.
ContentsStream EvolutionStream(uint8_t nSlotA, uint8_t nCountA)
{
    ContentsStream kStream;
    kStream.WriteByte(nSlotA);
    kStream.WriteByte(2);
    // 17 slots of 14 bytes each: two four-byte words and six single bytes. Byte 4 is the lowest
    // byte of the flags, so slot 1 carries the flag value 1.
    uint8_t aSlots[17][14] = {};
    aSlots[1][4] = 1;
    // The array always has 17 entries, whatever count is written here. A wrong count is thus the
    // one thing amiss with the stream.
    kStream.WriteByte(nCountA);
    kStream.WriteFixedArray(17, aSlots, sizeof(aSlots));
    kStream.WriteByte(1);
    kStream.WriteFixedArray(17, aSlots, sizeof(aSlots));
    return kStream;
}

TEST_F(DataTradeResultTest, AResultNamingNoRecordOrTooManySlotsOrEndingEarlyIsDropped)
{
    TradeObserver kObserver(*m_pModel);
    const sCHAR_INFO kBefore = Record(2);
    ContentsStream kSlot9 = EvolutionStream(9, 1);
    Fire(Model::GE_DATA_TRADE_EVOLUTION_RESULT, &kSlot9);
    // Slots are filled from index 1, so 16 is the highest count that fits. 17 would reach one past
    // the last slot.
    ContentsStream kCount17 = EvolutionStream(1, 17);
    Fire(Model::GE_DATA_TRADE_EVOLUTION_RESULT, &kCount17);
    ContentsStream kShort;
    kShort.WriteByte(1);
    kShort.WriteByte(2);
    // The stream stops after 4 bytes where a size result needs 8. Record 2, which it never gets
    // to, and the cost items must both stay as they were.
    kShort.WriteShort(12000);
    Fire(Model::GE_DATA_TRADE_SCALE_RESULT, &kShort);
    ContentsStream kSlot0;
    for (const uint8_t nByte : {0, 2})
        kSlot0.WriteByte(nByte);
    // Twelve more bytes make the stream longer than a size result needs, so it can be refused for
    // its slot number 0 but not for its length.
    for (int i = 0; i < 3; ++i)
        kSlot0.WriteInt(0);
    Fire(Model::GE_DATA_TRADE_SCALE_RESULT, &kSlot0);

    EXPECT_TRUE(kObserver.kIds.empty());
    EXPECT_EQ(std::memcmp(&Record(2), &kBefore, sizeof(kBefore)), 0) << "nothing written";
    EXPECT_EQ(Owned(kCostItem), 5u) << "nothing taken";
}

TEST_F(DataTradeResultTest, WithTheFirstRowUnaffordableTheSecondRowIsTakenUnitByUnit)
{
    // The first row asks for 9 of an item held 5 times and cannot be paid. The second asks for 3
    // of an item held 2 + 2 times, so it is the one that is charged.
    LoadTables({{0, kCostItem, 1, 9}, {0, kSecondItem, 2, 3}});
    GiveItems(0, kCostItem, 5);
    GiveItems(1, kSecondItem, 2);
    GiveItems(2, kSecondItem, 2);
    m_kNet.Deliver(3242, PayloadBuilder().I32(0).U8(1).U8(2).I32(1).U8(1).U16(10000).U8(1).U16(10000));
    EXPECT_EQ(Owned(kCostItem), 5u);
    EXPECT_EQ(Owned(kSecondItem), 1u);
    EXPECT_EQ(m_pData->GetInven().GetSlot(1)->GetCount(), 0u) << "the first stack emptied unit by unit";
    // Three units are taken in slot order: both from slot 1, then one from slot 2, which keeps 1.
    EXPECT_EQ(m_pData->GetInven().GetSlot(2)->GetCount(), 1u);
}

TEST_F(DataTradeResultTest, ARefusedResultChangesNothing)
{
    TradeObserver kObserver(*m_pModel);
    // The same payload as in the size test, but with 0 in the outcome field after the slots. The
    // values behind it are complete, so that field alone decides that nothing is applied.
    m_kNet.Deliver(3242, PayloadBuilder().I32(0).U8(1).U8(2).I32(0).U8(4).U16(12399).U8(2).U16(9000));
    EXPECT_FLOAT_EQ(Record(1).fScale, 1.0f);
    EXPECT_EQ(Owned(kCostItem), 5u);
    EXPECT_TRUE(kObserver.kIds.empty());
}

} // namespace
} // namespace test
