// The crafting window: the tree, the recipe and material rows, the count field with its steppers, the
// cost, the start button, the keys of the count field and the distance to the NPC.
#include "ItemProductionTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cListBox.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/commerce/cItemProductionShop.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/playerdata/CDataMng.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace test {
namespace {

using Shop = cItemProductionShop;
using Model = CItemProductionContents;

// A game window that counts the Enter key-downs it is sent.
class EnterCountingWindow
{
public:
    // Opens a real window and puts its handle in g_hAppWindow, so that a key message meant for the
    // game window lands in Proc. A later instance finds the class name already registered;
    // RegisterClassW then fails and CreateWindowW uses the class that is there. The counter is
    // shared by all instances and starts again at 0 here, so two should not be alive at once.
    EnterCountingWindow()
    {
        WNDCLASSW kClass{};
        kClass.lpfnWndProc = &Proc;
        kClass.hInstance = GetModuleHandleW(nullptr);
        kClass.lpszClassName = L"ItemProductionEnterWindow";
        RegisterClassW(&kClass);
        m_hWindow = CreateWindowW(kClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  kClass.hInstance, nullptr);
        m_pSaved = std::exchange(g_hAppWindow, static_cast<void*>(m_hWindow));
        s_nEnters = 0;
    }
    ~EnterCountingWindow()
    {
        // The saved handle goes back before the window is destroyed, so the global does not name a
        // dead window in between.
        g_hAppWindow = m_pSaved;
        DestroyWindow(m_hWindow);
    }
    EnterCountingWindow(const EnterCountingWindow&) = delete;
    EnterCountingWindow& operator=(const EnterCountingWindow&) = delete;
    static int Enters() { return s_nEnters; }

private:
    // Win32 takes a plain function pointer with no object behind it, so the procedure is static
    // and the counter it raises has to be static too.
    static LRESULT CALLBACK Proc(HWND hWindow, UINT uMessage, WPARAM wParam, LPARAM lParam)
    {
        if (uMessage == WM_KEYDOWN && wParam == VK_RETURN)
            ++s_nEnters;
        return DefWindowProcW(hWindow, uMessage, wParam, lParam);
    }
    static inline int s_nEnters = 0;
    HWND m_hWindow = nullptr;
    void* m_pSaved = nullptr;
};

class cItemProductionShopTest : public ItemProductionTest
{
protected:
    // The smith's window with the sword recipe chosen.
    Shop& OpenSword()
    {
        // The order matters: the category fills the recipe list, and index 0 exists after that.
        // Selecting the row makes the recipe the current one, with a unit cost of 1000, 2 ore and
        // 3 wood for a piece.
        OpenAt(kSmith);
        Shop* pShop = Window();
        // An ASSERT returns from the function without a value, which a function returning a
        // reference does not allow, so a missing window is recorded with EXPECT.
        EXPECT_NE(pShop, nullptr);
        pShop->OnCategoryClick(1, 10);
        pShop->GetRecipeList()->SetSelectIndex(0, true);
        EXPECT_NE(pShop->GetRecipe(), nullptr);
        return *pShop;
    }
    static std::wstring Text(const cString::sTEXT* pText)
    {
        // A material without a line gives "(none)", so the comparison fails with a readable text
        // instead of reading through a null pointer.
        return pText != nullptr ? pText->m_kText.GetInfo().GetText() : L"(none)";
    }
    static bool IsRed(const cString::sTEXT* pText)
    {
        // Red means full red with no green. White also has fRed at 1, so the green part is what
        // tells the two apart. A missing text counts as not red.
        return pText != nullptr && pText->m_kText.GetInfo().fRed == 1.0f && pText->m_kText.GetInfo().fGreen == 0.0f;
    }
    static bool CostIsRed(const Shop& kShop)
    {
        // Looks at the first text element of the cost line. The cast relies on the search for
        // cString::TEXT handing back an sTEXT. Without a line or a text the answer is false.
        cString* pLine = kShop.GetCostWidget()->GetText();
        const auto* pNumber = pLine != nullptr ? static_cast<const cString::sTEXT*>(pLine->FindElementByType(cString::TEXT))
                                               : nullptr;
        return IsRed(pNumber);
    }
    // Types into the focused count field as the input method would, then the frame's copy runs.
    static void Type(cEditBox& kField, const wchar_t* pText)
    {
        // UpdateFocusEditBox works on the box that has the focus, so the field must have it before
        // the text is set.
        if (!kField.HasFocus())
            kField.SetFocus();
        // The whole text is set at once and takes the place of what was there, while Key adds one
        // character to it.
        g_IMEContext.SetInputMode(true, Shop::kCountLength, pText);
        cEditBox::UpdateFocusEditBox();
    }
    // One key typed into the focused field.
    static void Key(wchar_t ch)
    {
        g_IMEContext.OnChar(nullptr, ch, 0);
        // Runs after each character, so the field and the count follow the typing step by step.
        cEditBox::UpdateFocusEditBox();
    }
};

// ---------------------------------------------------------------- building

TEST_F(cItemProductionShopTest, TheWindowIsCentredAndItsTreeListsTypesThenCategories)
{
    OpenAt(kSmith);
    Shop* pShop = Window();
    ASSERT_NE(pShop, nullptr);
    // Half of a 1024 by 768 screen less half of a 700 by 506 window, which gives 162, 131.
    EXPECT_EQ(pShop->GetRootClient(), (CsPoint{512 - 350, 384 - 253}));
    EXPECT_EQ(pShop->GetCount(), 1);
    EXPECT_EQ(pShop->GetCountField()->GetText(), std::wstring(L"1"));
    EXPECT_FALSE(pShop->GetStartButton()->IsEnable());
    ASSERT_EQ(pShop->GetTree()->GetRoots().size(), 1u);
    cTreeBoxItem* pArms = pShop->GetTree()->GetRoots().front();
    EXPECT_EQ(pArms->GetText(), L"Arms");
    ASSERT_EQ(pArms->GetChildren().size(), 2u);
    EXPECT_EQ(pArms->GetChildren().front()->GetText(), L"Blades");
    EXPECT_EQ(pArms->GetChildren().back()->GetText(), L"Bows");

    // The window pointer from the first opening is used again below, so the test also relies on
    // the same window object serving the second NPC.
    OpenAt(kTailor);
    ASSERT_EQ(pShop->GetTree()->GetRoots().size(), 1u);
    EXPECT_EQ(pShop->GetTree()->GetRoots().front()->GetText(), L"Cloth") << "another NPC's table replaces the tree";
}

TEST_F(cItemProductionShopTest, ACategoryListsItsRecipesAndARecipeItsMaterials)
{
    OpenAt(kSmith);
    Shop* pShop = Window();
    ASSERT_NE(pShop, nullptr);
    cTreeBoxItem* pArms = pShop->GetTree()->GetRoots().front();
    pShop->GetTree()->Click(pArms); // opens the type
    // Goes through the tree's own click, where OpenSword calls OnCategoryClick directly, so the
    // link from tree item to recipe list is covered here.
    pShop->GetTree()->Click(pArms->GetChildren().front());
    ASSERT_EQ(pShop->GetRecipeList()->GetItemCount(), 2);
    // The list hands out its user data as a base type. The dynamic_cast gives null for a row of
    // another kind, and the next check then stops the test.
    const auto* pRow = dynamic_cast<const Shop::sProductionType*>(pShop->GetRecipeList()->GetItemFormIndex(1)->GetUserData());
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->nRecipeID, kAxeRecipe);
    EXPECT_EQ(pRow->nItemID, kAxe);
    EXPECT_EQ(pShop->GetMaterialList()->GetItemCount(), 0);

