/*
 * Builds the start window's controls once and passes what the player does on to the stage model,
 * which decides what happens. Create lays out the texts, list and buttons and reads the model's
 * state; after that Notify keeps the points current. Presses, Esc and walking away all end in
 * model calls, and such a call may close this window, so the code returns without touching its
 * members afterwards. The controls belong to the window's script, and the pointers kept here are
 * borrowed.
 */
#include "client/windows/event/infinitewar/CInfiniteWarStartWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/common/ServiceRange.h"
#include "client/windows/event/infinitewar/InfiniteWarMouse.h"
#include "client/windows/event/infinitewar/InfiniteWarPopup.h"

namespace {

constexpr int kUnusedNotify = 0; // registered, never sent
constexpr float kGrey = 0.98f;
constexpr int kListX = 32, kListY = 105, kListWidth = 743, kListHeight = 420;

// The window's fixed texts: the engine's first font.
cText::sTEXTINFO FirstFont(int nSize, float r, float g, float b, uint32_t uAlign, const std::wstring& strText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, r, g, b);
    kInfo.uAlign = uAlign;
    kInfo.SetText(strText);
    return kInfo;
}

} // namespace

CInfiniteWarStartWindow::CInfiniteWarStartWindow()
    : m_kContents(this, {kUnusedNotify, CInfiniteWarContents::IWN_POINTS})
{
    SetWindowName(kWindowName);
}

CInfiniteWarStartWindow::~CInfiniteWarStartWindow()
{
    Destroy();
}

bool CInfiniteWarStartWindow::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// The rows hold pointers to controls of their lines, so they are dropped before the script is
// deleted. The script frees the buttons, list and points text; setting the pointers to null lets
// SetPoints, GetPointsText and GetButton cope with a window that is not built.
void CInfiniteWarStartWindow::Destroy()
{
    m_kRows.clear();
    DeleteScript();
    for (cButton*& pButton : m_apButton)
        pButton = nullptr;
    m_pList = nullptr;
    m_pPoints = nullptr;
}

void CInfiniteWarStartWindow::Create(int)
{
    if (!BeginCreate())
        return;
    // The offset of 322 is half of kHeight, so the window is centred both ways.
    InitScript("InfiniteMatch\\Infinite_Match_window.tga", g_nScreenWidth / 2 - kWidth / 2,
               g_nScreenHeight / 2 - 322, kWidth, kHeight, true);
    cText::sTEXTINFO kInfo =
        FirstFont(15, kGrey, kGrey, kGrey, cText::ALIGN_CENTER, GetUIText("INFINITEWAR_START_WINDOW_TITLE"));
    AddText(&kInfo, kWidth / 2, 20);
    m_apButton[BUTTON_CLOSE] = AddButton(762, 16, 30, 28, 0, 28, "CommonUI\\CommonUI_close.tga", UI_SOUND_NONE);

    const std::pair<const char*, int> kHeadings[] = {{"INFINITEWAR_START_WINDOW_BATTLE_STEP_TEXT", 108},
                                                     {"INFINITEWAR_START_WINDOW_BATTLE_TARGET_TEXT", 377},
                                                     {"INFINITEWAR_START_WINDOW_GETPOINT_TEXT", 667}};
    for (const auto& [pcKey, x] : kHeadings) {
        kInfo = FirstFont(12, kGrey, kGrey, kGrey, cText::ALIGN_CENTER, GetUIText(pcKey));
        AddText(&kInfo, x, 77);
    }

    m_pList = new cListBox;
    m_pList->Init(GetRoot(), kListX, kListY, kListWidth, kListHeight, nullptr, false);
    // The list becomes a child of the script here, which is why Destroy clears the pointer without
    // deleting it.
    AddChildControl(m_pList);
    auto* pBar = new cScrollBar;
    pBar->Init(4, m_pList, kListWidth - 16, 0, 16, 260, 16, 15, 0, 0, kListWidth, kListHeight, 5, false);
    m_pList->AddScrollBar(pBar);

    kInfo = FirstFont(12, kGrey, kGrey, kGrey, cText::ALIGN_RIGHT,
                      GetUIText("INFINITEWAR_START_WINDOW_CURRENT_POINT_TEXT"));
    AddText(&kInfo, 555, 548);
    kInfo = FirstFont(12, 0.0f, 1.0f, 0.0f, cText::ALIGN_RIGHT, L"");
    // Created empty and kept, because SetPoints rewrites this text both at the end of Create and
    // on each points notification.
    m_pPoints = AddText(&kInfo, 736, 548);

    const std::pair<const char*, int> kButtons[] = {{"INFINITEWAR_START_WINDOW_START_BTN", 272},
                                                    {"INFINITEWAR_START_WINDOW_GIVEUP_BTN", 401}};
    // The order of kButtons must match the enum: index 0 lands on BUTTON_START and index 1 on
    // BUTTON_GIVEUP, its neighbour.
    for (int i = 0; i < 2; ++i) {
        cButton* pButton = AddButton(kButtons[i].second, 588, 128, 48, 0, 48, "CommonUI\\CommonUI_btn_s.tga",
                                     UI_SOUND_NONE);
        kInfo = FirstFont(12, kGrey, kGrey, kGrey, cText::ALIGN_CENTER, GetUIText(kButtons[i].first));
        pButton->SetTextInfo(&kInfo);
        m_apButton[BUTTON_START + i] = pButton;
    }

    FillStageList();
    CInfiniteWarContents* pModel = m_kContents.Get();
    // A missing model disables both buttons too, and the order of the tests keeps the null pointer
    // from being used. This is decided once, as Notify refreshes the points and not the buttons.
    // The close button stays enabled.
    if (pModel == nullptr || !pModel->IsPartyLeaderOrSolo() || pModel->IsAllStagesRevealed()) {
        m_apButton[BUTTON_START]->SetEnable(false);
        m_apButton[BUTTON_GIVEUP]->SetEnable(false);
    }
    SetPoints(pModel != nullptr ? pModel->GetPoints() : 0);
    HighlightNextStage();
}

