/*
 * Builds and runs the common quest window: a frame with title, scrolling text, a line of rewards,
 * a back button and an action button. The derived class supplies the look, the text and the action
 * through GetLook, GetText and RunAction. Create has to come before SetQuest, which fills the
 * title and scroll bar made there and may turn off the range check Create turns on.
 * ComposeRewardLine lays out the rewards and records a rectangle for each item; the mouse pass
 * marks the one under the cursor and Render draws the mark. Update closes the window when the NPC
 * is out of range.
 */
#include "client/windows/quest/cQuestRev.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/quest/QuestLines.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/windows/quest/cTalk.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_QuestList.h"

#include <string>

namespace {

constexpr int kBackSound = 17;
constexpr int kTextWidth = 480;
constexpr int kTextPointSize = 12;
constexpr float kTextGrey = 0.2f;
constexpr int kRewardPointSize = 11;
constexpr float kRewardGrey = 0.98f;
constexpr int kSlotSize = 32;
constexpr int kSlotTop = 236;
constexpr int kSlotLeftBeyond = 58;  // an item's rectangle: from the line width after its icon + 58
constexpr int kSlotRightBeyond = 90; // to that width + 90
constexpr int kItemGap = 7;
constexpr int kRewardGap = 20;
constexpr int kExpIconGap = 5;
constexpr int kItemIconKind = 1;
constexpr int kMoneyKind = 1;
constexpr int kHoverMask = 2;
constexpr int kItemTooltipWidth = 310;
constexpr int kEvolutionTooltipWidth = 340;
constexpr int kEvolutionTooltipValue = 53;
constexpr int kScrollExtra = 3;

using hud_frames::MainTooltip;

} // namespace

// Clears the lists as Destroy does, with the scroll bar detached first.
cQuestDialog::~cQuestDialog()
{
    m_kText.SetScrollBar(nullptr);
    m_kText.Delete();
    m_kRewardLine.Delete();
}

void cQuestDialog::Create(int)
{
    if (!BeginCreate())
        return;
    const sLOOK kLook = GetLook();
    SetWindowName(kLook.pcName);
    InitScript(nullptr, kDesignX, kDesignY, kWidth, kHeight, false, ANCHOR_CENTER, ANCHOR_NONE);
    AddPopUp(0, 0, kWidth, kHeight, 32, 32, kLook.pcFrame, "tga");
    AddSprite(350, 276, 32, 32, kLook.pcDecoration);
    AddSprite(20, 223, 494, 55, "QuestRev\\Quest_Point.tga");
    m_pBack = AddButton(519, 20, 21, 22, 0, 22, "QuestRev\\System_back.tga", kBackSound);
    m_pAction = AddButtonType(434, 237, 61, 29, 2, TranslateKorToEng(kLook.szLabel), kLook.nSound);
    if (m_pAction != nullptr)
        m_pAction->SetName(kLook.pcButtonName);
    m_pScrollBar = AddScrollBar(1, 521, 60, 16, 153, 16, 15, 11, 60, 505, 236, 6);
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(19, 0.0f, 0.0f, 0.0f);
    m_pTitle = AddText(&kTitle, 40, 10);
    m_nRewardCount = 0;
    m_nEvolutionSlot = -1;
    // On for each newly created window; SetQuest can only turn it off.
    m_bRangeCheck = true;
}

void cQuestDialog::Destroy()
{
    m_kText.SetScrollBar(nullptr);  // the script's controls own the bar
    m_kText.Delete();
    m_kRewardLine.Delete();
    DeleteScript();
    // These controls went with DeleteScript, so no pointer to them may remain.
    m_pTitle = nullptr;
    m_pBack = nullptr;
    m_pAction = nullptr;
    m_pScrollBar = nullptr;
    m_pEvolutionButton = nullptr;
    m_pQuest = nullptr;
    m_pNpc = nullptr;
}

uint32_t cQuestDialog::GetQuestID() const
{
    return m_pQuest != nullptr ? m_pQuest->nQuestID : 0;
}

// May be called again for another quest: the text, the rewards and the slot count of the last one
// are dropped first. An unknown id leaves the text and the reward line empty.
void cQuestDialog::SetQuest(CsC_AvObject* pNpc, uint32_t nQuestID)
{
    m_pNpc = pNpc;
    // An NPC that is not on the map has no distance to check, so the window must not close by
    // range.
    if (TalkWindows::IsOffMapNpc(pNpc))
        m_bRangeCheck = false;
    m_pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
    m_kText.Delete();
    m_kRewardLine.Delete();
    m_pEvolutionButton = nullptr;
    m_nRewardCount = 0;
    m_nEvolutionSlot = -1;
    if (m_pQuest == nullptr)
        return;
    if (m_pTitle != nullptr)
        m_pTitle->SetText(nQuestField::Title(*m_pQuest));
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextPointSize, kTextGrey, kTextGrey, kTextGrey);
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringList(&m_kText, kTextWidth, GetText(*m_pQuest), &kInfo);
    if (m_pScrollBar != nullptr) {
        // Set after the text is in, since the range comes from its size: 12 lines give 0 to 15.
        m_pScrollBar->SetRange(0, m_kText.GetSize() + kScrollExtra);
        m_kText.SetScrollBar(m_pScrollBar);
    }
    ComposeRewardLine(*m_pQuest);
}

