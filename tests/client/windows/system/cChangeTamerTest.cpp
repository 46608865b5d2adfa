// The tamer change windows: which tamers they list and how, the row bands, the OK button's room check and
// confirmation, the item position they keep locked, and the OK rows that open them and the naming dialog.
#include "NamingTestSupport.h"

#include "support/net/game/GameTables.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cChangeTamer.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace test {
namespace {

// The inventory position of the item that opens the change windows; the tests expect it to stay
// locked while a window is open.
constexpr int kItemPos = 9;

// Builds one table record. wcsncpy writes no terminator when the source fills the whole count, so
// the zeroed record has to supply it. The 70 letters given for Daisuke are cut to 63 here, before
// a window sees them.
CsTamerMng::sTAMER Tamer(int32_t nID, const wchar_t* szName, const wchar_t* szAffiliation,
                         const wchar_t* szDescription = L"")
{
    CsTamerMng::sTAMER kTamer{};
    kTamer.nTamerID = nID;
    std::wcsncpy(kTamer.szName, szName, 63);
    std::wcsncpy(kTamer.szText28, szAffiliation, 63);
    std::wcsncpy(kTamer.szDesc, szDescription, 511);
    return kTamer;
}

class ChangeTamerTest : public NamingTest
{
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        // Four tamers with neighbouring ids and one apart, 80007, which the tests use as the
        // adventure tamer. The over-long affiliation on 80007 feeds the test of the text cut.
        m_pTamers = std::make_unique<TamerTable>(std::vector<CsTamerMng::sTAMER>{
            Tamer(80001, L"Taichi", L"Courage"), Tamer(80002, L"Yamato", L"Friendship"),
            Tamer(80003, L"Sora", L"Love", L"Plays football"), Tamer(80004, L"Koushiro", L"Knowledge"),
            Tamer(80007, L"Daisuke", std::wstring(70, L'x').c_str())});
        ASSERT_TRUE(m_pTamers->Loaded());
    }
    void TearDown() override
    {
        // The table goes before the base fixture takes down what SetUp built under it.
        m_pTamers.reset();
        NamingTest::TearDown();
    }

