// The pending-request table: what each kind sends, when it is refused, what its answer changes and when
// it stops waiting.
#include "ServerSyncTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/shell/ShellGlobals.h"
#include "client/table/CsItemMng_records.h"

#include "TamerTestSupport.h"
#include "support/CriticalLogCapture.h"
#include "support/net/game/GameTables.h"
#include "support/ui/PlainWindows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace sync_test {
namespace {

using test::PayloadBuilder;

constexpr int kEventAskChange = 330;
constexpr int kEventGiftList = 143;
constexpr int kEventGuildFounded = 250;

// Id and count share m_nType through PackType, and every other field is zero. The scan tests rely
// on that: m_nRate starts at 0, so a written rate shows.
cItemData Record(uint32_t nID, uint32_t nCount)
{
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nID, nCount);
    return kItem;
}

TEST_F(ServerSyncTest, ASecondCareListRequestWhileTheFirstWaitsSendsNothing)
{
    int32_t nNpc = 7;
    int32_t nSecond = 9;
    m_kSync.AddWait(cData_ServerSync::CARE_SLOTS, 0, &nNpc, &nSecond);
    m_kSync.AddWait(cData_ServerSync::CARE_SLOTS, 0, &nNpc, &nSecond);

    // The second value, 9, does not appear in the frame; its second field is 0. ExpectNext takes
    // the one frame that was sent, so the silence after it shows that the repeated request added
    // none.
    ExpectNext(protocol::TypeCareSlotList, PayloadBuilder().U32(7).U32(0).Data());
    ExpectSilent();
    EXPECT_EQ(m_kSync.GetPendingCount(cData_ServerSync::CARE_SLOTS), 1);
}

TEST_F(ServerSyncTest, AKindThatMayWaitManyTimesNeedsOneAnswerEach)
{
    // Kind 40 accepts repeated waits under the same key and sends nothing itself. Three waits less
    // two answers leave one, so IsPending must hold until the third answer.
    for (int i = 0; i < 3; ++i)
        m_kSync.AddWait(40, 0);
    ASSERT_EQ(m_kSync.GetPendingCount(40), 3);
    m_kSync.RecvServer(40, 0);
    m_kSync.RecvServer(40, 0);
    EXPECT_TRUE(m_kSync.IsPending(40)) << "one answer is still due";
    m_kSync.RecvServer(40, 0);
    EXPECT_FALSE(m_kSync.IsPending(40));
    ExpectSilent();
}

TEST_F(ServerSyncTest, AnAnswerWithNothingPendingChangesNothing)
{
    // Money and item are set as in the accepted scan below, so an answer processed by mistake
    // would show in the fee, the rate or the hooks.
    m_kInven.SetMoney(1000, false);
    m_kInven.SetSlot(2, Record(501, 1));
    const uint8_t nAnswer = 4;
    m_kSync.RecvServer(cData_ServerSync::ELEMENT_SCAN, 0, &nAnswer);

    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), 1000);
    EXPECT_EQ(m_kInven.GetSlot(2)->m_nRate, 0);
    EXPECT_TRUE(m_kHooks.kCalls.empty());
    EXPECT_EQ(m_kSync.GetPendingCount(cData_ServerSync::ELEMENT_SCAN), 0);
}

TEST_F(ServerSyncTest, AnElementScanSendsItsValuesAndItsAnswerChargesTheFeeAndMarksTheItem)
{
    m_kInven.SetMoney(1000, false);
    m_kInven.SetSlot(2, Record(501, 1));
    int32_t nA = 11, nIndex = 2, nFee = 300, nD = -5;
    m_kSync.AddWait(cData_ServerSync::ELEMENT_SCAN, 0, &nA, &nIndex, &nFee, &nD);
    // The frame's order differs from the argument order: nD, nA, then the index as 16 bits. The
    // fee isn't sent.
    ExpectNext(protocol::TypeCashResult, PayloadBuilder().U32(static_cast<uint32_t>(-5)).U32(11).I16(2).Data());

    const uint8_t nAnswer = 4;
    // The answer is a single byte, the new rate. Which slot to mark and what to charge come from
    // the request, so 1000 - 300 leaves 700 and slot 2 gets rate 4.
    m_kSync.RecvServer(cData_ServerSync::ELEMENT_SCAN, 0, &nAnswer);
    EXPECT_EQ(m_kInven.GetMoney().GetTotal(), 700);
    EXPECT_EQ(m_kInven.GetSlot(2)->m_nRate, 4);
    EXPECT_EQ(m_kHooks.kCalls, std::vector<std::string>{"RefreshElementScan"});
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::ELEMENT_SCAN));
}

