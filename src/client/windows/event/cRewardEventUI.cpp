/*
 * Runs the reward board: a frame with a menu, its buttons and two pages, daily and monthly, of
 * which the menu picks one. The pages are held apart from the window's child controls, so Update,
 * Render and ResetDevice pass their calls on to them. Choosing a menu entry goes through
 * OnMenuSelect to SelectTab, which hides one page and refreshes the other. Accepting and closing
 * by button are requests to the event model, with the selected tab telling it which reward is
 * meant.
 */
#include "client/windows/event/cRewardEventUI.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/CFont.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cString.h"
#include "client/ui/cTreeBox.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/event/cRewardDailyUI.h"
#include "client/windows/event/cRewardMonthlyUI.h"

#include <string>

namespace {

constexpr int kButtonClick = 1;
constexpr int kClickedState = 4;
constexpr int kTabWidth = 188;
constexpr int kTabHeight = 31;

// A button label: the engine's second font, point size 11, white, centred.
void InitButtonLabel(cText::sTEXTINFO& kInfo, const char* pcKey)
{
    kInfo.Init(CFont::GetSecondFont(), 11, 1.0f, 1.0f, 1.0f);
    kInfo.uAlign = cText::ALIGN_CENTER;  // a button label takes one alignment; the button centres it vertically
    kInfo.SetText(GetUIText(pcKey));
}

} // namespace

// The empty list means the window itself observes no notifications; it needs the model for its
// requests.
cRewardEventUI::cRewardEventUI() : m_kContents(this, {})
{
}

cRewardEventUI::~cRewardEventUI() { Destroy(); }

bool cRewardEventUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Also run by the destructor, so it must bear being called twice. The raw pointers are cleared
// after DeleteScript because Update_ForMouse and SelectTab test them for null before use.
void cRewardEventUI::Destroy()
{
    m_pDaily.reset();
    m_pMonthly.reset();
    DeleteScript();
    m_pClose = m_pAccept = m_pClose2 = nullptr;
    m_pMenu = nullptr;
}

void cRewardEventUI::Create(int)
{
    if (!BeginCreate())
        return;
    // The offsets are fixed: a screen of 1280 x 1024 puts the board at (290, 259).
    InitScript("Event\\event_popup.tga", g_nScreenWidth / 2 - 350, g_nScreenHeight / 2 - 253, kWidth, kHeight, true);

    cText::sTEXTINFO kTitle;
    kTitle.Init(CFont::GetSecondFont(), 13, 0.98f, 0.98f, 0.98f);
    kTitle.uAlign = cText::ALIGN_CENTER;
    kTitle.SetText(GetUIText("REWARD_TITLE_TEXT"));
    AddText(&kTitle, kWidth / 2, 20);

    m_pClose = AddButton(757, 16, 30, 28, 0, 28, "Event\\event_close.tga", UI_SOUND_NONE);
    cText::sTEXTINFO kLabel;
    m_pAccept = AddButton(273, 558, 128, 48, 0, 48, "Event\\event_btn.tga", UI_SOUND_NONE);
    // One kLabel serves both buttons in turn, so it is filled again only after the first button
    // has been given its text.
    InitButtonLabel(kLabel, "REWARD_BTN_ACCEPT");
    m_pAccept->SetTextInfo(&kLabel);
    m_pClose2 = AddButton(402, 558, 128, 48, 0, 48, "Event\\event_btn.tga", UI_SOUND_NONE);
    InitButtonLabel(kLabel, "REWARD_BTN_CLOSE");
    m_pClose2->SetTextInfo(&kLabel);
    m_pClose->AddEvent(kButtonClick, this, &cRewardEventUI::OnClose);
    m_pClose2->AddEvent(kButtonClick, this, &cRewardEventUI::OnClose);
    m_pAccept->AddEvent(kButtonClick, this, &cRewardEventUI::OnAccept);

    m_pMenu = new cTreeBox;
    m_pMenu->Init(GetRoot(), 27, 61, 225, 440, nullptr, false);
    AddChildControl(m_pMenu);
    AddMenuEntry(TAB_DAILY, "REWARD_MENU_TEXT1");
    AddMenuEntry(TAB_MONTHLY, "REWARD_MENU_TEXT2");
    // The daily entry starts marked; its handler is not there yet, the page is refreshed below.
    m_pMenu->Click(m_pMenu->GetRoots().front());
    m_pMenu->AddEvent(cTreeBox::EVENT_SELECT, this, &cRewardEventUI::OnMenuSelect);

    const CsPoint kRoot = GetRootClient();
    // The pages need the window's position, so they are built after InitScript. The monthly page
    // is hidden at once, and the daily one shows itself in Refresh if the model has a day.
    m_pDaily = std::make_unique<cRewardDailyUI>(kRoot);
    m_pMonthly = std::make_unique<cRewardMonthlyUI>(kRoot);
    m_pMonthly->SetVisible(false);
    m_pDaily->Refresh();
}

