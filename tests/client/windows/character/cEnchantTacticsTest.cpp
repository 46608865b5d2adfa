// The partner enchant window's rules: the stat choice and its limits, the grade list, registering items
// on both tabs, the gain texts, the start button, the answers' bookkeeping and the tutorial's points.
#include "EnchantTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cRadioButton.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

constexpr const char* kRegisterSound = "System\\interface_person_01.wav";

// Opens the window with known levels and drives it by direct calls, so no connection is needed:
// SendEnchantRequest or SendResetRequest puts it into waiting, and ApplyEnchantResult or
// ApplyResetResult ends that. Message codes are recorded in m_kMessages, and the tests read them
// to see which check stopped a call.
class cEnchantTacticsTest : public EnchantTest {
protected:
    void SetUp() override
    {
        EnchantTest::SetUp();
        // Levels and base values stand in the order AT, BL, CT, EV, so AT starts at level 4 and BL
        // at level 3. They are set before the window opens.
        SetEnchant({4, 3, 2, 1}, {300, 3, 100, 50});
        OpenEnchant();
    }
    void ToResetTab()
    {
        // The tab is checked first and its reset is then run by hand. The checked tab decides
        // which item types RegisterItem accepts.
        m_pEnchant->GetTabs()->SetCheckIndex(cEnchantTactics::TAB_RESET, false);
        m_pEnchant->ResetResetTab();
    }
    // Drops an inventory item held by the cursor at a window point.
    bool Drop(int32_t nIndex, CsPoint kWindowPoint)
    {
        // The areas are given relative to the window, while the cursor needs a screen position, so
        // the window's root is added. The first argument 1 stands for an inventory icon.
        const CsPoint kRoot = m_pEnchant->GetRootClient();
        m_pCursor->SetPos({kRoot.x + kWindowPoint.x, kRoot.y + kWindowPoint.y});
        return m_pEnchant->OnDropIcon(1, nIndex, 1);
    }
    static CsPoint Centre(const CsRect& kRect) { return {(kRect.left + kRect.right) / 2, (kRect.top + kRect.bottom) / 2}; }
};

TEST_F(cEnchantTacticsTest, CanEnchantNeedsAStatBelowTheLimits)
{
    // Must come before the first SelectStat, as the window opens without a selected stat.
    EXPECT_FALSE(m_pEnchant->CanEnchant());
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEnchantTactics::kMsgNoStat}) << "no stat selected";
    struct sCASE
    {
        std::initializer_list<int32_t> kLevels;
        int nStat;
        bool bAnswer;
        int nMessage;
    };
    const sCASE kCases[] = {
        {{15, 15, 15, 15}, 3, false, cEnchantTactics::kMsgAtLimit},  // total 60
        {{15, 1, 0, 0}, 0, false, cEnchantTactics::kMsgAtLimit},     // level 15
        {{14, 1, 0, 0}, 0, true, 0},
        {{15, 14, 15, 15}, 1, true, 0},  // total 59
    };
    // Two limits apply: 15 for the chosen stat and 60 for the sum of all four. {15, 1, 0, 0} sums
    // to only 16, so there the stat's own level refuses. {15, 14, 15, 15} sums to 59 and its stat
    // 1 stands at 14, so one more step is allowed.
    for (const sCASE& c : kCases) {
        SetEnchant(c.kLevels);
        SelectStat(c.nStat);
        // Cleared after the stat is selected, so that only what CanEnchant prints is compared.
        m_kMessages.kPrinted.clear();
        EXPECT_EQ(m_pEnchant->CanEnchant(), c.bAnswer) << "stat " << c.nStat;
        EXPECT_EQ(m_kMessages.kPrinted, c.nMessage != 0 ? std::vector<int>{c.nMessage} : std::vector<int>{});
    }
}