TEST_F(ServerSyncTest, APartnerTooFarFromTheTamerCannotEvolveOutsidePlayModeTwo)
{
    m_kPartner.SetPos(2601.0f, 0.0f, 0.0f);
    int32_t nTarget = 0x1234, nValue = 3;
    m_kSync.AddWait(cData_ServerSync::EVOLUTION, 0, &nTarget, &nValue);
    // The range is checked before anything is sent, so a refusal leaves a message, no wait and no
    // frame.
    EXPECT_EQ(printed->kPrinted, std::vector<int>{cData_ServerSync::kMsgTooFar});
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::EVOLUTION));
    ExpectNothingBeforeMarker();

    // The partner stays where it was; only the play mode changes, so the accepted request shows
    // that mode 2 skips the distance check. The int32_t arguments are narrowed to 16 and 8 bits in
    // the frame.
    g_nPlayMode = 2;
    m_kSync.AddWait(cData_ServerSync::EVOLUTION, 0, &nTarget, &nValue);
    ExpectNext(protocol::TypeEvolution, PayloadBuilder().U16(0x1234).U8(3).Data());
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::EVOLUTION));
}

TEST_F(ServerSyncTest, AnEvolutionWhileTheTradeWindowIsShownIsRefusedAndUndone)
{
    m_kHooks.bTradeShown = true;
    int32_t nTarget = 1, nValue = 0;
    m_kSync.AddWait(cData_ServerSync::EVOLUTION, 0, &nTarget, &nValue);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{cData_ServerSync::kMsgTradeOpen});
    // The count is checked as well as the frame: an entry left behind by the refusal would make
    // later evolution requests look as if one were still waiting.
    EXPECT_EQ(m_kSync.GetPendingCount(cData_ServerSync::EVOLUTION), 0);
    ExpectNothingBeforeMarker();
}

TEST_F(ServerSyncTest, AConfirmedEvolutionStartsTheRunningOneWithinRange)
{
    int32_t nTarget = 1, nValue = 0;
    m_kSync.AddWait(cData_ServerSync::EVOLUTION, 0, &nTarget, &nValue);
    ExpectNext(protocol::TypeEvolution, PayloadBuilder().U16(1).U8(0).Data());
    // A value of 1 confirms. The answer ends the EVOLUTION wait and adds an EVOLUTION_RUNNING one,
    // which also makes IsSkillPending true; the silence check shows that the second wait sends no
    // frame of its own.
    const int32_t nYes = 1;
    m_kSync.RecvServer(cData_ServerSync::EVOLUTION, 0, &nYes);

    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::EVOLUTION));
    EXPECT_EQ(m_kSync.GetPendingCount(cData_ServerSync::EVOLUTION_RUNNING), 1);
    EXPECT_TRUE(m_kSync.IsSkillPending());
    ExpectSilent();
}

TEST_F(ServerSyncTest, APartnerChangeRefusedByTheEventQueriesIsUndone)
{
    test::GameEventLog kAsked({kEventAskChange});
    // Listeners veto the change by writing to the event's payload. A 1 in its first byte is enough
    // to refuse, so the event has to be raised before the request is sent.
    kAsked.inspectors.push_back([](int, void* pPayload) { *static_cast<uint8_t*>(pPayload) = 1; });
    int32_t nMercenary = 2;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{cData_ServerSync::kMsgChangeRefused});
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
    // The key list is checked too, since undoing a wait has to remove its key and not just the
    // pending state.
    EXPECT_EQ(m_kSync.GetKeys(cData_ServerSync::PARTNER_CHANGE)->GetSize(), 0);
    ExpectNothingBeforeMarker();
}

