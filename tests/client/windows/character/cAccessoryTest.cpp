// The accessory window: the appraisal bar's timing, placing items, the enchant button's rules by stone
// type, StartEnchant's effect and its guard, applying the results and the option lines.
#include "EnchantTestSupport.h"

#include "client/object/CsC_EffectProp.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace test {
namespace {

// Puts stacks into numbered inventory slots, opens the accessory window and drives it by hand.
// Register or OnDropIcon places items, OnEnchantButton or StartEnchant begins the work, SetResult
// delivers the answer and Step moves the window's time. A result takes effect only when the answer
// is there and enough time has been stepped, whichever comes first. Outcomes are read from the
// window, from the slots with their locks, and from the recorded messages. The helpers keep the
// accessory at index 3 and the stone at index 4.
class cAccessoryTest : public EnchantTest {
protected:
    // Runs exactly one Update, so a test can stop at a chosen moment; Step(0.0f) gives one more
    // update without moving the time.
    void Step(float fSeconds)
    {
        float f = fSeconds;
        m_pAccessory->Update(&f);
    }
    // An appraised accessory at index 3 with ratings and options.
    cItemData& PutAccessory(uint32_t nItem, uint8_t nFirst, uint8_t nSecond,
                            std::initializer_list<std::pair<uint16_t, uint16_t>> kOptions = {})
    {
        // The last argument becomes m_nRate, the rating power stones raise; the second rating goes
        // into m_nRenewal.
        cItemData& kSlot = PutItem(3, nItem, 1, nFirst);
        kSlot.m_nRenewal = nSecond;
        int i = 0;
        // Fills the options from index 0 in the order given. The list must not be longer than the
        // slot's option arrays.
        for (const auto& [nKind, nValue] : kOptions) {
            kSlot.m_nOptionKind[i] = nKind;
            kSlot.m_nOptionValue[i++] = nValue;
        }
        return kSlot;
    }
    // Opens the window with the stone at index 4 and places the accessory at index 3.
    void OpenWith(uint32_t nStone)
    {
        // Two stones, so that one is left to count after a single enchant.
        PutItem(4, nStone, 2);
        // The argument is the slot index plus one, because 0 opens the window for an appraisal
        // instead.
        OpenAccessory(4 + 1);
        m_pAccessory->Register(3, 1);
    }
    std::vector<std::wstring> m_kArguments;
    void RecordArguments()
    {
        // Keeps only the last message's arguments, since the list is cleared on each call. A null
        // pointer becomes an empty string so the later arguments keep their positions. The
        // pointers are read as wide text, so this suits only messages whose arguments are all
        // text.
        m_kMessages.kOnPrintAll = [this](int, const std::array<void*, 5>& kArgs) {
            m_kArguments.clear();
            for (void* p : kArgs)
                m_kArguments.push_back(p != nullptr ? std::wstring(static_cast<const wchar_t*>(p)) : L"");
        };
    }
};

TEST_F(cAccessoryTest, TheAppraisalClosesOnlyAfterItsTimeAndTheAnswer)
{
    PutItem(6, kNecklace);
    // The position is locked before the window opens; closing with an answer must release it.
    m_pData->LockPos(6);
    OpenAccessory(0);
    EXPECT_EQ(m_pAccessory->GetMode(), cAccessory::MODE_APPRAISAL);
    Step(0.5f);
    // The answer comes at 0.5 s, before the bar has run out, so from here only the time holds the
    // window open.
    m_pAccessory->SetResult(6, 100, 0, {1}, {5});
    Step(0.5f);
    EXPECT_TRUE(m_pAccessory->IsShowWindow()) << "1 s: still running";
    Step(0.7f);
    EXPECT_FALSE(m_pAccessory->IsShowWindow()) << "1.7 s with the answer: closed";
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgAppraised);
    EXPECT_FALSE(m_pData->IsLockedPos(6));

    m_kMessages.kPrinted.clear();
    OpenAccessory(0);
    // 2 s is longer than the 1.7 s that sufficed above, so only the outstanding answer keeps the
    // window open.
    Step(2.0f);
    EXPECT_TRUE(m_pAccessory->IsShowWindow()) << "no answer yet";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    m_pAccessory->SetResult(6, 100, 0, {1}, {5});
    Step(0.01f);
    EXPECT_FALSE(m_pAccessory->IsShowWindow()) << "the late answer closes it at once";
}