TEST_F(cEnchantTacticsTest, TheGradeListHoldsTheSettingsWhoseRangeHoldsTheTarget)
{
    // The argument is the level aimed at, not the current one. The result equals the size of the
    // list, and each call replaces the old list: 5 gives two settings, 11 gives one, and 16 lies
    // above the highest level, 15, and gives none.
    EXPECT_EQ(m_pEnchant->BuildGradeList(5), 2);
    EXPECT_EQ(m_pEnchant->GetGradeList(), (std::vector<int32_t>{5501, 5502}));
    EXPECT_EQ(m_pEnchant->BuildGradeList(11), 1);
    EXPECT_EQ(m_pEnchant->GetGradeList(), (std::vector<int32_t>{5503}));
    EXPECT_EQ(m_pEnchant->BuildGradeList(16), 0);
    EXPECT_TRUE(m_pEnchant->GetGradeList().empty());
}

TEST_F(cEnchantTacticsTest, RegisteringAnItemFollowsTheTabAndTheItemsType)
{
    PutItem(0, kClone2);
    PutItem(1, kClone3);
    PutItem(2, kDisk);
    PutItem(3, kOtherItem);
    PutItem(4, kCapsuleOne);
    SelectStat(cEnchantTactics::STAT_AT);  // level 4: target 5 -> 5501, 5502

    // The item is a clone, but the list for target 5 holds only 5501 and 5502, so its subtype is
    // refused and the clone place stays empty.
    m_pEnchant->RegisterItem(1);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgGradeUnfit) << "subtype 3 fits no listed grade";
    EXPECT_FALSE(m_pEnchant->HasClone());

    // An accepted clone sets the shown cost, locks its inventory slot and switches the find
    // button's label to the backup disk, the item that is looked for next.
    m_pEnchant->RegisterItem(0);
    EXPECT_TRUE(m_pEnchant->HasClone());
    EXPECT_EQ(m_pEnchant->GetCloneIndex(), 0);
    EXPECT_EQ(m_pEnchant->GetShownCost(), kCost5502);
    EXPECT_TRUE(m_pData->IsLockedPos(0));
    EXPECT_EQ(m_pEnchant->GetFindLabel(), std::wstring(TranslateKorToEng(L"백업디스크 장착")));

    m_pEnchant->RegisterItem(2);
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 2) << "the backup disk";
    EXPECT_TRUE(m_pData->IsLockedPos(2));

    m_kMessages.kPrinted.clear();
    m_pEnchant->RegisterItem(3);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEnchantTactics::kMsgWrongItem}) << "type 90";

    // From here until ApplyEnchantResult the window waits. RegisterItem then answers busy even for
    // a disk it accepted before.
    m_pEnchant->SendEnchantRequest();
    m_kMessages.kPrinted.clear();
    m_pEnchant->RegisterItem(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEnchantTactics::kMsgBusy}) << "waiting";
    m_pEnchant->ApplyEnchantResult();

    ToResetTab();
    EXPECT_FALSE(m_pData->IsLockedPos(0)) << "the tab change unlocks";
    SelectStat(cEnchantTactics::STAT_AT);
    m_kMessages.kPrinted.clear();
    m_pEnchant->RegisterItem(2);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEnchantTactics::kMsgWrongItem}) << "a disk on the reset tab";
    m_pEnchant->RegisterItem(4);
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 4) << "the capsule";
    // With all levels at 0 the same capsule that was accepted just before is refused, because
    // there is nothing to reset.
    SetEnchant({0, 0, 0, 0});
    m_kMessages.kPrinted.clear();
    m_pEnchant->RegisterItem(4);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{cEnchantTactics::kMsgNothingToReset}) << "total 0";

    // RegisterItem is called eight times above: three calls are accepted and five refused, and
    // each plays the sound once. A call added to this test changes the number.
    EXPECT_EQ(CountSound(kRegisterSound), 8u) << "the sound on every outcome";
}

