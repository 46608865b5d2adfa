/*
 * Runs the frame of the NPC conversation window: it builds the controls, draws them, routes the
 * mouse and decides when the talk ends. SetTarget fills the partner, the NPC type and the row list
 * that the functions here work on. Update ends the talk when the player walks off, while
 * Update_ForMouse offers the mouse to the naming dialog, the close button, the scroll bar and then
 * the rows. The row under the cursor leaves a hover point, which the next Render uses up. Create
 * has to run before SetTarget so that the title and the scroll bar exist.
 */
#include "client/windows/quest/cTalk.h"

#include "client/shell/IMessageBoxes.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/quest/TalkRows.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <climits>

namespace {

constexpr int kSilent = 23;  // UI sound 23: no click sound
// Has to equal kMsgPortalTicket in cTalk_actions.cpp, the code under which MovePortal raises the
// question; otherwise Update could not find that box to close it.
constexpr int kMessageBoxPortalTicket = 20067;
constexpr int kTitlePointSize = 19;

} // namespace

cTalk::~cTalk()
{
    m_kRows.SetScrollBar(nullptr);
    m_kRows.Delete();
}

void cTalk::Create(int)
{
    m_pTarget = nullptr;
    if (!BeginCreate())
        return;
    SetWindowName(kWindowName);
    InitScript(nullptr, kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_CENTER, ANCHOR_NONE);
    AddPopUp(0, 0, kWidth, kHeight, 32, 32, "Control_G\\Popup\\WDlg", "tga");
    AddSprite(350, 228, 32, 32, "Talk\\Diallog_Sub1.tga");
    m_pClose = AddButton(520, 20, 19, 19, 0, 19, "QuestRev\\Quest_X_But.tga", kSilent);
    m_pScrollBar = AddScrollBar(1, 521, 60, 16, 153, 16, 15, 11, 60, 505, 230, 6);
    m_pSelect = std::make_unique<cSprite>();
    m_pSelect->Init(nullptr, 0, 0, kRowBoxWidth, kRowBoxHeight, "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(kTitlePointSize, 0.0f, 0.0f, 0.0f);
    m_pTitle = AddText(&kTitle, 40, 10);
    // SetTarget only ever clears this flag, so a window that is created again needs it set here.
    m_bRangeCheck = true;
    // Update_ForMouse gives a naming dialog the mouse first, so one left from an earlier talk must
    // not survive into this one.
    cCreateName::DeleteInstanceOf(TalkWindows::kGuildNamingPurpose, 0);
    TalkWindows::SetBagsClosable(false);
}

void cTalk::Destroy()
{
    cCreateName::DeleteInstanceOf(TalkWindows::kGuildNamingPurpose, 0);
    m_pTarget = nullptr;
    m_kRows.SetScrollBar(nullptr);  // the script's controls own the bar
    m_kRows.Delete();
    // The title, the close button and the scroll bar go with the script, so their pointers are
    // cleared right after; the null tests in the mouse code and in SetTarget depend on that.
    DeleteScript();
    m_pTitle = nullptr;
    m_pClose = nullptr;
    m_pScrollBar = nullptr;
    m_pSelect.reset();
}

void cTalk::CloseInternal()
{
    // A row can open one of these two windows just before the talk closes. The bags then stay
    // locked, because that window is still in use.
    if (!cGameInterface::IsShowWindowSafe(WT_QUEST_COMP) && !cGameInterface::IsShowWindowSafe(WT_EXTRA_EVOLUTION))
        TalkWindows::SetBagsClosable(true);
    cBaseWindow::CloseInternal();
}

uint32_t cTalk::GetTargetNpcID() const
{
    const CNpc* pNpc = AsNpc(m_pTarget);
    return pNpc != nullptr ? pNpc->GetNpcID() : 0;
}

void cTalk::PlayCloseAni()
{
    if (CNpc* pNpc = AsNpc(m_pTarget))
        pNpc->PlayCloseAni();
}

void cTalk::Update(float*)
{
    if (m_nNpcType == TalkWindows::kGuildNpcType)
        cCreateName::UpdateInstance(TalkWindows::kGuildNamingPurpose, 0);
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(kWindowType);
    CNpc* pNpc = AsNpc(m_pTarget);
    if (!m_bRangeCheck || pNpc == nullptr || pNpc->IsInRange(kLeaveRange))
        return;
    pNpc->PlayCloseAni();
    Close(true);
    // The ticket question belongs to the NPC just left, so it goes away together with the talk.
    CloseMessageBoxByCode(kMessageBoxPortalTicket, false);
}

int cTalk::Update_ForMouse()
{
    if (cCreateName::IsInstanceOf(TalkWindows::kGuildNamingPurpose, 0)) {
        const int nDialog = cCreateName::UpdateInstanceMouse(TalkWindows::kGuildNamingPurpose, 0);
        // A non-zero result means the dialog used the mouse, and nothing beneath it may react as
        // well.
        if (nDialog != 0)
            return nDialog;
    }
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const int nClose = m_pClose != nullptr ? m_pClose->Update_ForMouse() : 0;
    // Result 4 ends the talk. Any other non-zero result keeps the mouse on the button, so the bar
    // and the rows are passed over.
    if (nClose == 4) {
        PlayCloseAni();
        Close(true);
        return nResult;
    }
    if (nClose != 0)
        return nResult;
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Update_ForMouse();
    UpdateMenuMouse();
    return nResult;
}

void cTalk::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    // The bar is drawn before the rows so that their text lies on top. Clearing the flag makes the
    // bar vanish unless the next mouse pass finds a row again.
    if (m_bHover && m_pSelect != nullptr) {
        m_pSelect->RenderAt(m_ptHover.x, m_ptHover.y);
        m_bHover = false;
    }
    m_kRows.Render(kRoot.x + kRowsX, kRoot.y + kRowsY + 1, kRowGap, 0);
    if (m_nNpcType == TalkWindows::kGuildNpcType)
        cCreateName::RenderInstance(TalkWindows::kGuildNamingPurpose, 0);
}

