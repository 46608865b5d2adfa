// The evolution store window: its tabs, material cells and marks, the layers Esc closes one by one, the
// range check and the closing events, and the confirmation input's OK rule, masks and texts.
#include "EvolutionStoreTestSupport.h"

#include "client/network/port/WindowTypes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/cData_Inven.h"

#include <gtest/gtest.h>

#include <vector>

namespace evostore_test {
namespace {


// Exercises the evolution store window from outside: a test opens it at an NPC, gives the player
// items, partners or money, then selects lines, clicks, presses Esc or fires game events, and
// reads the result back from the cells, the money box and the store's pending state. Money, items
// and partners go into the same player state the store checks, so their order against a request
// matters. The helpers below reduce the cells to mark flags and a count of enabled cells, and type
// into whichever edit box has the focus.
class cExtraEvolutionUITest : public EvolutionStoreTest
{
protected:
    // Which cells of the slots show their mark.
    static std::vector<bool> Marks(const std::vector<cExtraEvolutionUI::sMaterialSlot>& kSlots)
    {
        // The flags keep the slots' order, so index 1 here is the second cell. True means the red
        // mark shows, which holds for a lacking material and for an unused cell alike.
        std::vector<bool> kMarks;
        for (const cExtraEvolutionUI::sMaterialSlot& kSlot : kSlots)
            kMarks.push_back(kSlot.pMark->m_pControl->IsVisible());
        return kMarks;
    }
    static int EnabledCells(const std::vector<cExtraEvolutionUI::sMaterialSlot>& kSlots)
    {
        // An enabled cell is one that holds a material, owned or not. This count therefore tells
        // used cells from unused ones, which the marks alone cannot.
        int nEnabled = 0;
        for (const cExtraEvolutionUI::sMaterialSlot& kSlot : kSlots)
            nEnabled += kSlot.pItem->IsEnable() ? 1 : 0;
        return nEnabled;
    }
    static void Type(const wchar_t* szText)
    {
        // The text replaces what was typed before instead of being added to it, so "abc" after
        // "abcd" leaves three characters. The box to be filled must already have the focus.
        g_IMEContext.SetInputMode(true, 64, szText);
        cEditBox::UpdateFocusEditBox();
    }
};

TEST_F(cExtraEvolutionUITest, TheWindowStandsCentredAndEveryCellShowsItsMarkBeforeASelection)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{273, 221}));
    EXPECT_EQ(pWindow->GetWindowName(), "SpiritEvo");
    ASSERT_EQ(pWindow->GetMainSlots().size(), 10u);
    ASSERT_EQ(pWindow->GetSubSlots().size(), 5u);
    // The mark is the resting state of a cell. A selection hides it only where the material is
    // owned, so all 15 marks show here while no cell is enabled.
    EXPECT_EQ(Marks(pWindow->GetMainSlots()), std::vector<bool>(10, true));
    EXPECT_EQ(Marks(pWindow->GetSubSlots()), std::vector<bool>(5, true));
    EXPECT_EQ(EnabledCells(pWindow->GetMainSlots()), 0);
}