TEST_F(cEnchantTacticsTest, AnotherStatDropsTheCloneAndKeepsTheDisk)
{
    PutItem(0, kClone2);
    PutItem(2, kDisk);
    SelectStat(cEnchantTactics::STAT_AT);
    m_pEnchant->RegisterItem(0);
    m_pEnchant->RegisterItem(2);
    // BL at level 3 aims at 4, which lists the same settings 5501 and 5502 as AT's target 5. The
    // clone would still fit, yet it is dropped and unlocked, and the cost returns to 0. The disk
    // does not depend on the stat and stays locked.
    SelectStat(cEnchantTactics::STAT_BL);
    EXPECT_FALSE(m_pEnchant->HasClone());
    EXPECT_FALSE(m_pData->IsLockedPos(0));
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 2);
    EXPECT_TRUE(m_pData->IsLockedPos(2));
    EXPECT_EQ(m_pEnchant->GetShownCost(), 0);
}

TEST_F(cEnchantTacticsTest, TheItemsTypeDecidesWhatADroppedItemBecomes)
{
    PutItem(0, kClone2);
    PutItem(2, kDisk);
    SelectStat(cEnchantTactics::STAT_AT);
    // Both items are dropped on the area meant for the other one. Each still lands in its own
    // place, so the area does not decide.
    EXPECT_TRUE(Drop(2, Centre(cEnchantTactics::CloneArea())));
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 2) << "a disk on the clone area";
    EXPECT_FALSE(m_pEnchant->HasClone());
    EXPECT_TRUE(Drop(0, Centre(cEnchantTactics::SecondArea())));
    EXPECT_EQ(m_pEnchant->GetCloneIndex(), 0) << "a clone on the second area";
    // The first argument is the icon's source. 7 is refused although slot 0 holds a clone that was
    // accepted a moment ago.
    EXPECT_FALSE(m_pEnchant->OnDropIcon(7, 0, 1)) << "only inventory icons";
}

TEST_F(cEnchantTacticsTest, TheGainFollowsTheStatsFormula)
{
    struct sCASE
    {
        std::initializer_list<int32_t> kLevels;
        int nStat;
        std::wstring strGain;
    };
    // Level 0 aims at level 1: setting 5501.
    const sCASE kCases[] = {
        {{15, 0, 0, 0}, cEnchantTactics::STAT_AT, TranslateKorToEng(L"강화 불가")},
        {{0, 0, 0, 0}, cEnchantTactics::STAT_AT, L" 4000 ~ 5000"},       // (300 + 100) / 100 x 1000
        {{0, 0, 0, 0}, cEnchantTactics::STAT_BL, L"4% ~ 5%"},            // 3 + 1, 3 + 2
        {{0, 0, 0, 0}, cEnchantTactics::STAT_CT, L"30.00% ~ 36.00%"},    // (100 + 50) / 10000 x 2000
        {{0, 0, 0, 0}, cEnchantTactics::STAT_EV, L"24.00% ~ 28.00%"},    // (50 + 10) / 10000 x 4000, (50 + 20)
    };
    // The upper ends follow the same formulas as the lower ones. For AT (300 + 200) / 100 x 1000
    // gives 5000, and for CT (100 + 80) / 10000 x 2000 gives 36.00%. AT at level 15 has no next
    // level, so a fixed text stands in place of a range.
    for (const sCASE& c : kCases) {
        SetEnchant(c.kLevels, {300, 3, 100, 50});
        // The modulo brings the last stat back to the first one, so the index stays in range for
        // each case.
        SelectStat((c.nStat + 1) % cEnchantTactics::STAT_COUNT);  // a change, so the gain is shown anew
        SelectStat(c.nStat);
        EXPECT_EQ(m_pEnchant->GetGainText(), c.strGain) << "stat " << c.nStat;
    }
}