TEST_F(ServerSyncTest, APartnerChangeKeepsTheLivePartnerAndSendsTheMercenaryIndex)
{
    // The level is changed only on the live partner, so 41 in m_kStartRecord can only have been
    // copied there by the AddWait below.
    m_kSeam.kPartnerValues[&m_kPartner]->nLevel = 41;
    int32_t nMercenary = 2;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    ExpectNext(protocol::TypeChangePartner, PayloadBuilder().U8(2).Data());
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
    EXPECT_EQ(m_kStartRecord.nLevel, 41) << "the start data's current-partner record took the live values";
}

TEST_F(ServerSyncTest, APartnerBusyWithAnActionCannotBeChanged)
{
    // Action state 2 is one that counts as busy; the request is refused with its own message and
    // leaves no wait.
    m_kSeam.kActionStates.insert({&m_kPartner, 2});
    int32_t nMercenary = 1;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    EXPECT_EQ(printed->kPrinted, std::vector<int>{cData_ServerSync::kMsgPartnerBusy});
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
    ExpectNothingBeforeMarker();
}

// The answer record followed by four bytes of further data.
struct sCHANGE_ANSWER
{
    cData_ServerSync::sPARTNER_CHANGE kHead;
    // A byte array needs no alignment, so it begins right after kHead, where the receiver looks
    // for the further data.
    uint8_t aData[4];
};

TEST_F(ServerSyncTest, APartnerChangeAnswerStartsTheChangeAndTheRunningChange)
{
    // The lambda is called on the spot to fill one record inside the initializer. The table must
    // stay alive while the partner carries the buff, so it is a local of the test and not a
    // temporary.
    test::BuffTable kBuffs({[] {
        CsBuffMng::sBUFF_INFO kInfo{};
        kInfo.nID = 50108;
        kInfo.nClass = 1;
        return kInfo;
    }()});
    ASSERT_TRUE(kBuffs.Loaded());
    // The buff is there to be removed: accepting the change must take it off the old partner.
    ASSERT_TRUE(m_kPartner.kBuffs.AddBuff(50108, 0, UINT32_MAX, 1, 0));
    int32_t nMercenary = 0;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);

    // Traced through the answer: 0x1005 names the partner object, 3 becomes stage 2 (one less),
    // 71016 is the model, -4 passes unchanged and 25000 becomes 2.5 seconds (divided by 10000).
    const sCHANGE_ANSWER kAnswer{{0x1005, 3, 71016, -4, 25000}, {1, 2, 3, 4}};
    m_kSync.RecvServer(cData_ServerSync::PARTNER_CHANGE, 0, &kAnswer);

    EXPECT_FALSE(m_kPartner.kBuffs.HasBuff(50108));
    // This has to be an ASSERT, since the next line takes a reference to the first element.
    ASSERT_EQ(m_kSeam.kChangeStarts.size(), 1u);
    const test::FakeCharacters::sCHANGE_START& kChange = m_kSeam.kChangeStarts[0];
    EXPECT_EQ(kChange.pPartner, &m_kPartner);
    EXPECT_EQ(kChange.nWay, 1);
    EXPECT_EQ(kChange.kStart.nModelID, 71016u);
    EXPECT_EQ(kChange.kStart.nStage, 2);
    // Reading pData after the call works only because kAnswer is still in scope; the pointer leads
    // into the caller's data.
    EXPECT_EQ(static_cast<const uint8_t*>(kChange.kStart.pData)[0], 1) << "the data after the record";
    EXPECT_FLOAT_EQ(kChange.kStart.fSeconds, 2.5f);
    EXPECT_EQ(kChange.kStart.nValue, -4);
    EXPECT_EQ(m_kSeam.Calls("LinkTamerPartner"), std::vector<std::string>{m_kSeam.Line("LinkTamerPartner", &m_kTamer, 0)}) << "no partner table: the model has no linked kind";
    // One wait replaces the other: the request is complete, and the running change is tracked
    // under its own kind until it ends.
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE_RUNNING));
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
    EXPECT_EQ(m_kHooks.kCalls, std::vector<std::string>{"RefreshTamerStatus"});
}