// Does nothing while the text does not exist, so points may arrive before Create or after Destroy.
void CInfiniteWarStartWindow::SetPoints(int32_t nPoints)
{
    if (m_pPoints != nullptr)
        m_pPoints->SetText(InfiniteWarPoints(nPoints).c_str());
}

std::wstring CInfiniteWarStartWindow::GetPointsText() const
{
    return m_pPoints != nullptr ? m_pPoints->GetInfo().GetText() : L"";
}

cButton* CInfiniteWarStartWindow::GetButton(int nButton) const
{
    return nButton >= 0 && nButton < BUTTON_COUNT ? m_apButton[nButton] : nullptr;
}

// The other registered notification is dropped here, before anything is read from the stream.
void CInfiniteWarStartWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != CInfiniteWarContents::IWN_POINTS)
        return;
    int32_t nPoints = 0;
    kStream.ReadInt(nPoints);
    SetPoints(nPoints);
}

// GetButton rejects numbers outside 0 to 2, so the last branch below can only be the close button.
// The enabled check lives here, which holds for direct calls as well as for mouse clicks.
void CInfiniteWarStartWindow::PressButton(int nButton)
{
    CInfiniteWarContents* pModel = m_kContents.Get();
    cButton* pButton = GetButton(nButton);
    if (pModel == nullptr || pButton == nullptr || !pButton->IsEnable())
        return;
    if (nButton == BUTTON_START)
        pModel->SendStart();
    else if (nButton == BUTTON_GIVEUP)
        pModel->GiveupFromStartWindow();
    else
        pModel->ShowStartWindow(false);
}

bool CInfiniteWarStartWindow::OnEscape()
{
    if (CInfiniteWarContents* pModel = m_kContents.Get())
        pModel->ShowStartWindow(false);
    return true;
}

// Without a target NPC there is no distance to check and the window stays open. After asking the
// model to close it, the method returns before the move step, since the window may already be
// gone.
void CInfiniteWarStartWindow::Update(float*)
{
    CInfiniteWarContents* pModel = m_kContents.Get();
    CNpc* pNpc = pModel != nullptr ? pModel->GetTargetNpc() : nullptr;
    if (pNpc != nullptr && !ServiceRange::IsInReach(kWindowType, pNpc, 0.0f, 0.0f)) {
        pModel->ShowStartWindow(false);
        return;
    }
    UpdateMoveWindow();
}

// Offers the mouse to the buttons, then the list, then the drag strip, and stops at the first that
// takes it. The base class's result is returned in each case.
int CInfiniteWarStartWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // Nothing of the window is touched after a button took the mouse: a click may have closed it.
    if (infinite_war::PassButtons(m_apButton, [this](size_t i) { PressButton(static_cast<int>(i)); }))
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    if (m_pList != nullptr && m_pList->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return nResult;
    // Reached when neither a button nor the list used the mouse, so pressing one of them does not
    // start a drag.
    infinite_war::DragFromTopStrip(*this, kStripWidth, kStripHeight);
    return nResult;
}

// The window draws nothing of its own beyond the script's controls.
void CInfiniteWarStartWindow::Render()
{
    RenderScript();
}

void CInfiniteWarStartWindow::ResetDevice()
{
    ResetDeviceScript();
}