    // Opens a window and does its opener's part: it hands over the item position and locks it. A
    // window of another type makes the cast give null. The check is an EXPECT because a fatal
    // assertion cannot stand in a function that returns a value, so callers have to test the
    // pointer themselves.
    template <class T> T* OpenChange(int nType, int nValue = 0)
    {
        auto* pWindow = dynamic_cast<T*>(g_pGameIF->OpenWindow(nType, 0, nValue));
        EXPECT_NE(pWindow, nullptr);
        if (pWindow != nullptr) {
            pWindow->SetItem(kItemPos);
            m_pData->LockPos(kItemPos);
        }
        return pWindow;
    }
    static std::vector<int32_t> Ids(cChangeTamerBase& kWindow)
    {
        std::vector<int32_t> kIds;
        for (const auto& kEntry : kWindow.Entries())
            kIds.push_back(kEntry.nTamerID);
        return kIds;
    }
    // The primary button released at a window point, then the window's mouse pass.
    void ReleaseAt(cChangeTamerBase& kWindow, int x, int y)
    {
        // Window points become screen points by adding the window's corner. With the window at
        // (200, 262), the point (100, 40) puts the cursor at (300, 302).
        const CsPoint kRoot = kWindow.GetRootClient();
        Cursor({kRoot.x + x, kRoot.y + y}, CCursor::PRIMARY_UP);
        kWindow.Update_ForMouse();
    }
    // Finds the row by comparing addresses, not tamer ids, so the selected pointer has to point
    // into the window's own entries. The result is -1 when nothing is chosen.
    static int SelectedRow(cChangeTamerBase& kWindow)
    {
        const auto kEntries = kWindow.Entries();
        for (size_t i = 0; i < kEntries.size(); ++i)
            if (&kEntries[i] == kWindow.GetSelected())
                return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<TamerTable> m_pTamers;
};

// The tamer's own model decides the list. At first 80002 is left out; after the change to 80007
// all four basic tamers are listed, and 80007 itself is not. The fourth row makes the window 51
// higher, 218 to 269, and moves the OK button down by the same 51, from 184 to 235.
TEST_F(ChangeTamerTest, ABasicTamerSeesTheThreeOthersAndAnAdventureTamerAllFour)
{
    auto* pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(Ids(*pWindow), (std::vector<int32_t>{80001, 80003, 80004}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{217, 218}));
    EXPECT_EQ(pWindow->GetRootClient(), (CsPoint{200, 262}));
    EXPECT_EQ(pWindow->GetOkButton()->GetLocalPos(), (CsPoint{133, 184}));
    g_pGameIF->CloseWindow(cChangeTamer::kWindowType);

    // The model is changed while the window is closed, and the next opening has to show the new
    // list.
    m_pSeam->kTamer.SetModel(80007);
    pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(Ids(*pWindow), (std::vector<int32_t>{80001, 80002, 80003, 80004}));
    EXPECT_EQ(pWindow->GetRootSize(), (CsPoint{217, 269}));
    EXPECT_EQ(pWindow->GetOkButton()->GetLocalPos(), (CsPoint{133, 235}));
}

TEST_F(ChangeTamerTest, ARowShowsTheNameAndTheAffiliationCutTo63Characters)
{
    // The opening value names the one tamer this window offers.
    auto* pWindow = OpenChange<cChangeAdventureTamer>(cChangeAdventureTamer::kWindowType, 80007);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetGrantedTamer(), 80007);
    const auto& kEntry = pWindow->Entries()[0];
    ASSERT_NE(kEntry.pName.get(), nullptr);
    EXPECT_EQ(std::wstring(kEntry.pName->GetTextInfo().GetText()), L"Daisuke");
    const std::wstring strAffiliation = kEntry.pAffiliation->GetTextInfo().GetText();
    // The prefix "Member of: " has 11 characters and the stored affiliation 63, together 74. The
    // shown text stops at 63, which leaves room for 52 letters of the affiliation.
    EXPECT_EQ(strAffiliation.size(), 63u);
    EXPECT_EQ(strAffiliation.substr(0, 11), L"Member of: ");
    g_pGameIF->CloseWindow(cChangeAdventureTamer::kWindowType);

    // A tamer the table lacks: empty texts, still a row to choose.
    pWindow = OpenChange<cChangeAdventureTamer>(cChangeAdventureTamer::kWindowType, 80099);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(std::wstring(pWindow->Entries()[0].pName->GetTextInfo().GetText()), L"");
    EXPECT_EQ(std::wstring(pWindow->Entries()[0].pAffiliation->GetTextInfo().GetText()), L"");
    // Height 40 lies in the first row's band, so the row without texts can still be chosen.
    ReleaseAt(*pWindow, 100, 40);
    EXPECT_EQ(SelectedRow(*pWindow), 0);
}

TEST_F(ChangeTamerTest, TheRowBandsPickRowsAndOkWaitsForOne)
{
    auto* pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    // The button's state is refreshed by Update, so the test calls it before it looks at the
    // button, both here and after the choice.
    pWindow->Update(nullptr);
    EXPECT_FALSE(pWindow->GetOkButton()->IsEnable());
    // The cases run in order on one window and the choice carries over. 29 comes first, while
    // nothing is chosen, and shows that the first band starts at 30. 79 and 80 pin the border
    // between rows 0 and 1. 200 can only show that a miss keeps the choice because 176 chose row 2
    // just before.
    const struct
    {
        int y;
        int nRow;
    } kCases[] = {{29, -1}, {30, 0}, {79, 0}, {80, 1}, {176, 2}, {200, 2}};  // 200 keeps row 2: no fourth row
    for (const auto& kCase : kCases) {
        ReleaseAt(*pWindow, 100, kCase.y);
        EXPECT_EQ(SelectedRow(*pWindow), kCase.nRow) << kCase.y;
    }
    pWindow->Update(nullptr);
    EXPECT_TRUE(pWindow->GetOkButton()->IsEnable());
    g_pGameIF->CloseWindow(cChangeTamer::kWindowType);

    // With four tamers listed, height 200, which hit no row a moment ago, now picks row 3.
    m_pSeam->kTamer.SetModel(80007);
    pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetSelected(), nullptr) << "a new opening chooses nothing";
    ReleaseAt(*pWindow, 100, 200);
    EXPECT_EQ(SelectedRow(*pWindow), 3);

    auto* pAdventure = OpenChange<cChangeAdventureTamer>(cChangeAdventureTamer::kWindowType, 80007);
    ASSERT_NE(pAdventure, nullptr);
    // Height 90 would be row 1 in the basic window. Here it must choose nothing, while 30 still
    // picks the single row.
    ReleaseAt(*pAdventure, 100, 90);
    EXPECT_EQ(pAdventure->GetSelected(), nullptr) << "the adventure window knows only row 0";
    ReleaseAt(*pAdventure, 100, 30);
    EXPECT_EQ(SelectedRow(*pAdventure), 0);
}