TEST_F(cExtraEvolutionUITest, SelectingShowsTheMaterialsWithMarksOnWhatIsLackingAndATabChangeClearsThem)
{
    // Three chips meet the need exactly and one oil is one short of two. With no disk at all, the
    // test covers enough, too few and none.
    GiveItems(0, kChip, 3);
    GiveItems(1, kOil, 1);
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    pWindow->GetExchangeList()->SetSelectIndex(0, true);
    EXPECT_EQ(pWindow->GetMoney()->GetMoney().GetTotal(), static_cast<int64_t>(kWyrmPrice));
    // The chip and the disk fill two main cells and the oil one sub cell. The disk cell is enabled
    // although the player has none.
    EXPECT_EQ(EnabledCells(pWindow->GetMainSlots()), 2);
    EXPECT_EQ(EnabledCells(pWindow->GetSubSlots()), 1);
    const std::vector<bool> kMainMarks = Marks(pWindow->GetMainSlots());
    EXPECT_FALSE(kMainMarks[0]) << "3 chips are owned";
    EXPECT_TRUE(kMainMarks[1]) << "no disk";
    EXPECT_TRUE(kMainMarks[2]) << "a cell past the materials keeps its mark";
    EXPECT_TRUE(Marks(pWindow->GetSubSlots())[0]) << "one oil of two";
    const cExtraEvolutionUI::sMaterialSlot& kChipCell = pWindow->GetMainSlots()[0];
    EXPECT_TRUE(kChipCell.pIcon->m_bVisible);
    EXPECT_EQ(kChipCell.pIcon->m_nIndex, kChip);
    EXPECT_EQ(kChipCell.pIcon->m_nSubIndex, 3) << "the count needed";
    // The cast gives null when the cell carries no data or data of another type, so it is asserted
    // before the kind is read.
    const auto* pInfo = dynamic_cast<const cExtraEvolutionUI::sItemInfo*>(kChipCell.pItem->GetUserData());
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->nKind, cEvolutionStoreContents::kKindItem);

    // The item tab: its list, the materials and the money cleared though the same line position stays.
    pWindow->GetTabs()->SetCheckIndex(1, true);
    // The tab change refills the list and leaves no exchange chosen, so the cells and the price
    // must be emptied with it.
    EXPECT_EQ(pWindow->GetExchangeList()->GetItemCount(), 1);
    EXPECT_EQ(EnabledCells(pWindow->GetMainSlots()), 0);
    EXPECT_EQ(pWindow->GetMoney()->GetMoney().GetTotal(), 0);
    // Index 0 was also the last selection on the first tab. It must still count as a new one, or
    // the cells would stay empty after the tab change.
    pWindow->GetExchangeList()->SetSelectIndex(0, true);
    const cExtraEvolutionUI::sMaterialSlot& kPartnerCell = pWindow->GetMainSlots()[0];
    // This is the cell that showed the chip's icon before. A creature is drawn with the picture
    // instead, so the icon has to be hidden or both would show.
    EXPECT_FALSE(kPartnerCell.pIcon->m_bVisible);
    EXPECT_TRUE(kPartnerCell.pPicture->m_pControl->IsVisible()) << "the creature's portrait";
    EXPECT_TRUE(Marks(pWindow->GetMainSlots())[0]) << "no Agu kept";
    EXPECT_EQ(pWindow->GetMoney()->GetMoney().GetTotal(), 1000);
}

TEST_F(cExtraEvolutionUITest, AnExchangeOfTwelveMainsShowsTen)
{
    cExtraEvolutionUI* pWindow = Open(m_kSpiritNpc);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_EQ(pWindow->GetExchangeList()->GetItemCount(), 2);
    pWindow->GetExchangeList()->SetSelectIndex(1, true);
    // Twelve materials meet ten cells: the last two are dropped. They neither lengthen the grid
    // nor spill over into the sub cells, which stay at 0.
    EXPECT_EQ(EnabledCells(pWindow->GetMainSlots()), 10);
    EXPECT_EQ(pWindow->GetMainGrid()->GetItemCount(), 10);
    EXPECT_EQ(EnabledCells(pWindow->GetSubSlots()), 0);
}

TEST_F(cExtraEvolutionUITest, TheAnswersAndTheInventoryRetestTheMarksOfTheSelection)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    pWindow->GetExchangeList()->SetSelectIndex(0, true);
    // The two enumerators are turned into int because the braced list needs a single type, that of
    // the inventory's event constant.
    for (const int nEvent : {int{GE_EVOLUTION_STORE_PARTNER_RECEIVED}, int{GE_EVOLUTION_STORE_SPIRIT_RECEIVED},
                             cData_Inven::kEventItemChanged}) {
        SCOPED_TRACE(nEvent);
        GiveItems(1, kDisk, 1);
        uint32_t nItem = kDisk;
        Fire(nEvent, &nItem);
        EXPECT_FALSE(Marks(pWindow->GetMainSlots())[1]);
        // Taking the disk away again tests the other direction, and it also lets the next event
        // start from a marked cell.
        GiveItems(1, kDisk, 0);
        Fire(nEvent, &nItem);
        EXPECT_TRUE(Marks(pWindow->GetMainSlots())[1]);
    }
}

