/*
 * Puts the real cash shop windows on top of the model fixture and gives tests a cursor to move and
 * small catalogues to show. Set-up saves the window creators and the cursor host before replacing
 * them, and tear-down destroys the windows before it puts these back and lets the model go. A
 * click is played as three cursor states, with the caller's pass run after each.
 */
#include "CashshopWindowTestSupport.h"

#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CashshopWindows.h"
#include "client/windows/commerce/NewCashshopViewer.h"

#include <string>

namespace test {

void CashshopWindowTest::SetUp()
{
    CashshopTest::SetUp();
    if (HasFatalFailure())
        return;
    // The interface resources of the model's set-up point at the program's folder; pictures come from here.
    ASSERT_TRUE(SetInterfacePath(m_kFolder.Narrow().c_str()));
    m_pTexts.reset(); // the model's texts go first: each table puts back the one before it
    m_pTexts = std::make_unique<UITextTable>(std::vector<UITextTable::sROW>{
        {"CASHSHOP_WINDOW_MAINTAB_RECENT_PURCHASES", L"Recent purchases"},
        {"CASHSHOP_WINDOW_SUBTAB_PURCHASES_HISTORY", L"History"},
        {"CASHSHOP_WINDOW_TEXT_SHOW_HAVE_REALCASH", L"Cash #RealCash#"},
        {"CASHSHOP_WINDOW_TEXT_SHOW_HAVE_BONUSCASH", L"Bonus #BonusCash#"},
        {"CASHSHOP_WINDOW_MESSAGE_HISTORY_SHOW_EXCEPTION", L"Only recent purchases"}});
    m_pSavedCursorHost = UI::SetCursorHost(nullptr);
    m_pCursor = std::make_unique<CCursor>();
    m_pTooltips = std::make_unique<cTooltipMng>();
    m_pTooltips->Create();
    // The three creators are saved first, because the registration below replaces them.
    m_pSavedShop = UI::GetWindowCreator(WT_CASHSHOP);
    m_pSavedButton = UI::GetWindowCreator(WT_CASHSHOP_BUTTON);
    m_pSavedStorage = UI::GetWindowCreator(WT_CASHSHOP_STORAGE);
    RegisterCashshopWindows();
}

void CashshopWindowTest::TearDown()
{
    // The windows go while the cursor, the tooltips and the model still exist.
    if (g_pGameIF != nullptr)
        g_pGameIF->Destroy(); // the windows let the model go first
    UI::RegisterWindowCreator(WT_CASHSHOP, m_pSavedShop);
    UI::RegisterWindowCreator(WT_CASHSHOP_BUTTON, m_pSavedButton);
    UI::RegisterWindowCreator(WT_CASHSHOP_STORAGE, m_pSavedStorage);
    m_pTooltips.reset();
    m_pCursor.reset();
    UI::SetCursorHost(m_pSavedCursorHost);
    CashshopTest::TearDown();
}

NewCashshopViewer* CashshopWindowTest::OpenShopWindow()
{
    // Each opening comes 10,000 ticks after the clock's last value: the first at 10,000, the next
    // at 20,000.
    OpenAt(m_kClock.uNow + 10000);
    return cGameInterface::GetShownWindowSafe<NewCashshopViewer>();
}

void CashshopWindowTest::Mouse(CsPoint kPoint, int nState)
{
    m_pCursor->SetPos(kPoint);
    m_pCursor->SetButtonState(nState);
}

void CashshopWindowTest::Click(const cWindow& kControl, const std::function<int()>& fnPass)
{
    // The middle is worked out once, before the first pass, so the loop does not touch the control
    // again even if a pass moves or removes it. A control at x 100 and 40 wide is clicked at x
    // 120.
    const CsPoint kAt{kControl.GetClient().x + kControl.GetSize().x / 2,
                      kControl.GetClient().y + kControl.GetSize().y / 2};
    // The pass without a button lets the window see the cursor arrive before the press.
    for (const int nState : {CCursor::NONE, CCursor::PRIMARY_DOWN, CCursor::PRIMARY_UP}) {
        Mouse(kAt, nState);
        fnPass();
    }
}

std::vector<MainRow> CashshopWindowTest::TabCatalogue()
{
    std::vector<GroupRow> kPage;
    // Twelve packages with ids in a row: i = 0 gives package 68 with product 50030001, and i = 9
    // gives package 77 with product 50030010.
    for (int i = 0; i < 12; ++i)
        kPage.push_back({68 + i, {{L"Box " + std::to_wstring(i), 50030001 + i, 1, 10, 10}}});
    return {
        {1, L"Home", {{1, L"Best", {{20010001, {{L"Home entry", 10010001, 1, 1, 1}}}}}}},
        {2, L"Avatar", {{1, L"Hats", {{201, {{L"Red Hat", 20010001, 1, 600, 500}}}}}}},
        {5, L"Events", {{1, L"Gifts", {{501, {{L"Gift Box", 50010001, 1, 1000, 1000}}}}}, {3, L"Boxes", kPage}}},
    };
}

std::vector<MainRow> CashshopWindowTest::GridCatalogue(std::vector<GroupRow> kPackages)
{
    return {
        {1, L"Home", {{1, L"Best", {{20010001, {{L"Home entry", 10010001, 1, 1, 1}}}}}}},
        {2, L"Grid", {{1, L"All", std::move(kPackages)}}},
    };
}

std::vector<GroupRow> CashshopWindowTest::Caps(int nCount)
{
    std::vector<GroupRow> kRows;
    // For i = 1 this is package 2001, "Cap 1", with product 20010002. A count of zero gives an
    // empty list.
    for (int i = 0; i < nCount; ++i)
        kRows.push_back({2000 + i, {{L"Cap " + std::to_wstring(i), 20010001 + i, 1, 10, 10}}});
    return kRows;
}

} // namespace test