TEST_F(ChangeTamerTest, OkChecksTheRoomThenAsksWithTheTamerAndTheItemPosition)
{
    // Code 30180 is the one set to open a message box in this test, so the refusal with 30501 must
    // leave the box list empty.
    m_kOpensBox = {30180};
    auto* pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    ReleaseAt(*pWindow, 100, 90);  // row 1: Sora
    // The button is enabled by the update after a choice; without this call the clicks below would
    // meet a disabled button.
    pWindow->Update(nullptr);
    // The click goes to the button's centre and is handled by the window's own mouse pass, as in
    // play.
    const auto ClickOk = [&] {
        Click(Centre(*pWindow->GetOkButton()), [pWindow] { return pWindow->Update_ForMouse(); });
    };

    // Three items equipped, two empty inventory slots.
    m_pData->GetInven().SetOpenSlotCount(2);
    // The worn items need as many empty inventory slots. Three worn items against two slots are
    // refused with 30501, and three slots are just enough.
    const cItemData kWorn = Item(3001);
    for (int i = 0; i < 3; ++i)
        m_pData->GetEquip().SetSlot(i, &kWorn, true);
    // Drops what was printed so far, so that the next check sees the codes of the click alone.
    TakePrinted();
    ClickOk();
    EXPECT_EQ(TakePrinted(), std::vector<int>{30501});
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);
    EXPECT_TRUE(pWindow->IsShowWindow());

    m_pData->GetInven().SetOpenSlotCount(3);
    ClickOk();
    EXPECT_EQ(TakePrinted(), std::vector<int>{30180});
    EXPECT_EQ(m_kTextArguments, std::vector<std::wstring>{L"Sora"});
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    ASSERT_NE(pBox, nullptr);
    // The box carries what its confirmation needs: the chosen tamer's id in the first value and
    // the item position in the second. Row 1 is 80003 because 80002 is missing from the list.
    EXPECT_EQ(pBox->m_nValue1, 80003);
    EXPECT_EQ(pBox->m_nValue2, kItemPos);
    EXPECT_TRUE(m_pData->IsLockedPos(kItemPos)) << "the item is used only by the confirmation";
}

TEST_F(ChangeTamerTest, ClosingTheWindowUnlocksTheItemPosition)
{
    auto* pWindow = OpenChange<cChangeTamer>(cChangeTamer::kWindowType);
    ASSERT_NE(pWindow, nullptr);
    // The lock is checked before the click; otherwise the check after it could pass without any
    // unlocking.
    ASSERT_TRUE(m_pData->IsLockedPos(kItemPos));
    Click(Centre(*pWindow->GetCloseButton()), [pWindow] { return pWindow->Update_ForMouse(); });
    EXPECT_FALSE(pWindow->IsShowWindow());
    EXPECT_FALSE(m_pData->IsLockedPos(kItemPos));
    // The closed window object still exists and keeps its entries, but their text objects are
    // gone. Code that reads the rows after a close has to expect null there.
    EXPECT_TRUE(pWindow->Entries()[0].pName == nullptr) << "the rows were released";
}

// --- the OK rows that open these windows ---