    // The stock is in the bag before the recipe is chosen, so the material lines are built with it
    // and no item event is needed.
    Give(0, kOre, 1200);
    Give(1, kWood, 200);
    pShop->GetRecipeList()->SetSelectIndex(0, true);
    EXPECT_EQ(pShop->GetUnitCost(), 1000);
    EXPECT_TRUE(pShop->GetStartButton()->IsEnable());
    ASSERT_EQ(pShop->GetMaterialList()->GetItemCount(), 2);
    EXPECT_EQ(Text(pShop->GetMaterialText(kOre)), L"1,200 / 2");
    // 500 pieces need 500 * 2 = 1,000 ore, which 1,200 covers, and 500 * 3 = 1,500 wood, which 200
    // does not. Only the wood turns red. Both numbers of a line are grouped by thousands.
    pShop->SetCount(500);
    EXPECT_EQ(Text(pShop->GetMaterialText(kOre)), L"1,200 / 1,000");
    EXPECT_FALSE(IsRed(pShop->GetMaterialText(kOre)));
    EXPECT_EQ(Text(pShop->GetMaterialText(kWood)), L"200 / 1,500");
    EXPECT_TRUE(IsRed(pShop->GetMaterialText(kWood)));
}

// ---------------------------------------------------------------- the count

TEST_F(cItemProductionShopTest, TheCountStaysWithinItsLimits)
{
    Shop& kShop = OpenSword();
    cEditBox& kField = *kShop.GetCountField();
    struct Case
    {
        const char* pName;
        int nStart;
        std::function<void()> kAction;
        int nCount;
    };
    // The steppers and SetCount stay within 1 to 999, but typing follows rules of its own: a typed
    // 0 stands as 0, and a negative number ends at the upper limit, not the lower. Minus on a
    // count of 0 goes up to 1.
    const Case kCases[] = {
        {"plus at 999", 999, [&] { kShop.Step(Shop::STEP_PLUS); }, 999},
        {"minus at 1", 1, [&] { kShop.Step(Shop::STEP_MINUS); }, 1},
        {"to one", 57, [&] { kShop.Step(Shop::STEP_TO_ONE); }, 1},
        {"a typed negative number", 5, [&] { Type(kField, L"-5"); }, 999},
        {"a typed 0", 5, [&] { Type(kField, L"0"); }, 0},
        {"minus after a typed 0", 0, [&] { kShop.Step(Shop::STEP_MINUS); }, 1},
        {"a set value above the limit", 1, [&] { kShop.SetCount(1500); }, 999},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pName);
        // The start count is set before the action, so a case does not depend on where the one
        // before it ended. Count and field text are both checked, as the field must show the
        // limited value: 1500 has to read 999.
        kShop.SetCount(kCase.nStart);
        kCase.kAction();
        EXPECT_EQ(kShop.GetCount(), kCase.nCount);
        EXPECT_EQ(kField.GetText(), std::to_wstring(kCase.nCount));
    }
    // The typing cases leave the focus on the field. It is given up here so that the next part
    // begins with a fresh focus.
    kField.ReleaseFocus(false);

    // Typed a character at a time, the field takes three.
    kShop.SetCount(1);
    kField.SetFocus();
    // Begins with an empty text, otherwise the 1 from SetCount would stand before the typed
    // characters. The text then grows 1, 15, 150, and the last 0 is dropped.
    g_IMEContext.SetInputMode(true, Shop::kCountLength, L"");
    for (const wchar_t ch : std::wstring(L"1500"))
        Key(ch);
    EXPECT_EQ(kShop.GetCount(), 150);
    EXPECT_EQ(kField.GetText(), std::wstring(L"150"));
    kField.ReleaseFocus(false);
}