TEST_F(cEnchantTacticsTest, TheStartButtonChecksLevelCloneAndMoney)
{
    PutItem(0, kClone2);
    SetEnchant({15, 4, 0, 0});
    SelectStat(cEnchantTactics::STAT_AT);
    // No clone is registered yet either, but the limit is reported, so the level is checked before
    // the clone.
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgAtLimit);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM) << "no card scene for a stat at 15";

    SelectStat(cEnchantTactics::STAT_BL);
    // BL at 4 passes the level check. The clone in inventory slot 0 does not count until it is
    // registered.
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgNoCloneStart);

    m_pEnchant->RegisterItem(0);
    ASSERT_TRUE(m_pEnchant->HasClone());
    // One below the cost is refused and exactly the cost is enough. The clone stays registered
    // after the refusal, so the second start needs only the money.
    m_pData->GetInven().SetMoney(kCost5502 - 1, false);
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgNoMoney);
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_ROOM);

    m_pData->GetInven().SetMoney(kCost5502, false);
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kScene.GetState(), CKestCenter::STATE_DEAL) << "the cards are dealt";
}

TEST_F(cEnchantTacticsTest, EveryEnchantAnswerTakesTheItemsAndTheMoney)
{
    // ApplyEnchantResult takes no argument, so the text only names the pass in a failure message.
    // The second pass also shows that the window takes a new request after the first one has
    // ended.
    for (const char* pcAnswer : {"success", "refusal"}) {
        PutItem(0, kClone2, 3);
        PutItem(2, kDisk, 1);
        m_pData->GetInven().SetMoney(10000, false);
        // In the second pass BL is already selected. Going through AT first makes the choice of BL
        // a real change in both passes.
        SelectStat(cEnchantTactics::STAT_AT);
        SelectStat(cEnchantTactics::STAT_BL);  // level 3: target 4 -> 5501, 5502
        m_pEnchant->RegisterItem(0);
        m_pEnchant->RegisterItem(2);
        ASSERT_TRUE(m_pEnchant->SendEnchantRequest()) << pcAnswer;
        EXPECT_FALSE(m_pEnchant->IsEnableWindow());
        // One of the three clones and the only disk are used up, and the cost of 5502 is taken
        // from 10000. Both locks are released, the clone place is emptied and the find button's
        // label asks for a clone again.
        m_pEnchant->ApplyEnchantResult();
        EXPECT_TRUE(m_pEnchant->IsEnableWindow()) << pcAnswer;
        EXPECT_FALSE(m_pEnchant->IsWaiting());
        EXPECT_EQ(Slot(0).GetCount(), 2u) << pcAnswer;
        EXPECT_EQ(Slot(2).m_nType, 0u) << "the emptied disk slot is zeroed";
        EXPECT_EQ(m_pData->GetInven().GetMoney().GetTotal(), 10000 - kCost5502);
        EXPECT_FALSE(m_pData->IsLockedPos(0));
        EXPECT_FALSE(m_pData->IsLockedPos(2));
        EXPECT_FALSE(m_pEnchant->HasClone());
        EXPECT_EQ(m_pEnchant->GetFindLabel(), std::wstring(TranslateKorToEng(L"플렉손 장착")));
    }
}

TEST_F(cEnchantTacticsTest, TheResetAsksByCapsuleAndReportsTheLevels)
{
    PutItem(4, kCapsuleOne);
    PutItem(5, kCapsuleAll);
    ToResetTab();
    // Neither a stat nor a capsule is chosen, and the missing stat is reported first. The capsule
    // is checked only once a stat is there.
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgNoStat);
    SelectStat(cEnchantTactics::STAT_EV);
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgNoCapsule);

    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 4) << "subtype 1 first";
    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 5) << "the find button toggles to subtype 2";
    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 4) << "and back";

    // Changing the stat keeps the registered capsule, so the start goes straight on to the
    // question about one stat.
    SelectStat(cEnchantTactics::STAT_BL);  // level 3
    std::wstring strArgument;
    // Copies the text while the message is being printed, because the pointer is only known to be
    // good during the call. A message without an argument leaves an empty text, and each message
    // replaces the one before.
    m_kMessages.kOnPrint = [&](int, void* P1) { strArgument = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L""; };
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgResetOne);
    EXPECT_EQ(strArgument, L"BL");
    // Called directly, without answering the box the start button brought up. A second call while
    // waiting prints busy.
    m_pEnchant->SendResetRequest();
    EXPECT_FALSE(m_pEnchant->IsEnableWindow());
    m_pEnchant->SendResetRequest();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgBusy);
    m_pEnchant->ApplyResetResult();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgResetOneDone);
    std::wstring strExpected;
    // The capsule for one stat lowers it by a single level, here from 3 to 2. The expected text
    // goes through the same translation as the window's own, so the test does not depend on the
    // language.
    FormatW(strExpected, TranslateKorToEng(L"%s (%d단계 -> %d단계)"), L"BL", 3, 2);
    EXPECT_EQ(strArgument, strExpected);
    EXPECT_EQ(Slot(4).m_nType, 0u) << "the capsule is used";
    EXPECT_TRUE(m_pEnchant->IsEnableWindow());

    // The other capsule leads to its own pair of messages, one to ask and one to report. The last
    // message still carries the selected stat's name.
    m_pEnchant->RegisterItem(5);
    m_pEnchant->OnStartButton();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgResetAll);
    m_pEnchant->SendResetRequest();
    m_pEnchant->ApplyResetResult();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgResetAllDone);
    EXPECT_EQ(strArgument, L"BL");
}