TEST_F(cExtraEvolutionUITest, TheGetButtonStartsTheSelectedExchange)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    // The money covers the price, so the missing material is the one thing left to refuse.
    SetMoney(kWyrmPrice);
    pWindow->OnGetButton();
    EXPECT_TRUE(Printed().empty()) << "no line selected";
    pWindow->GetExchangeList()->SetSelectIndex(0, true);
    pWindow->OnGetButton();
    // Disk and oil are missing too, yet one message is printed and it names the chip: the check
    // stops at the first material lacking.
    EXPECT_EQ(Printed(), std::vector<int>{cEvolutionStoreContents::kMsgItemMissing});
    EXPECT_EQ(m_kNames, std::vector<std::wstring>{L"Chip"});
}

TEST_F(cExtraEvolutionUITest, EscClosesTheConfirmationThenTheSelectionThenTheStore)
{
    m_kHooks.nBags = 2;
    ASSERT_NE(g_pGameIF->OpenWindow(WT_INVENTORY, 1, 1, false), nullptr);
    // The bag is disabled before the store opens, so finding it enabled at the end shows that
    // closing the store did it.
    g_pGameIF->GetWindow(WT_INVENTORY, 1)->SetEnableWindow(false);
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    // Two partners of the same kind are kept, so the store has to ask which one to give and the
    // selection layer opens.
    KeepPartner(0, kAgu, 25);
    KeepPartner(1, kAgu, 26);
    GiveItems(0, kOil, 1);
    SetMoney(1000);
    m_pStore->RequestExchange(cEvolutionStoreContents::kTabItem, 1, kSpirit);
    // The event carries the chosen partner's index by address. It opens the confirmation on top of
    // the selection, which stays visible below.
    int32_t nIndex = 1;
    Fire(GE_EVOLUTION_STORE_PARTNER_CHOSEN, &nIndex);
    ASSERT_TRUE(pWindow->GetSelection().IsVisible());
    ASSERT_TRUE(pWindow->GetConfirmation().IsVisible());
    int32_t nCreature = kWyrm;
    m_pData->GetTactics().SetOpenSlotCount(3);
    Fire(GE_EVOLUTION_STORE_NAME_REQUEST, &nCreature);
    ASSERT_TRUE(cCreateName::IsInstanceOf(cExtraEvolutionUI::kWindowType, 0));

    // While an overlay is shown the store's own controls take no click.
    pWindow->Render();
    const CsPoint kClose = pWindow->GetCloseButton()->GetClient();
    // The same offset into the close button closes the store in the next test, so the click does
    // reach the button's area and it is the overlay that stops it.
    Click({kClose.x + 8, kClose.y + 8});
    EXPECT_TRUE(IsShown(cExtraEvolutionUI::kWindowType));

    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(pWindow->GetConfirmation().IsVisible());
    // Leaving the confirmation drops the pending exchange, for which -1 stands, but goes back just
    // one layer: the partner selection is still open.
    EXPECT_EQ(m_pStore->GetPendingIndex(), -1);
    EXPECT_TRUE(pWindow->GetSelection().IsVisible());
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(pWindow->GetSelection().IsVisible());
    EXPECT_TRUE(IsShown(cExtraEvolutionUI::kWindowType));
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType));
    EXPECT_EQ(m_pStore->GetNpcID(), 0);
    EXPECT_TRUE(IsShown(WT_INVENTORY, 1)) << "the shown bag came back";
    EXPECT_TRUE(g_pGameIF->GetWindow(WT_INVENTORY, 1)->IsEnableWindow());
    EXPECT_FALSE(IsShown(WT_INVENTORY, 0)) << "a bag not shown stays closed";
    // The naming dialog is kept apart from the store window and is found by the window type that
    // asked for it, so closing the store has to remove it as well.
    EXPECT_FALSE(cCreateName::IsInstanceOf(cExtraEvolutionUI::kWindowType, 0));
    // The handler is gone as soon as the store closes, without waiting for the window to be
    // deleted, so a later inventory change cannot reach a closed window.
    EXPECT_EQ(g_pGameEventMng->GetHandlerCount(cData_Inven::kEventItemChanged), 0u);
}