TEST_F(cItemProductionShopTest, TheLargestCountIsWhatTheMaterialsAndTheMoneyAllow)
{
    Shop& kShop = OpenSword();
    // Materials for 3 (ore 7, wood 9), money for 5.
    Give(0, kOre, 7);
    Give(1, kWood, 9);
    SetMoney(5000);
    // The smallest of three quotients wins, each rounded down: 7 / 2 = 3 for the ore, 9 / 3 = 3
    // for the wood and 5000 / 1000 = 5 for the money.
    kShop.Step(Shop::STEP_LARGEST);
    EXPECT_EQ(kShop.GetCount(), 3);
    // Money for 2.
    SetMoney(2999);
    // 2999 / 1000 is 2, now below the 3 the materials allow.
    kShop.Step(Shop::STEP_LARGEST);
    EXPECT_EQ(kShop.GetCount(), 2);
    // Nothing at all.
    Give(0, kOre, 0);
    Give(1, kWood, 0);
    SetMoney(0);
    // A count of 40 is set first, so the 1 at the end must come from the step and is not a
    // leftover. With nothing affordable the step still gives 1, not 0.
    kShop.SetCount(40);
    kShop.Step(Shop::STEP_LARGEST);
    EXPECT_EQ(kShop.GetCount(), 1);
}

TEST_F(cItemProductionShopTest, TheCostTurnsRedOnceTheMoneyIsShort)
{
    Shop& kShop = OpenSword();
    // 2500 pays for two pieces at 1000 each but not for three, so the colour has to change between
    // the next two counts.
    SetMoney(2500);
    kShop.SetCount(2);
    EXPECT_EQ(kShop.GetCost(), 2000);
    EXPECT_EQ(kShop.GetCostWidget()->GetMoney().GetTotal(), 2000);
    EXPECT_FALSE(CostIsRed(kShop));
    kShop.SetCount(3);
    EXPECT_EQ(kShop.GetCostWidget()->GetMoney().GetTotal(), 3000);
    EXPECT_TRUE(CostIsRed(kShop));
    SetMoney(3000); // the money-changed event reaches the window through the model
    // The count was not touched since the line turned red, so the event alone recolours it. Money
    // equal to the cost is enough.
    EXPECT_FALSE(CostIsRed(kShop));
}