void cTalk::ResetDevice()
{
    ResetDeviceScript();
    if (m_pSelect != nullptr)
        m_pSelect->ResetDevice();
    m_kRows.ResetDevice();
}

bool cTalk::OnEscape()
{
    // The animation needs m_pTarget, which Destroy clears, so it is started before closing.
    PlayCloseAni();
    Close(true);
    return true;
}

CsPoint cTalk::GetRowPoint(int nRow) const
{
    const CsPoint kRoot = GetRootClient();
    CsPoint kPoint{ kRoot.x + kRowsX, kRoot.y + kRowsY };
    int n = 0;
    const int nFirst = m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
    // nRow counts from the top of the whole list, not from the first visible row. With the scroll
    // position at 2 and nRow 3, rows 0 and 1 add nothing, row 2 adds its height plus 5, and row 3
    // returns that point.
    for (const cString* pRow : m_kRows.GetList()) {
        if (n >= nFirst) {
            if (n == nRow)
                return kPoint;
            kPoint.y += pRow->GetMaxSize().y + kRowGap;
        }
        ++n;
    }
    return kPoint;
}

void cTalk::SetMenuFocus(int nNpcID, int nAction, bool bCheckNpc)
{
    if (m_kRows.GetSize() == 0)
        return;
    if (bCheckNpc && static_cast<uint32_t>(nNpcID) != GetTargetNpcID())
        return;
    for (cString* pRow : m_kRows.GetList()) {
        const int nRowAction = pRow->m_anTag[ROW_ACTION];
        // Lines without an action, such as the talk text, keep their colour and state.
        if (nRowAction == INT_MAX)
            continue;
        const bool bFocus = nRowAction == nAction;
        for (cString::sELEMENT* pElement : pRow->GetElements()) {
            pElement->SetEnable(bFocus, 0);
            if (bFocus)
                pElement->SetColor(0.0f, 0.0f, 0.0f);
            else
                pElement->SetColor(kFocusGrey, kFocusGrey, kFocusGrey);
        }
    }
}

std::optional<CsRect> cTalk::GetMenuRect(int nAction, int nParameter) const
{
    for (const cString* pRow : m_kRows.GetList()) {
        if (pRow->m_anTag[ROW_ACTION] != nAction || (nParameter != 0 && pRow->m_anTag[ROW_PARAMETER] != nParameter))
            continue;
        const cString::sELEMENT* pIcon = pRow->GetElement(0);
        if (pIcon == nullptr)
            return std::nullopt;
        const CsPoint kAt = pIcon->GetPos();
        return CsRect{ kAt.x, kAt.y, kAt.x + TalkRows::kIconSize, kAt.y + TalkRows::kIconSize };
    }
    return std::nullopt;
}