void cRewardEventUI::AddMenuEntry(int nID, const char* pcLabelKey)
{
    // An entry is a button inside a line inside a tree item. The item carries the tab's id, which
    // OnMenuSelect reads back to choose the page. m_pMenu must already exist.
    auto* pTab = new cButton;
    pTab->Init(nullptr, 0, 0, kTabWidth, kTabHeight, "Event\\event_tap_btn.tga", false);
    pTab->SetTexToken(0, kTabHeight);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(10, 1.0f, 1.0f, 1.0f);
    kLabel.SetText(GetUIText(pcLabelKey));
    pTab->SetTextInfo(&kLabel);
    auto* pLine = new cString;
    pLine->AddButton(pTab, nID, 0, 0, kTabWidth, kTabHeight, 25, 8);
    auto* pEntry = new cTreeBoxItem(nID, false);
    pEntry->SetItem(pLine);
    m_pMenu->AddItem(pEntry);
}

void cRewardEventUI::SelectTab(int nTab)
{
    // Stored before the page check, so OnAccept sends the chosen tab even when there are no pages
    // to switch.
    m_nTab = nTab;
    if (m_pDaily == nullptr || m_pMonthly == nullptr)
        return;
    if (nTab == TAB_DAILY) {
        m_pMonthly->SetVisible(false);
        // The daily page is not made visible here because its Refresh does that, and hides it
        // again when there is no day.
        m_pDaily->Refresh();
    } else if (nTab == TAB_MONTHLY) {
        m_pDaily->SetVisible(false);
        m_pMonthly->Refresh();
    }
    if (m_pAccept != nullptr)
        m_pAccept->SetText(GetUIText("REWARD_BTN_ACCEPT").c_str());
}

void cRewardEventUI::OnMenuSelect(UI::UIEventMng*, void* pArgument)
{
    if (const auto* pEntry = static_cast<const cTreeBoxItem*>(pArgument))
        SelectTab(pEntry->m_nID);
}

void cRewardEventUI::OnClose(UI::UIEventMng*, void*)
{
    // The window does not close itself here; it asks the model, and without a model the click does
    // nothing.
    if (m_kContents != nullptr)
        m_kContents->CloseRewardWindow();
}

void cRewardEventUI::OnAccept(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->AcceptReward(m_nTab);
}

void cRewardEventUI::Update(float* pfElapsed)
{
    UpdateMoveWindow();
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    // Both pages get the call whichever tab is open; the daily page returns early while hidden.
    if (m_pDaily != nullptr)
        m_pDaily->Update(fElapsed);
    if (m_pMonthly != nullptr)
        m_pMonthly->Update(fElapsed);
    UpdateScript(fElapsed);
}

// The menu is asked first, then the buttons, and the drag strip last, so a click they take does
// not also start moving the window. The base class's result is returned in each case.
int cRewardEventUI::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pMenu != nullptr && m_pMenu->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    for (cButton* pButton : {m_pClose, m_pAccept, m_pClose2}) {
        // A click may close the board: nothing of it is touched afterwards.
        if (pButton != nullptr && pButton->Update_ForMouse() == kClickedState)
            return nResult;
    }
    const CsPoint kRoot = GetRootClient();
    // The strip spans the full width and the top kDragStrip rows; the right and lower bounds are
    // exclusive.
    if (kCursor.x >= kRoot.x && kCursor.x < kRoot.x + GetRootSize().x && kCursor.y >= kRoot.y &&
        kCursor.y < kRoot.y + kDragStrip)
        BeginMoveWindow();
    return nResult;
}

void cRewardEventUI::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // Drawn after the frame so the pages lie on it. The position is read anew each time because
    // the window can be dragged.
    if (m_pDaily != nullptr)
        m_pDaily->Render(kRoot);
    if (m_pMonthly != nullptr)
        m_pMonthly->Render(kRoot);
}

void cRewardEventUI::ResetDevice()
{
    ResetDeviceScript();
    if (m_pDaily != nullptr)
        m_pDaily->ResetDeviceScript();
    if (m_pMonthly != nullptr)
        m_pMonthly->ResetDeviceScript();
}

bool cRewardEventUI::OnEscape()
{
    // Esc closes the window directly, without the request to the model that the close buttons
    // make.
    Close(true);
    return true;
}