TEST_F(cAccessoryTest, TheEnchantButtonAsksOrRefusesByStoneType)
{
    struct sCASE
    {
        uint32_t nStone;
        uint8_t nFirst;
        uint8_t nSecond;
        int nMessage;
    };
    // The rows lie on both sides of each limit. Power adds 50 to the first rating, up to 200: 150
    // asks, 151 would give 201 and is refused. Renewal adds to the second rating, up to 5: 3 + 2
    // asks, 3 + 3 is refused. Option and value stones are refused when the second rating is 0.
    const sCASE kCases[] = {
        {kStonePower, 150, 0, cAccessory::kMsgAskPower},        // 50 + 150 = 200
        {kStonePower, 151, 0, cAccessory::kMsgPowerRefused},
        {kStoneRenewal1, 100, 5, cAccessory::kMsgRenewalRefused},  // at the maximum 5
        {kStoneRenewal3, 100, 3, cAccessory::kMsgRenewalRefused},  // 3 + 3 above 5
        {kStoneRenewal, 100, 3, cAccessory::kMsgAskRenewal},       // 3 + 2
        {kStoneOptions, 100, 0, cAccessory::kMsgOptionsRefused},
        {kStoneOptions, 100, 2, cAccessory::kMsgAskOptions},
        {kStoneValue, 100, 0, cAccessory::kMsgValueRefused},
        {kStoneValue, 100, 1, cAccessory::kMsgAskValue},
    };
    for (const sCASE& c : kCases) {
        // Every case has one option set, so the refusals at a second rating of 0 do not come from
        // an empty option list.
        PutAccessory(kNecklace, c.nFirst, c.nSecond, {{1, 5}});
        OpenWith(c.nStone);
        m_pAccessory->OnEnchantButton();
        EXPECT_EQ(m_kMessages.kPrinted.back(), c.nMessage) << c.nStone << " " << int(c.nFirst) << " " << int(c.nSecond);
        // Closes the window so that the next case opens it anew with its own stone.
        g_pGameIF->CloseWindow(cAccessory::kWindowType, 0, false);
    }
}

TEST_F(cAccessoryTest, PlacingItemsChecksTheirKinds)
{
    PutItem(4, kStoneValue, 3);
    OpenAccessory(4 + 1);
    EXPECT_TRUE(m_pAccessory->HasStone());
    EXPECT_EQ(m_pAccessory->GetStone().GetCount(), 1u) << "placed as one";
    EXPECT_TRUE(m_pData->IsLockedPos(4));

    // Its rating of 100 rules out the appraisal check, so the refusal comes from the kind of item.
    PutItem(7, kPlainNecklace, 1, 100);
    m_pAccessory->Register(7, 1);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgCannotEnchant);
    EXPECT_FALSE(m_pAccessory->HasAccessory());

    PutItem(8, kRing, 1, 0);
    EXPECT_TRUE(m_pAccessory->OnDropIcon(1, 8, 1));
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgNotAppraised);
    EXPECT_FALSE(m_pAccessory->HasAccessory());

    PutAccessory(kEarring, 100, 1, {{8, 1234}, {3, 40}});
    EXPECT_TRUE(m_pAccessory->OnDropIcon(1, 3, 0 + 2));
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgPartialStack) << "2 of a stack of 1";
    EXPECT_TRUE(m_pAccessory->HasAccessory()) << "still placed";
    EXPECT_EQ(m_pAccessory->GetAccessory().GetCount(), 1u);
    EXPECT_EQ(m_pAccessory->GetStoneType(), cAccessory::STONE_VALUE);
    EXPECT_EQ(m_pAccessory->GetOptionLineText(), cAccessory::OptionLine(8, 1234)) << "option 0 at once";

    // A right press over the accessory takes it out; the stone and its type stay.
    WindowMouse(m_pAccessory, {100, 120}, CCursor::SECONDARY_DOWN);
    EXPECT_FALSE(m_pAccessory->HasAccessory());
    EXPECT_FALSE(m_pData->IsLockedPos(3));
    EXPECT_TRUE(m_pAccessory->HasStone());
    EXPECT_EQ(m_pAccessory->GetStoneType(), cAccessory::STONE_VALUE);
    // The accessory's place is free again and index 3 still holds it, so the refusal comes from
    // the icon kind 4 alone.
    EXPECT_FALSE(m_pAccessory->OnDropIcon(4, 3, 1)) << "only inventory icons";
    EXPECT_TRUE(cAccessory::CanOffer(29));
    EXPECT_TRUE(cAccessory::CanOffer(110));
    EXPECT_FALSE(cAccessory::CanOffer(55));
}