TEST_F(cExtraEvolutionUITest, WalkingAwayOrTheServersBusyEventClosesTheStore)
{
    m_kExtraNpc.SetPos(1000.0f, 1000.0f, 0.0f);
    // The NPC stands at y 1000 and the tamer at y 1499, which is 499 apart and still in range. At
    // 1500 the distance is 500, and the limit itself already closes the window.
    m_pSeam->kMyTamerPos = NiPoint3(1000.0f, 1499.0f, 0.0f);
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    float fElapsed = 0.1f;
    pWindow->Update(&fElapsed);
    EXPECT_TRUE(IsShown(cExtraEvolutionUI::kWindowType)) << "499 away";
    m_pSeam->kMyTamerPos = NiPoint3(1000.0f, 1500.0f, 0.0f);
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType)) << "500 away";
    EXPECT_EQ(m_pStore->GetNpcID(), 0);

    // The tamer returns to the NPC first, or the range check could close the reopened store before
    // the event is tested.
    m_pSeam->kMyTamerPos = NiPoint3(1000.0f, 1000.0f, 0.0f);
    ASSERT_NE(Open(m_kExtraNpc), nullptr);
    Fire(GE_EVOLUTION_STORE_CLOSE);
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType));

    // Opened again before the manager deleted the closed window: it shows the store again, whose close
    // button closes it.
    pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetContents(), m_pStore);
    // One line, not two: reopening the same window object refills the list instead of adding to
    // what it held.
    EXPECT_EQ(pWindow->GetExchangeList()->GetItemCount(), 1);
    Draw();
    const CsPoint kClose = pWindow->GetCloseButton()->GetClient();
    Click({kClose.x + 8, kClose.y + 8});
    EXPECT_FALSE(IsShown(cExtraEvolutionUI::kWindowType));
    EXPECT_EQ(m_pStore->GetNpcID(), 0);
}

TEST_F(cExtraEvolutionUITest, TheConfirmationTakesMoreThanThreeCharactersAndOpensEmptyAgain)
{
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    cInputPasswordUI& kInput = pWindow->GetConfirmation();
    int32_t nIndex = 0;
    Fire(GE_EVOLUTION_STORE_PARTNER_CHOSEN, &nIndex);
    ASSERT_TRUE(kInput.IsVisible());
    // The focus is a precondition for the typing below, which goes to the focused box.
    EXPECT_TRUE(kInput.GetEditBox()->HasFocus());
    EXPECT_FALSE(kInput.GetOkButton()->IsEnable());
    // The steps cross the limit in both directions: three characters turn OK off, four turn it on,
    // and going back to three turns it off again. Four Hangul syllables pass just as four letters
    // do.
    const struct
    {
        const wchar_t* szText;
        bool bOk;
    } kSteps[] = {{L"abc", false}, {L"abcd", true}, {L"abc", false}, {L"가나다라", true}};
    for (const auto& kStep : kSteps) {
        Type(kStep.szText);
        EXPECT_EQ(kInput.GetOkButton()->IsEnable(), kStep.bOk) << kStep.szText;
    }

    // Cancel, then Esc: each hides the input with its text cleared; it opens empty.
    pWindow->Render();
    const CsPoint kCancel = kInput.GetCancelButton()->GetClient();
    Click({kCancel.x + 60, kCancel.y + 20});
    EXPECT_FALSE(kInput.IsVisible());
    // The text is cleared when the input is hidden, not when it is next shown, so no password
    // stays in a hidden box.
    EXPECT_EQ(kInput.GetEditBox()->GetFullText(), L"");
    EXPECT_EQ(m_pStore->GetPendingIndex(), -1);
    Fire(GE_EVOLUTION_STORE_PARTNER_CHOSEN, &nIndex);
    EXPECT_TRUE(kInput.IsVisible());
    EXPECT_EQ(kInput.GetEditBox()->GetFullText(), L"");
    // The last text typed had turned OK on. Clearing the box must turn it off too, or an empty
    // password could be confirmed.
    EXPECT_FALSE(kInput.GetOkButton()->IsEnable());
    Type(L"abcd");
    EXPECT_TRUE(pWindow->OnEscape());
    EXPECT_FALSE(kInput.IsVisible());
    EXPECT_EQ(kInput.GetEditBox()->GetFullText(), L"");
    EXPECT_TRUE(IsShown(cExtraEvolutionUI::kWindowType));
}