TEST_F(ServerSyncTest, TheProtocolsChangeAnswerCarriesTheModelStageNameLengthAndValue)
{
    test::BuffTable kBuffs({[] {
        CsBuffMng::sBUFF_INFO kInfo{};
        kInfo.nID = 50108;
        kInfo.nClass = 1;
        return kInfo;
    }()});
    ASSERT_TRUE(kBuffs.Loaded());
    ASSERT_TRUE(m_kPartner.kBuffs.AddBuff(50108, 0, UINT32_MAX, 1, 0));
    int32_t nMercenary = 0;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    std::wstring strName; // the further data read as a name, while they live
    // The name is copied inside the callback because pData is good only during the change start.
    // Reading it from kChangeStarts afterwards, as the test above does with its own local record,
    // would be too late here.
    m_kSeam.kOnChangeStart = [&strName](const test::FakeCharacters::sCHANGE_START& kChange) {
        strName = static_cast<const wchar_t*>(kChange.kStart.pData);
    };

    // The same numbers as in the raw answer above, now with a name instead of loose bytes; the
    // stage, seconds and value must come out the same on both paths.
    m_kSync.RecvPartnerChange(cData_ServerSync::PARTNER_CHANGE, {0x1005, 3, 71016, -4, 25000, L"Nemo"});

    EXPECT_FALSE(m_kPartner.kBuffs.HasBuff(50108));
    ASSERT_EQ(m_kSeam.kChangeStarts.size(), 1u);
    const sPARTNER_CHANGE_START& kStart = m_kSeam.kChangeStarts[0].kStart;
    EXPECT_EQ(kStart.nModelID, 71016u);
    EXPECT_EQ(kStart.nStage, 2);
    EXPECT_EQ(strName, L"Nemo") << "the name follows the record";
    EXPECT_FLOAT_EQ(kStart.fSeconds, 2.5f);
    EXPECT_EQ(kStart.nValue, -4);
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE_RUNNING));
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
}

TEST_F(ServerSyncTest, AChangeAnswersNameLongerThanTheRecordIsCutAndEndsWithItsZero)
{
    int32_t nMercenary = 0;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    std::wstring strName; // the further data read as a name, while they live
    m_kSeam.kOnChangeStart = [&strName](const test::FakeCharacters::sCHANGE_START& kChange) {
        strName = static_cast<const wchar_t*>(kChange.kStart.pData);
    };
    // Forty characters are more than the record's name field holds, which is what forces the cut.
    m_kSync.RecvPartnerChange(cData_ServerSync::PARTNER_CHANGE, {0x1005, 1, 71016, 0, 100, std::wstring(40, L'x')});

    ASSERT_EQ(m_kSeam.kChangeStarts.size(), 1u);
    // strName was built from a bare wchar_t pointer and so ran up to the first zero. Equality
    // therefore checks the length of the cut and the terminator together.
    EXPECT_EQ(strName, std::wstring(sStartCharacterEntry::kNameUnits, L'x'));
}

TEST_F(ServerSyncTest, AChangeAnswerNamingAnUnknownObjectCompletesWithALogLine)
{
    test::CriticalLogCapture kLog;
    int32_t nMercenary = 0;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    // 0x1009 is 4105 in decimal, the form the log line is searched for. An unknown object still
    // ends the wait, so the player isn't blocked from asking again.
    const cData_ServerSync::sPARTNER_CHANGE kAnswer{0x1009, 1, 71016, 0, 100};
    m_kSync.RecvServer(cData_ServerSync::PARTNER_CHANGE, 0, &kAnswer);

    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
    EXPECT_TRUE(m_kSeam.kChangeStarts.empty());
    EXPECT_NE(kLog.Text().find("4105"), std::string::npos) << kLog.Text();
}

TEST_F(ServerSyncTest, ANullChangeAnswerCompletesNothing)
{
    int32_t nMercenary = 0;
    m_kSync.AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nMercenary);
    // A null answer is treated differently from one with an unknown object: the wait stays, and a
    // proper answer can still complete it.
    m_kSync.RecvServer(cData_ServerSync::PARTNER_CHANGE, 0, nullptr);
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::PARTNER_CHANGE));
}