TEST_F(cAccessoryTest, StartEnchantPlaysTheAccessorysEffectBelowTheTamer)
{
    m_pTamer->SetPos(NiPoint3(100.0f, 200.0f, 300.0f));
    PutAccessory(kRing, 100, 0);
    OpenWith(kStonePower);
    // The tamer may have no effect prop before its first effect, which counts as none. The count
    // is also the index at which the new effect is expected.
    const int nBefore = m_pTamer->GetEffectProp() != nullptr ? m_pTamer->GetEffectProp()->GetFreeEffectCount() : 0;
    m_pAccessory->StartEnchant();
    EXPECT_TRUE(m_pAccessory->IsRunning());
    EXPECT_STREQ(m_pAccessory->GetShownEffectFile(), "system\\Accessory\\Ring.nif");
    ASSERT_NE(m_pTamer->GetEffectProp(), nullptr);
    ASSERT_EQ(m_pTamer->GetEffectProp()->GetFreeEffectCount(), nBefore + 1);
    const CsC_EffectObject* pEffect = m_pTamer->GetEffectProp()->GetFreeEffect(nBefore);
    EXPECT_EQ(pEffect, m_pAccessory->GetShownEffect());
    // The effect sits 800 below the tamer: 300 - 800 = -500.
    EXPECT_FLOAT_EQ(const_cast<CsC_EffectObject*>(pEffect)->GetPos().z, 300.0f - 800.0f);
    EXPECT_EQ(m_kHost.kPlayed.back(), "System\\JewelSuccess.wav");
    // The button's state is read after an update, once the window has had a chance to disable it.
    Step(0.1f);
    EXPECT_FALSE(m_pAccessory->GetCloseButton()->IsEnable()) << "closed while it runs";
    EXPECT_FALSE(m_pAccessory->OnEscape());
}

TEST_F(cAccessoryTest, AStoneTakenOutWhileItsBoxWasOpenStartsNothing)
{
    PutAccessory(kNecklace, 100, 0);
    OpenWith(kStonePower);
    m_pAccessory->OnEnchantButton();
    ASSERT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgAskPower);
    // This point lies on the stone, while (100, 120) in the placing test lies on the accessory.
    WindowMouse(m_pAccessory, {210, 120}, CCursor::SECONDARY_DOWN);
    ASSERT_FALSE(m_pAccessory->HasStone());
    // Stands for a yes to the box that is still open; the stone has to be checked again here, not
    // only when the question was asked.
    m_pAccessory->StartEnchant();
    EXPECT_FALSE(m_pAccessory->IsRunning());
    Step(0.1f);
    EXPECT_TRUE(m_pAccessory->GetCloseButton()->IsEnable());
}