TEST_F(cEnchantTacticsTest, TheFindButtonLooksForAFittingClone)
{
    SelectStat(cEnchantTactics::STAT_AT);  // level 4: 5501, 5502
    // The inventory is still empty, so the search fails with its own code and registers nothing.
    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_kMessages.kPrinted.back(), cEnchantTactics::kMsgNoClone);
    PutItem(7, kClone3);
    PutItem(8, kClone2);
    PutItem(9, kDisk);
    // Slot 7 comes first, but its clone fits neither 5501 nor 5502, so the search goes on to slot
    // 8. With a clone in place the next call looks for the disk.
    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_pEnchant->GetCloneIndex(), 8);
    m_pEnchant->AutoRegister();
    EXPECT_EQ(m_pEnchant->GetSecondIndex(), 9) << "then the backup disk";
}

TEST_F(cEnchantTacticsTest, TheTutorialReadsTheStatAreasAndTheSelectedMask)
{
    // Known areas are given in screen coordinates, here the root plus (358, 120). An unknown name
    // gives plain (0, 0) without the root added.
    const CsPoint kRoot = m_pEnchant->GetRootClient();
    const CsPoint kEv = m_pEnchant->GetStatAreaPos("State_EV");
    EXPECT_EQ(kEv.x, kRoot.x + 358);
    EXPECT_EQ(kEv.y, kRoot.y + 120);
    const CsPoint kOther = m_pEnchant->GetStatAreaPos("State_XX");
    EXPECT_EQ(kOther.x, 0);
    EXPECT_EQ(kOther.y, 0);
    // The mask cannot be found while its stat is not selected, so callers have to expect null.
    EXPECT_EQ(m_pEnchant->GetControl("State_Selected_AT"), nullptr);
    SelectStat(cEnchantTactics::STAT_AT);
    EXPECT_NE(m_pEnchant->GetControl("State_Selected_AT"), nullptr);
}

TEST_F(cEnchantTacticsTest, AWaitingWindowCannotBeClosed)
{
    PutItem(0, kClone2);
    SelectStat(cEnchantTactics::STAT_AT);
    m_pEnchant->RegisterItem(0);
    ASSERT_TRUE(m_pEnchant->SendEnchantRequest());
    EXPECT_FALSE(m_pEnchant->SendEnchantRequest()) << "one request at a time";
    // Neither escape nor the close button closes the window while it waits. Once the answer is
    // applied, the same escape does.
    m_pEnchant->OnEscape();
    EXPECT_TRUE(m_pEnchant->IsShowWindow());
    Click(m_pEnchant, m_pEnchant->GetCloseButton());
    EXPECT_TRUE(m_pEnchant->IsShowWindow());
    m_pEnchant->ApplyEnchantResult();
    m_pEnchant->OnEscape();
    EXPECT_FALSE(m_pEnchant->IsShowWindow());
}

} // namespace
} // namespace test