TEST_F(ServerSyncTest, AFusionEvolutionWithoutATargetIsUndone)
{
    // The seam reports no fusion target by default, so the wait is taken back within AddWait and
    // nothing is sent.
    m_kSync.AddWait(cData_ServerSync::FUSION_EVOLUTION, 0);
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::FUSION_EVOLUTION));
    ExpectSilent();
}

TEST_F(ServerSyncTest, AFusionEvolutionWithATargetAsksForTheQuickBarsEvolution)
{
    // With a target present, the request is passed on as an ordinary evolution using the quick
    // bar's target and its first value. The frame holds the partner's object id 0x1005 and 6, and
    // both kinds wait, since the inner EVOLUTION is a request of its own.
    m_kSeam.kFusionTarget.kOther = true;
    m_kHooks.pQuickEvolTarget = &m_kPartner;
    m_kHooks.anQuickEvolValues[0] = 6;
    m_kSync.AddWait(cData_ServerSync::FUSION_EVOLUTION, 0);

    ExpectNext(protocol::TypeEvolution, PayloadBuilder().U16(0x1005).U8(6).Data());
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::FUSION_EVOLUTION));
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::EVOLUTION));
}

TEST_F(ServerSyncTest, AGuildFoundingWithoutTheItemIsRefusedAndAnswered)
{
    test::GameEventLog kFounded({kEventGuildFounded});
    std::vector<int32_t> kPayload;
    kFounded.inspectors.push_back([&kPayload](int, void* p) {
        const auto* pFounded = static_cast<const cData_ServerSync::sGUILD_FOUNDED*>(p);
        // The fields are copied out during the event, so the check below doesn't need the payload
        // to live on.
        kPayload = {pFounded->nResult, pFounded->nInvenIndex};
    });
    m_kHooks.nTalkNpc = 77;
    wchar_t szName[] = L"Dawn";
    m_kSync.AddWait(cData_ServerSync::GUILD_CREATE, 0, szName);

    EXPECT_EQ(printed->kPrinted, std::vector<int>{cData_ServerSync::kMsgNoGuildItem});
    // A refusal still raises the event, so a listener waiting for the result hears of it: result
    // 0, and INT_MAX in place of an inventory index.
    EXPECT_EQ(kPayload, (std::vector<int32_t>{0, INT_MAX}));
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::GUILD_CREATE));
    ExpectNothingBeforeMarker();
}

TEST_F(ServerSyncTest, TheGiftListMapsEachWholeRecordByItsIndex)
{
    test::GameEventLog kLists({kEventGiftList});
    std::vector<std::vector<uint32_t>> kSeen;
    kLists.inspectors.push_back([&kSeen](int, void* p) {
        const auto* pList = static_cast<const cData_ServerSync::sGIFT_LIST*>(p);
        std::vector<uint32_t> kIds;
        for (const auto& [nIndex, kItem] : pList->kRecords)
            kIds.push_back(static_cast<uint32_t>(nIndex) * 1000 + kItem.GetId());
        kSeen.push_back(kIds);
    });
    const cItemData aRecords[3] = {Record(11, 1), Record(12, 1), Record(13, 1)};
    // A negative count must be read as an empty list: the event is still raised and the wait still
    // ends, which is why an empty vector is expected as the second entry.
    const struct { int16_t nCount; const char* szWhy; } kCases[] = {{3, "three records"}, {-1, "a negative count"}};
    for (const auto& kCase : kCases) {
        // Each case needs a wait of its own, since the answer to the previous one ended it and an
        // answer without a wait is ignored.
        m_kSync.AddWait(cData_ServerSync::GIFT_LIST, 0);
        ExpectNext(protocol::TypeCashList, {});
        m_kSync.RecvServer(cData_ServerSync::GIFT_LIST, 0, &kCase.nCount, aRecords);
        EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::GIFT_LIST)) << kCase.szWhy;
    }
    EXPECT_EQ(kSeen, (std::vector<std::vector<uint32_t>>{{11, 1012, 2013}, {}}));
}