TEST_F(cItemProductionShopTest, ACountChangeRewritesOnlyTheLineOfThatMaterial)
{
    Shop& kShop = OpenSword();
    Give(1, kWood, 200);
    kShop.SetCount(100);
    // The address of the wood's text is kept for the end of the test: if it is still the same
    // there, the wood row was left in place while the ore line was rewritten.
    const cString::sTEXT* pWood = kShop.GetMaterialText(kWood);
    EXPECT_EQ(Text(kShop.GetMaterialText(kOre)), L"0 / 200") << "built before the ore arrived";
    Give(0, kOre, 1);
    // The event carries the address of the item id, so the id needs a variable of its own.
    uint32_t nOre = kOre;
    Fire(Model::EVENT_ITEM_CHANGED, &nOre);
    EXPECT_EQ(Text(kShop.GetMaterialText(kOre)), L"1 / 200");
    EXPECT_TRUE(IsRed(kShop.GetMaterialText(kOre)));
    // Give replaces what slot 0 holds instead of adding to it, so the line reads 250 and not 251.
    Give(0, kOre, 250);
    Fire(Model::EVENT_ITEM_CHANGED, &nOre);
    EXPECT_EQ(Text(kShop.GetMaterialText(kOre)), L"250 / 200");
    EXPECT_FALSE(IsRed(kShop.GetMaterialText(kOre)));
    EXPECT_EQ(kShop.GetMaterialText(kWood), pWood);
    EXPECT_EQ(Text(pWood), L"200 / 300");
}

// ---------------------------------------------------------------- the start button

TEST_F(cItemProductionShopTest, ACategoryAfterARecipeDisablesTheStartAgain)
{
    Shop& kShop = OpenSword();
    kShop.SetCount(7);
    ASSERT_NE(kShop.GetStartButton()->GetLabel(), nullptr);
    EXPECT_TRUE(kShop.GetStartButton()->IsEnable());
    EXPECT_FLOAT_EQ(kShop.GetStartButton()->GetLabel()->GetInfo().fRed, 1.0f);
    // Choosing another category drops the recipe and all that hung on it: the count goes from 7
    // back to 1, the unit cost to 0, the material rows go and the button is dimmed from 1.0 to
    // 0.8.
    kShop.OnCategoryClick(1, 20);
    EXPECT_EQ(kShop.GetRecipe(), nullptr);
    EXPECT_EQ(kShop.GetCount(), 1);
    EXPECT_EQ(kShop.GetUnitCost(), 0);
    EXPECT_FALSE(kShop.GetStartButton()->IsEnable());
    EXPECT_FLOAT_EQ(kShop.GetStartButton()->GetLabel()->GetInfo().fRed, 0.8f);
    EXPECT_EQ(kShop.GetRecipeList()->GetItemCount(), 1);
    EXPECT_EQ(kShop.GetMaterialList()->GetItemCount(), 0);
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse
    // when no recipe is chosen.
    kShop.OnStartClick();
    EXPECT_TRUE(Printed().empty()) << "no recipe, no box";

    kShop.OnCategoryClick(1, 99);
    EXPECT_EQ(kShop.GetRecipeList()->GetItemCount(), 1) << "a category the model lacks leaves the lists";
}

TEST_F(cItemProductionShopTest, TheStartAsksTheModelWithTheRowAndTheCount)
{
    Shop& kShop = OpenSword();
    kShop.SetCount(4);
    // Cleared so that the list compared below holds nothing from the opening.
    Printed().clear();
    kShop.OnStartClick();
    // The click asks for a confirmation first. By then the model already holds the recipe,
    // compared by address, and the count.
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM});
    EXPECT_EQ(m_pModel->GetSelectedRecipe(), kShop.GetRecipe());
    EXPECT_EQ(m_pModel->GetCount(), 4);
}

// ---------------------------------------------------------------- keys, mouse and distance