class TamerChangeRowsTest : public ChangeTamerTest
{
protected:
    // Answers OK to a box of the code with V1.
    static void Answer(int nCode, int nValue1)
    {
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"", L"", nCode, 1);
        ASSERT_NE(pBox, nullptr);
        pBox->m_nValue1 = nValue1;
        const MessageBoxActions::sROW* pRow = MessageBoxActions::FindRow(MessageBoxActions::OkRows(), nCode);
        ASSERT_NE(pRow, nullptr);
        pRow->Run(*pBox);
    }
};

TEST_F(TamerChangeRowsTest, TheAdventureItemOpensTheWindowOfItsTamerOnce)
{
    // The box hands over only an inventory position, so the item must be in the item table and in
    // that slot before the row runs.
    GameTables kItems({{6301, 16303, L"Ticket"}}, {}, 0, 0);
    ASSERT_TRUE(kItems.Loaded());
    m_pData->GetInven().SetOpenSlotCount(20);
    m_pData->GetInven().SetSlot(kItemPos, Item(6301));
    Answer(30538, kItemPos);
    auto* pWindow = dynamic_cast<cChangeAdventureTamer*>(g_pGameIF->GetWindow(cChangeAdventureTamer::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(pWindow->GetGrantedTamer(), 80007);
    EXPECT_EQ(pWindow->GetItemPos(), kItemPos);
    EXPECT_EQ(pWindow->GetAdventureIndex(), 2);
    EXPECT_TRUE(m_pData->IsLockedPos(kItemPos));

    // The lock is released by hand and a second answer names position 10. The shown window must
    // keep position 9, and position 10 must not be locked, since no window would be there to
    // unlock it.
    m_pData->UnlockPos(kItemPos);
    Answer(30538, kItemPos + 1);
    EXPECT_EQ(pWindow->GetItemPos(), kItemPos) << "a shown window is not opened again";
    EXPECT_FALSE(m_pData->IsLockedPos(kItemPos + 1));
}

TEST_F(TamerChangeRowsTest, TheBasicItemOpensTheBasicWindowOnce)
{
    Answer(30539, kItemPos);
    auto* pWindow = dynamic_cast<cChangeTamer*>(g_pGameIF->GetWindow(cChangeTamer::kWindowType));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsShowWindow());
    EXPECT_EQ(pWindow->GetItemPos(), kItemPos);
    EXPECT_TRUE(m_pData->IsLockedPos(kItemPos));
    // A second answer while the window is shown must neither move it to position 10 nor lock that
    // position.
    Answer(30539, kItemPos + 1);
    EXPECT_EQ(pWindow->GetItemPos(), kItemPos);
    EXPECT_FALSE(m_pData->IsLockedPos(kItemPos + 1));
}

TEST_F(TamerChangeRowsTest, AnItemsPartnerIsNamedInAFreeMercenaryPlace)
{
    // No mercenary place is open at first, so the row prints 30535 and opens no naming dialog.
    Answer(30534, kItemPos);
    EXPECT_EQ(TakePrinted(), std::vector<int>{30535}) << "no mercenary place is open";
    EXPECT_EQ(g_pCreateName, nullptr);

    m_pData->GetTactics().SetOpenSlotCount(1);
    // A number picker and a naming dialog for another purpose are already up. The second answer
    // has to remove the picker and replace the dialog with one for the partner.
    cSeparate::NewInstance(0, 0, 100, 100, 1, 5, nullptr, 0);
    ASSERT_NE(g_pSeparate, nullptr);
    ASSERT_NE(cCreateName::NewInstance(cCreateName::PURPOSE_TAMER, 0, -1, -1), nullptr);
    Answer(30534, kItemPos);
    EXPECT_EQ(g_pSeparate, nullptr) << "the picker of owner 0 is gone";
    ASSERT_NE(g_pCreateName, nullptr);
    EXPECT_EQ(g_pCreateName->GetPurpose(), cCreateName::PURPOSE_PARTNER);
    // With one place open, the free place is index 0; the item position travels separately as the
    // dialog's target.
    EXPECT_EQ(g_pCreateName->GetOwnerSubID(), 0);
    EXPECT_EQ(g_pCreateName->GetTarget(), kItemPos);
    EXPECT_TRUE(g_pCreateName->IsFromConfirmation());
    EXPECT_EQ(g_pCreateName->GetRootClient(), (CsPoint{425, 320}));
}

} // namespace
} // namespace test