TEST_F(ServerSyncTest, TheCashStorageKeepsAtMostItsSlots)
{
    std::vector<cItemData> kRecords(60);
    for (uint32_t i = 0; i < 60; ++i)
        kRecords[i] = Record(100 + i, 1);
    m_kSync.AddWait(cData_ServerSync::CASH_STORAGE, 0);
    ExpectNext(protocol::TypeCashStorageOpen, {});
    const int16_t nCount = 60;
    m_kSync.RecvServer(cData_ServerSync::CASH_STORAGE, 0, &nCount, kRecords.data());

    // Sixty records are offered but only kSlotCount may be stored. The excess is dropped, and the
    // answer still completes the wait.
    EXPECT_EQ(m_kData.GetCash().GetCount(), cData_Cash::kSlotCount);
    EXPECT_EQ(m_kData.GetCash().GetSlot(48)->GetId(), 148u);
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::CASH_STORAGE));
}

TEST_F(ServerSyncTest, TheRewardBoxFinishesInTheFrameAfterItsNpcAndItemAreAnswered)
{
    tamer_test::ItemTable kItems({{900, 10000}, {901, 500}});
    m_kInven.SetSlot(1, tamer_test::ItemStack(900, 2));
    // The box waits on the other two kinds. Answering them doesn't finish it; m_kData.Update()
    // does, once it finds neither of them pending.
    for (int32_t nKind : {cData_ServerSync::REWARD_BOX, cData_ServerSync::REWARD_NPC, cData_ServerSync::REWARD_ITEM})
        m_kSync.AddWait(nKind, 0);
    // A lock is set so that the end of the test can show that finishing the box clears the lock
    // list.
    m_kData.LockPos(4);
    // The window manager has to exist before the Update that finishes the box, as that call opens
    // window 84.
    test::PlainWindowManager<84> kWindows;  // the event sprite window

    // An Update with nothing answered must leave the box alone; the next one, with only the NPC
    // answered, must do so too.
    m_kData.Update();
    m_kSync.RecvServer(cData_ServerSync::REWARD_NPC, 0);
    m_kData.Update();
    EXPECT_TRUE(m_kSync.IsPending(cData_ServerSync::REWARD_BOX)) << "the item is not answered yet";
    EXPECT_EQ(m_kInven.GetSlot(1)->GetCount(), 2u);

    const cItemData kPrize = Record(901, 1);
    // The prize arrives here, but the box item is taken and the sprite window opened only in the
    // following Update. One box goes from a stack of 2, leaving 1.
    m_kSync.RecvServer(cData_ServerSync::REWARD_ITEM, 0, &kPrize);
    m_kData.Update();
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::REWARD_BOX));
    EXPECT_EQ(m_kInven.GetSlot(1)->GetCount(), 1u) << "one box taken";
    EXPECT_EQ(m_kHooks.kSpriteItems, std::vector<uint32_t>{901u});
    auto* pSprite = static_cast<test::PlainWindow*>(kWindows.Manager().GetWindow(84, 1));
    // ASSERT stops the test here, before the null pointer could be read for its open value.
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->nOpenValue, 1) << "opened in its capsule mode: sub id and open value 1";
    EXPECT_EQ(m_kInven.GetPendingItem().GetId(), 0u) << "the spare record is zeroed";
    EXPECT_EQ(m_kData.GetLockList().GetSize(), 0);
}

TEST_F(ServerSyncTest, TheSealCardWindowsGetTheirAnswerInTheSameCall)
{
    int32_t nSeal = 4, nB = 5, nC = 6;
    m_kSync.AddWait(cData_ServerSync::UNSEAL, 0, &nSeal, &nB, &nC);
    // Only the first value goes out, as 16 bits. The other two stay on this side and reach the
    // windows with it as {4, 5, 6}.
    ExpectNext(protocol::TypeItem3971, PayloadBuilder().U16(4).Data());
    EXPECT_EQ(m_kHooks.kUnsealAnswers, (std::vector<std::vector<int32_t>>{{4, 5, 6}}));
    // No RecvServer call is made in this test, so the wait must have ended within AddWait.
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::UNSEAL));
}