TEST_F(cExtraEvolutionUITest, ThePromptFollowsThePasswordKind)
{
    struct sCASE
    {
        int nKind;
        bool bMasked;
        const wchar_t* szMessage;
    };
    // Kinds 2 and 3 hide what is typed, 1 and 4 show it. Kind 7 stands for a value without a
    // prompt: it gives an empty message and no mask.
    for (const sCASE& kCase : {sCASE{1, false, L"Type the e-mail"}, sCASE{2, true, L"Type the password"},
                               sCASE{3, true, L"Type the second password"},
                               sCASE{4, false, L"Type Delete to go on, Delete"}, sCASE{7, false, L""}}) {
        SCOPED_TRACE(kCase.nKind);
        // The kind is set before the input is created, and each case builds its own input, so no
        // prompt or mask carries over from the case before.
        m_pConfig->SetPasswordKind(kCase.nKind);
        cInputPasswordUI kInput;
        kInput.Create();
        EXPECT_EQ(kInput.GetEditBox()->GetInputLabel()->IsMask(), kCase.bMasked);
        EXPECT_STREQ(kInput.GetMessageText()->GetInfo().GetText(), kCase.szMessage);
        EXPECT_EQ(kInput.GetEditBox()->m_nMaxLength, 64);
        // The input is centred across the screen only: (1024 - 482) / 2 = 271, with its top fixed
        // at 150.
        EXPECT_EQ(kInput.GetRootClient(), (CsPoint{(1024 - 482) / 2, 150}));
    }
}

TEST_F(cExtraEvolutionUITest, TheListAndTheCellsShowTheirTooltips)
{
    GiveItems(0, kChip, 3);
    cExtraEvolutionUI* pWindow = Open(m_kExtraNpc);
    ASSERT_NE(pWindow, nullptr);
    pWindow->GetExchangeList()->SetSelectIndex(0, true);
    Draw();
    cTooltip* pTooltip = m_pTooltips->GetTooltip();
    // The first main cell: (253, 81) in the window.
    Mouse({273 + 253 + 16, 221 + 81 + 16}, CCursor::NONE);
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(pTooltip->GetMainId(), kChip);
    // The two tooltips use their values the other way round. An item gives its own id as main id
    // and the window type as request value; an exchange line gives the window type first and the
    // creature second.
    EXPECT_EQ(pTooltip->GetRequestValue(0), cExtraEvolutionUI::kWindowType);
    // The line: (17, 81) in the window.
    Mouse({273 + 17 + 60, 221 + 81 + 16}, CCursor::NONE);
    EXPECT_EQ(pTooltip->GetKind(), cTooltip::KIND_PELKO_CARD);
    EXPECT_EQ(pTooltip->GetMainId(), cExtraEvolutionUI::kWindowType);
    EXPECT_EQ(pTooltip->GetRequestValue(0), kWyrm);
}

} // namespace
} // namespace evostore_test
