// The party window's life, the model's notifications and the list's events (target, menu, tooltip).
#include "client/windows/social/cPartyWindow.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cListBox.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/social/CPartyContents.h"
#include "client/windows/social/PartyWindowNotes.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/FindObjectByUID16.h"

cPartyWindow::cPartyWindow()
    : m_kContents(this, {CPartyContents::NOTIFY_JOINED, CPartyContents::NOTIFY_LEADER, CPartyContents::NOTIFY_VALUES,
                         CPartyContents::NOTIFY_PLACE, CPartyContents::NOTIFY_PARTNER, CPartyContents::NOTIFY_LEFT,
                         CPartyContents::NOTIFY_EXPELLED, CPartyContents::NOTIFY_TARGETED,
                         CPartyContents::NOTIFY_UNTARGETED, CPartyContents::NOTIFY_OUT_OF_SIGHT,
                         CPartyContents::NOTIFY_REBUILT})
{
    SetWindowName(kWindowName);
}

// The adapter is a member of this window, so the tooltip has to let go of it before it dies. The
// frames hold only borrowed pointers; clearing them deletes no control.
cPartyWindow::~cPartyWindow()
{
    HandAdapter(false);
    m_kFrames.clear();
}

bool cPartyWindow::BindContents()
{
    CPartyContents* pModel = m_kContents.Bind();
    if (pModel == nullptr)
        return false;
    // This has to come before Create, because HandAdapter gives the tooltip nothing while the
    // adapter has no contents.
    m_kAdapter.SetContents(pModel);
    return true;
}

void cPartyWindow::HandAdapter(bool bGive)
{
    cTooltip* pTooltip = hud_frames::MainTooltip();
    if (pTooltip == nullptr)
        return;
    // Giving may be repeated at no cost. Taking back first checks that the tooltip still holds
    // this very adapter, so one set by someone else in the meantime stays in place.
    if (bGive && m_kAdapter.GetContents() != nullptr)
        pTooltip->SetPartyAdapter(&m_kAdapter);
    else if (!bGive && pTooltip->GetPartyAdapter() == &m_kAdapter)
        pTooltip->SetPartyAdapter(nullptr);
}

void cPartyWindow::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript(nullptr, kX, kY, kWidth, kHeight, false, ANCHOR_NONE, ANCHOR_NONE, true);
    m_pList = new cListBox;
    m_pList->Init(GetRoot(), 0, 0, kWidth, kListHeight, nullptr, false);
    // Three lines of 74 with two gaps of 15 between them make 222 + 30 = 252, exactly kListHeight.
    m_pList->SetItemHeight(kLineHeight);
    m_pList->SetItemGap(0, kLineGap);
    m_pList->SetHighlightBehind(false);
    m_pList->SetClickOnly(true);
    m_pList->SetSelectImg("Party\\Win_Mask.tga");
    m_pList->SetMouseOverImg("Party\\Win_Mask.tga");
    // Both selection events lead to the same handler: a click on the line that is already selected
    // must still count, for example to move the target from a member's tamer to the partner.
    m_pList->AddEvent(cListBox::EVENT_SELECT_CHANGED, this, &cPartyWindow::OnTargetMember);
    m_pList->AddEvent(cListBox::EVENT_SELECT_SAME, this, &cPartyWindow::OnTargetMember);
    m_pList->AddEvent(cListBox::EVENT_SECONDARY_DOWN, this, &cPartyWindow::OnPartyMenu);
    m_pList->AddEvent(cListBox::EVENT_MOUSE_OVER, this, &cPartyWindow::OnMemberTooltip);
    AddChildControl(m_pList);
    HandAdapter(true);
    // Members who joined before the window opened send no new notification, so the first frames
    // come from the model's list. The list box has to exist by now, or no frame is made.
    RebuildFrames();
}

void cPartyWindow::Destroy()
{
    HandAdapter(false);
    // The frames point at controls inside the list's lines, so they are dropped before the script
    // deletes those. With m_pList null afterwards, a late notification is ignored.
    m_kFrames.clear();
    DeleteScript();
    m_pList = nullptr;
}

int cPartyWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // The base class tests the whole window; the list then has to report the mouse as well.
    // Otherwise the result is 0, so the empty space below the last frame does not hold the mouse.
    if (nResult == 0 || m_pList == nullptr || g_pCursor == nullptr)
        return 0;
    const CsPoint kPos = g_pCursor->GetPos();
    return m_pList->Update_ForMouse(kPos.x, kPos.y) != 0 ? nResult : 0;
}

void cPartyWindow::Render()
{
    RenderScript();
}

void cPartyWindow::ResetDevice()
{
    ResetDeviceScript();
}

// --- the model's notifications ---