// Builds the line from left to right: experience, money, items, evolution slot. A reward that is
// zero or absent takes no space, so each position depends on what came before.
void cQuestDialog::ComposeRewardLine(const CsQuestMng::sINFO& kQuest)
{
    const QuestLines::sREWARDS kRewards = QuestLines::ReadRewards(kQuest);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kRewardPointSize, kRewardGrey, kRewardGrey, kRewardGrey);
    if (kRewards.nExperience != 0) {
        kInfo.SetTextNumber(kRewards.nExperience);
        m_kRewardLine.AddText(&kInfo);
        m_kRewardLine.TailAddSizeX(kExpIconGap);
        auto* pExp = new cSprite;
        pExp->Init(nullptr, 0, 0, 27, 17, "System\\Exp.tga", false, 1.0f, 1.0f, 1.0f);
        // No pointer to the sprite is kept here; its element is marked with SetDeleteControl so
        // that the line takes care of it.
        m_kRewardLine.AddSprite(pExp, 0, 1, 27, 17)->SetDeleteControl(1);
        m_kRewardLine.TailAddSizeX(kRewardGap);
    }
    if (kRewards.nMoney != 0) {
        // The gap is added only when the money element was really made.
        if (m_kRewardLine.AddMoneyIF(kMoneyKind, kRewards.nMoney, kRewardGrey, kRewardGrey, kRewardGrey, 0,
                                     kRewardPointSize, 0, 0, 0, nullptr) != nullptr)
            m_kRewardLine.TailAddSizeX(kRewardGap);
    }
    for (int i = 0; i < kRewards.nItemCount; ++i) {
        m_kRewardLine.AddIcon(kSlotSize, kSlotSize, kItemIconKind, static_cast<int>(kRewards.aItemID[i]),
                              static_cast<int>(kRewards.aItemCount[i]), 0, -5);
        // Measured after the icon and before the gap, so the width ends at the icon's right edge.
        const int nWidth = m_kRewardLine.GetMaxSize().x;
        // The number of items has to fit m_akReward, since the index simply counts up.
        sREWARD_SLOT& kSlot = m_akReward[m_nRewardCount++];
        kSlot.nItemID = kRewards.aItemID[i];
        // A width of 100 gives left 158 and right 190, the icon's own 68 to 100 moved right by 90.
        // The rectangle is relative to the window's client origin, which Render and the mouse pass
        // add or subtract.
        kSlot.rcSlot = CsRect{ nWidth + kSlotLeftBeyond, kSlotTop, nWidth + kSlotRightBeyond, kSlotTop + kSlotSize };
        kSlot.nMask = 0;
        m_kRewardLine.TailAddSizeX(kItemGap);
    }
    if (kRewards.nEvolutionSlot <= 0)
        return;
    const std::string kPortrait = QuestLines::EvolutionPortrait(kRewards.nEvolutionSlot);
    // Without a portrait there is no button either, and m_nEvolutionSlot stays -1.
    if (kPortrait.empty())
        return;
    m_nEvolutionSlot = kRewards.nEvolutionSlot;
    auto* pPortrait = new cSprite;
    pPortrait->Init(nullptr, 0, 0, kSlotSize, kSlotSize, kPortrait.c_str(), false, 1.0f, 1.0f, 1.0f, false);
    m_kRewardLine.AddSprite(pPortrait, 0, -5, kSlotSize, kSlotSize)->SetDeleteControl(1);
    m_pEvolutionButton = new cButton;
    m_pEvolutionButton->Init(nullptr, 0, 0, kSlotSize, kSlotSize, "QuestRev\\Quest_Reward_Evoslot.tga", false);
    // Elements advance by their widths only: the button goes back over the portrait.
    m_kRewardLine.AddButton(m_pEvolutionButton, m_nEvolutionSlot, -kSlotSize, -5, kSlotSize, kSlotSize);
}

// Reports the window's type to the NPC manager on every call. If m_pNpc is null or not an NPC, the
// range check is passed over and the window stays open.
void cQuestDialog::Update(float*)
{
    if (g_pNpcObjMng != nullptr)
        g_pNpcObjMng->SetWindowType(GetWindowType());
    CNpc* pNpc = AsNpc(m_pNpc);
    if (m_bRangeCheck && pNpc != nullptr && !pNpc->IsInRange(kRange))
        Close(true);
}