TEST_F(ServerSyncTest, RideRequestsAndTheItemRewardListSendEmptyFrames)
{
    m_kSync.AddWait(cData_ServerSync::RIDE_ON, 0);
    ExpectNext(protocol::TypeRideOn, {});
    m_kSync.AddWait(cData_ServerSync::RIDE_OFF, 0);
    ExpectNext(protocol::TypeRideOff, {});
    m_kSync.AddWait(cData_ServerSync::ITEM_REWARD, 0);
    ExpectNext(protocol::TypeItemRewardList, {});
    // Sending is not completion: these kinds stay pending until an answer comes, unlike UNSEAL.
    for (int32_t nKind : {cData_ServerSync::RIDE_ON, cData_ServerSync::RIDE_OFF, cData_ServerSync::ITEM_REWARD})
        EXPECT_TRUE(m_kSync.IsPending(nKind)) << nKind;
}

TEST_F(ServerSyncTest, AKindOutsideTheTableIsIgnoredWithALogLine)
{
    test::CriticalLogCapture kLog;
    // Both sides of the valid range are tried, one number above it and one below. Neither may add
    // a wait or send a frame, and an answer for such a kind returns 0.
    m_kSync.AddWait(46, 0);
    m_kSync.AddWait(-1, 0);
    EXPECT_EQ(m_kSync.RecvServer(46, 0), 0);
    EXPECT_FALSE(m_kSync.IsPending(46));
    EXPECT_NE(kLog.Text().find("46"), std::string::npos);
    ExpectSilent();
}

TEST_F(ServerSyncTest, AResetEndsEveryWaitAndKeepsTheKeyBuffers)
{
    m_kSync.AddWait(40, 8);
    m_kSync.AddWait(40, 9);
    m_kSync.AddWait(cData_ServerSync::REWARD_BOX, 1);
    // The capacity is read before the reset, as it is the value that must survive it.
    const int32_t nCapacity = m_kSync.GetKeys(40)->GetCapacity();
    m_kData.ResetForWorld();

    EXPECT_FALSE(m_kSync.IsPending(40));
    EXPECT_FALSE(m_kSync.IsPending(cData_ServerSync::REWARD_BOX));
    EXPECT_EQ(m_kSync.GetKeys(40)->GetSize(), 0);
    EXPECT_EQ(m_kSync.GetKeys(40)->GetCapacity(), nCapacity);
    // Without this, equal capacities of 0 would pass, and nothing would be shown about keeping the
    // buffer.
    EXPECT_GT(nCapacity, 0);
}

TEST_F(ServerSyncTest, AnAnswerRemovesTheFirstEntryOfItsKey)
{
    m_kSync.AddWait(40, 8);
    m_kSync.AddWait(40, 9);
    m_kSync.AddWait(40, 8);
    // Of the keys 8, 9, 8 the first goes and the rest keep their order, giving 9, 8. Removing the
    // last match, or moving the last entry into the gap, would give 8, 9 instead.
    m_kSync.RecvServer(40, 8);
    const UI::cGrowArray<int32_t>& kKeys = *m_kSync.GetKeys(40);
    ASSERT_EQ(kKeys.GetSize(), 2);
    EXPECT_EQ(kKeys[0], 9);
    EXPECT_EQ(kKeys[1], 8);
}

TEST_F(ServerSyncTest, ARequestIsFreeWithNothingPendingOrWithItsKeyAmongThePendingOnes)
{
    EXPECT_TRUE(m_kSync.IsRequestFree(40, 0)) << "nothing pending";
    m_kSync.AddWait(40, 8);
    m_kSync.AddWait(40, 9);
    EXPECT_TRUE(m_kSync.IsRequestFree(40, 9)) << "the key waits already";
    // The pending keys are 8 and 9. Key 0 is not one of them, so it has to wait until both are
    // answered, while key 9 was let through.
    EXPECT_FALSE(m_kSync.IsRequestFree(40, 0)) << "another key";
    m_kSync.RecvServer(40, 8);
    m_kSync.RecvServer(40, 9);
    EXPECT_TRUE(m_kSync.IsRequestFree(40, 0)) << "both answered";
    EXPECT_TRUE(m_kSync.IsRequestFree(-1, 0)) << "a kind outside the table has nothing pending";
    // kKindCount is the first number past the table and -1 the last before it, so both bounds of
    // the range check are covered.
    EXPECT_TRUE(m_kSync.IsRequestFree(cData_ServerSync::kKindCount, 0));
}

} // namespace
} // namespace sync_test