TEST_F(cItemProductionShopTest, EnterOnTheCountFieldReleasesItAndGoesToTheGameWindow)
{
    // Set up before the shop and gone after it, so g_hAppWindow names the counting window for the
    // whole test.
    EnterCountingWindow kGame;
    cGameInput kInput;
    Shop& kShop = OpenSword();
    cEditBox& kField = *kShop.GetCountField();
    const CsPoint kField0 = kField.GetClient();
    Mouse({kField0.x + 5, kField0.y + 5}, CCursor::PRIMARY_DOWN);
    kShop.Update_ForMouse();
    ASSERT_TRUE(kField.HasFocus()) << "a press on the field takes the focus";

    // The pointer is moved off the field with no button down, so the key is the one thing that can
    // take the focus away.
    Mouse({2, 2}, CCursor::NONE);
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.uMessage = WM_KEYUP;
    kMessage.wParam = VK_RETURN;
    kInput.OnMessage(kMessage);
    kShop.Update_ForMouse();
    EXPECT_FALSE(kField.HasFocus());
    // The field acts on the release of Enter, yet what the game window gets is a key-down, the
    // message that Proc counts.
    EXPECT_EQ(EnterCountingWindow::Enters(), 1);
    EXPECT_EQ(kField.GetText(), std::wstring(L"1")) << "the field keeps its count";

    kShop.Update_ForMouse();
    EXPECT_EQ(EnterCountingWindow::Enters(), 1) << "without the focus Enter is not the field's";

    // Escape lets go without a key for the game window; a press elsewhere does too.
    kField.SetFocus();
    // The message is still a WM_KEYUP from the Enter step; the key alone changes.
    kMessage.wParam = VK_ESCAPE;
    kInput.OnMessage(kMessage);
    kShop.Update_ForMouse();
    EXPECT_FALSE(kField.HasFocus());
    kField.SetFocus();
    // Escape is put down again, so its release in the step before cannot be what drops the focus.
    // The press at 2, 2 is.
    kMessage.uMessage = WM_KEYDOWN;
    kInput.OnMessage(kMessage);
    Mouse({2, 2}, CCursor::PRIMARY_DOWN);
    kShop.Update_ForMouse();
    EXPECT_FALSE(kField.HasFocus());
    EXPECT_EQ(EnterCountingWindow::Enters(), 1);
}

TEST_F(cItemProductionShopTest, TheButtonsActOnAClickThroughTheMousePass)
{
    Shop& kShop = OpenSword();
    // Plays a click at the control's centre as three frames: pointer over it, button down, button
    // up. A mouse pass follows each state, since the window reads the cursor as it is at the time
    // of the pass.
    const auto Click = [&](const cWindow* pControl) {
        const CsPoint kClient = pControl->GetClient();
        const CsPoint kAt{kClient.x + pControl->GetSize().x / 2, kClient.y + pControl->GetSize().y / 2};
        for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
            Mouse(kAt, nState);
            kShop.Update_ForMouse();
        }
    };
    Click(kShop.GetStepButton(Shop::STEP_PLUS));
    Click(kShop.GetStepButton(Shop::STEP_PLUS));
    // Two steps up from the opening count of 1.
    EXPECT_EQ(kShop.GetCount(), 3);
    Click(kShop.GetStepButton(Shop::STEP_MINUS));
    EXPECT_EQ(kShop.GetCount(), 2);
    Printed().clear();
    Click(kShop.GetStartButton());
    EXPECT_EQ(Printed(), std::vector<int>{Model::MSG_CONFIRM});
    EXPECT_EQ(m_pModel->GetCount(), 2);
    Click(kShop.GetCloseButton()); // the window goes with the visit
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
}

TEST_F(cItemProductionShopTest, TheCloseButtonAndEscapeEndTheVisit)
{
    Shop& kShop = OpenSword();
    // Escape is the one way out tried here; the close button is clicked at the end of the mouse
    // test above. A result of true means the window used the key.
    EXPECT_TRUE(kShop.OnEscape());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
}

TEST_F(cItemProductionShopTest, WalkingAwayClosesTheModelTheWindowAndTheBox)
{
    Shop& kShop = OpenSword();
    // Puts up the confirmation, so that there is a box to close when the player walks off.
    kShop.OnStartClick();
    float fElapsed = 0.1f;
    m_pTamer->kMyTamerPos = NiPoint3(499.0f, 0.0f, 0.0f);
    kShop.Update(&fElapsed);
    EXPECT_TRUE(Shown());
    // Emptied after the frame at 499, so a closing recorded below belongs to the frame at 501. The
    // limit lies between these two distances.
    m_pPrinted->kClosed.clear();
    m_pTamer->kMyTamerPos = NiPoint3(501.0f, 0.0f, 0.0f);
    kShop.Update(&fElapsed);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pModel->GetNpcID(), 0u);
    EXPECT_EQ(m_pPrinted->kClosed, std::vector<int>{Model::MSG_CONFIRM});
}

} // namespace
} // namespace test