TEST_F(cAccessoryTest, TheResultIsAppliedOnlyAfterTheEffectHasRun)
{
    RecordArguments();
    PutAccessory(kNecklace, 150, 2, {{1, 5}, {4, 7}, {8, 1000}});
    OpenWith(kStonePower);
    m_pAccessory->StartEnchant();
    // The answer arrives at once, so the elapsed time alone decides when slot 3 changes.
    m_pAccessory->SetResult(0, 200, 2, {1, 4, 8}, {5, 7, 1000});
    Step(1.0f);
    EXPECT_EQ(Slot(3).m_nRate, 150) << "not before 1.667 s";
    Step(1.0f);
    // A further update at the same 2 s, so the checks hold even if finishing and applying fall
    // into separate updates.
    Step(0.0f);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgPowerDone);
    EXPECT_EQ(Slot(3).m_nRate, 200);
    EXPECT_EQ(Slot(4).GetCount(), 1u) << "the stone stack falls by one";
    EXPECT_FALSE(m_pData->IsLockedPos(4));
    EXPECT_FALSE(m_pAccessory->HasStone());
    EXPECT_FALSE(m_pAccessory->IsDone());

    // An option change: both lists named, the new one with "최대크베사".
    PutItem(5, kStoneOptions, 1);
    // The accessory has stayed in the window, so a new stone is enough for a second run.
    m_pAccessory->Register(5, 1);
    ASSERT_EQ(m_pAccessory->GetStoneType(), cAccessory::STONE_OPTIONS);
    m_pAccessory->StartEnchant();
    // Two options replace three, and the second rating drops from 2 to 1.
    m_pAccessory->SetResult(0, 200, 1, {4, 12}, {9, 9});
    Step(2.0f);
    Step(0.0f);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgOptionsDone);
    ASSERT_GE(m_kArguments.size(), 2u);
    const std::wstring strOld = cAccessory::ResultName(1, false) + L", " + cAccessory::ResultName(4, false) + L", " +
                                cAccessory::ResultName(8, false);
    EXPECT_EQ(m_kArguments[0], strOld);
    EXPECT_EQ(m_kArguments[1], std::wstring(TranslateKorToEng(L"최대크베사")) + L", " + cAccessory::ResultName(12, true));
    EXPECT_EQ(Slot(3).m_nOptionKind[0], 4);
    // Index 2 held kind 8; the shorter new list must clear it, or the old option would live on.
    EXPECT_EQ(Slot(3).m_nOptionKind[2], 0);
    EXPECT_EQ(Slot(3).m_nRenewal, 1);
    EXPECT_EQ(Slot(5).m_nType, 0u) << "the last stone's slot is zeroed";
}

TEST_F(cAccessoryTest, AValueChangeOfAPercentOptionShowsHundredths)
{
    RecordArguments();
    PutAccessory(kNecklace, 100, 1, {{3, 40}, {8, 1234}});
    OpenWith(kStoneValue);
    // Chooses the option to be changed, index 1 of kind 8; the message then names that one and not
    // option 0.
    m_pAccessory->ShowOption(1);
    m_pAccessory->StartEnchant();
    m_pAccessory->SetResult(0, 100, 1, {3, 8}, {40, 1500});
    Step(2.0f);
    Step(0.0f);
    EXPECT_EQ(m_kMessages.kPrinted.back(), cAccessory::kMsgPercentDone);
    ASSERT_GE(m_kArguments.size(), 3u);
    EXPECT_EQ(m_kArguments[0], cAccessory::ResultName(8, false));
    // The slot stores hundredths as a whole number: 1234 is shown as 12.34%, 1500 as 15.00%.
    EXPECT_EQ(m_kArguments[1], L"12.34%");
    EXPECT_EQ(m_kArguments[2], L"15.00%");
    EXPECT_EQ(Slot(3).m_nOptionValue[1], 1500);
}

TEST_F(cAccessoryTest, OptionLinesFollowTheKindsFormat)
{
    EXPECT_EQ(cAccessory::OptionLine(8, 1234), std::wstring(TranslateKorToEng(L"치명피해")) + L" + 12.34");
    EXPECT_EQ(cAccessory::OptionLine(1, 5), std::wstring(TranslateKorToEng(L"공  격  력")) + L" + 5");
    // Kind 7 has two decimals like kind 8 but is not divided by 100: 3 gives 3.00, while 1234 of
    // kind 8 gives 12.34.
    EXPECT_EQ(cAccessory::OptionLine(7, 3), std::wstring(TranslateKorToEng(L"크리티컬")) + L" + 3.00");
    // Kinds outside the known range give an empty line here, whereas ResultName answers 13 with a
    // text for an unknown option.
    EXPECT_EQ(cAccessory::OptionLine(13, 5), L"");
    EXPECT_EQ(cAccessory::OptionLine(0, 5), L"");
    EXPECT_EQ(cAccessory::ResultName(1, false), std::wstring(TranslateKorToEng(L"공격력")));
    EXPECT_EQ(cAccessory::ResultName(4, false), std::wstring(TranslateKorToEng(L"크베사")));
    EXPECT_EQ(cAccessory::ResultName(4, true), std::wstring(TranslateKorToEng(L"최대크베사")));
    EXPECT_EQ(cAccessory::ResultName(13, false), std::wstring(TranslateKorToEng(L"알 수 없는 속성")));
}

} // namespace
} // namespace test