void cPartyWindow::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    CPartyContents* pModel = m_kContents.Get();
    // A notification that comes before Create or after Destroy can be dropped, since Create builds
    // every frame from the model's current state.
    if (pModel == nullptr || m_pList == nullptr)
        return;
    switch (nNotifyID) {
    case CPartyContents::NOTIFY_LEADER:
        UpdateCrowns();
        break;
    case CPartyContents::NOTIFY_JOINED:
        if (const party::sPARTY_MEMBER* pMember = pModel->FindMemberBySlot(party_windows::ReadByte(kStream)))
            AddFrame(*pMember);
        break;
    case CPartyContents::NOTIFY_VALUES:
        // With false both halves of the frame are refreshed, with true only the partner's. A slot
        // without a member or a frame changes nothing.
        UpdateFrame(party_windows::ReadByte(kStream), false);
        break;
    case CPartyContents::NOTIFY_PARTNER:
        UpdateFrame(party_windows::ReadByte(kStream), true);
        break;
    case CPartyContents::NOTIFY_EXPELLED:
    case CPartyContents::NOTIFY_LEFT:
        RemoveFrame(party_windows::ReadByte(kStream));
        break;
    case CPartyContents::NOTIFY_TARGETED:
        // The model's answer to a target: the line shows it without asking for a target again.
        m_pList->SetSelectItem(FindLine(party_windows::ReadInt(kStream)), false);
        break;
    case CPartyContents::NOTIFY_UNTARGETED:
        m_pList->ReleaseSelectItem(FindLine(party_windows::ReadInt(kStream)));
        break;
    case CPartyContents::NOTIFY_OUT_OF_SIGHT: {
        // The slot is read in a statement of its own because the flag follows it in the stream; as
        // two arguments of one call, the reads could run in either order.
        const int32_t nSlot = party_windows::ReadInt(kStream);
        ShowVeil(nSlot, party_windows::ReadByte(kStream, 0) != 0);
        break;
    }
    case CPartyContents::NOTIFY_REBUILT:
        RebuildFrames();
        break;
    default: // the map or channel of a member (5) shows nowhere in the window
        break;
    }
}

// --- the list's events ---

const party::sPARTY_MEMBER* cPartyWindow::MemberOf(const void* pItem) const
{
    const auto* pLine = static_cast<const cListBoxItem*>(pItem);
    // The line stores only a slot, never a pointer to the member record. The record is looked up
    // again for each event, so a member who has left the model yields null instead of a stale
    // pointer.
    const auto* pIdx = pLine != nullptr ? dynamic_cast<const sMemberIdx*>(pLine->GetUserData()) : nullptr;
    if (pIdx == nullptr || m_kContents.Get() == nullptr)
        return nullptr;
    return m_kContents->FindMemberBySlot(pIdx->nSlot);
}

void cPartyWindow::OnTargetMember(UI::UIEventMng*, void* pArgument)
{
    const party::sPARTY_MEMBER* pMember = MemberOf(pArgument);
    if (pMember == nullptr)
        return;
    bool bPartner = m_kContents->IsInBattleMode();
    if (!bPartner && g_pCursor != nullptr) {
        const CsPoint kCursor = g_pCursor->GetPos();
        const CsPoint kInLine =
            m_pList->GetItemLocalPos(kCursor.x, kCursor.y, static_cast<const cListBoxItem*>(pArgument));
        // The height is measured from the top of the clicked line: at y = 34 the tamer is still
        // the target, at y = 35 it is the partner. Without a cursor it stays the tamer.
        bPartner = kInLine.y > kPartnerBelow;
    }
    const uint16_t nObjectID = bPartner ? pMember->kPartner.nObjectID : pMember->kTamer.nObjectID;
    // The world's answer (event 224) comes back through the model and selects the line.
    if (CsC_AvObject* pObject = FindObjectByUID16(nObjectID))
        GetWorldHost().SetTarget(pObject, true);
}

void cPartyWindow::OnPartyMenu(UI::UIEventMng*, void* pArgument)
{
    const party::sPARTY_MEMBER* pMember = MemberOf(pArgument);
    if (pMember == nullptr || g_pGameIF == nullptr || g_pPopUpWindow == nullptr || g_pCursor == nullptr ||
        m_kContents->IsInBattleMode())
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The menu opens 15 to the right of the cursor. Its sub-kind depends on whether the player
    // leads, not on the clicked member, whose slot is passed along as the menu's subject.
    g_pPopUpWindow->SetPopup(kCursor.x + kMenuOffsetX, kCursor.y, kMenuWidth, 0, cPopUpWindow::KIND_PARTY,
                             m_kContents->IsLeader() ? kMenuLeader : kMenuMember, pMember->nSlot);
}

void cPartyWindow::OnMemberTooltip(UI::UIEventMng*, void* pArgument)
{
    const party::sPARTY_MEMBER* pMember = MemberOf(pArgument);
    cTooltip* pTooltip = hud_frames::MainTooltip();
    if (pMember == nullptr || g_pGameIF == nullptr || pTooltip == nullptr)
        return;
    HandAdapter(true); // a tooltip made after the window opened has none yet
    const CsPoint kRoot = GetRootClient();
    const CsPoint kSize = GetRootSize();
    // The tooltip is given the whole window's rectangle, not the hovered line's, and only the
    // slot; the member's data reaches it through the adapter.
    pTooltip->SetTooltip(kRoot.x, kRoot.y, kSize.x, kSize.y, kTooltipWidth, cTooltip::KIND_PARTY_MEMBER,
                         pMember->nSlot, 0);
}