void cQuestDialog::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    m_kText.Render(kRoot.x + kTextX, kRoot.y + kTextY, kLineGap, 0);
    m_kRewardLine.Render(kRoot.x + kRewardLineX, kRoot.y + kRewardLineY);
    // The masks are drawn after the reward line so that they lie over the icons.
    for (int i = 0; i < m_nRewardCount; ++i) {
        sREWARD_SLOT& kSlot = m_akReward[i];
        if (kSlot.nMask == 0)
            continue;
        if (g_pIcon != nullptr)
            g_pIcon->RenderMask(kSlot.nMask, kRoot.x + kSlot.rcSlot.left, kRoot.y + kSlot.rcSlot.top, kSlotSize, kSlotSize);
        // The hover mark lasts for one drawing and has to be set again by the mouse pass; it
        // therefore disappears even when that pass ends early and never reaches the slots.
        if (kSlot.nMask == kHoverMask)
            kSlot.nMask = 0;
    }
}

void cQuestDialog::ResetDevice()
{
    ResetDeviceScript();
    m_kText.ResetDevice();
    m_kRewardLine.ResetDevice();
}

bool cQuestDialog::OnEscape()
{
    Close(true);
    return true;
}

// The talk window is opened before this one closes, so that a CloseInternal which asks for it, as
// in cQuestComp, finds it shown and keeps the bags locked.
void cQuestDialog::GoBack()
{
    CsC_AvObject* pNpc = m_pNpc;
    TalkWindows::OpenTalk(pNpc, false);
    TalkWindows::SetNpcTarget(pNpc);
    Close(false);
}

// Handles the controls in order and stops at the first that takes the mouse. A button result of 4
// is a click.
int cQuestDialog::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const int nBack = m_pBack != nullptr ? m_pBack->Update_ForMouse() : 0;
    if (nBack == 4) {
        GoBack();
        return nResult;
    }
    // Any other state of the back button also ends the pass, so nothing after it reacts.
    if (nBack != 0)
        return nResult;
    if (m_pAction != nullptr && m_pAction->Update_ForMouse() == 4) {
        // The action may close the window and clear its members, so nothing of the window is used
        // after it.
        RunAction();
        return nResult;
    }
    const CsPoint kRoot = GetRootClient();
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{ -1, -1 };
    // Slots are compared in window coordinates: with the origin at (300, 200), a cursor at (470,
    // 450) becomes (170, 250) and lies in a slot spanning 158 to 190 and 236 to 268.
    const CsPoint kLocal{ kCursor.x - kRoot.x, kCursor.y - kRoot.y };
    for (int i = 0; i < m_nRewardCount; ++i) {
        sREWARD_SLOT& kSlot = m_akReward[i];
        if (!kSlot.rcSlot.PtInRect(kLocal)) {
            kSlot.nMask = 0;
            continue;
        }
        kSlot.nMask = kHoverMask;
        if (cTooltip* pTooltip = MainTooltip())
            pTooltip->SetTooltip(kRoot.x + kSlot.rcSlot.left, kRoot.y + kSlot.rcSlot.top, kSlotSize, kSlotSize,
                                 kItemTooltipWidth, cTooltip::KIND_ITEM, static_cast<int>(kSlot.nItemID), GetWindowType());
    }
    if (m_pEvolutionButton != nullptr) {
        // Unlike the slots, the button's rectangle is compared with the cursor's screen position,
        // without subtracting the origin.
        const CsRect kButton = m_pEvolutionButton->GetRect();
        if (kButton.PtInRect(kCursor)) {
            if (cTooltip* pTooltip = MainTooltip())
                pTooltip->SetTooltip(kButton.left, kButton.top, kSlotSize, kSlotSize, kEvolutionTooltipWidth,
                                     cTooltip::KIND_EVOL_SLOT, kEvolutionTooltipValue, 0, 0, 0, 0, 0, 0, 0, &m_nEvolutionSlot);
        }
    }
    if (m_pScrollBar != nullptr)
        m_pScrollBar->Update_ForMouse();
    if (IsTextInteractive()) {
        // The origin and line gap must be the same as in Render, or the mouse would hit other text
        // than the one drawn.
        CsPoint kPos{ kRoot.x + kTextX, kRoot.y + kTextY };
        m_kText.Update_ForMouseElement(nullptr, nullptr, kPos, kLineGap, nullptr);
    }
    return nResult;
}

// Run after a quest has changed state. The quest button appears only when the list holds an
// available or finished quest; the return to the talk happens in either case.
void AfterQuestChange(CsC_AvObject* pNpc)
{
    if (g_pDataMng != nullptr && g_pDataMng->GetQuestList().HasAvailableOrDone())
        ShowQuestButton();
    TalkWindows::ReturnToTalk(pNpc);
}
