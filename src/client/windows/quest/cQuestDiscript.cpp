/*
 * Sets up the quest description's frame, draws it and answers the mouse. Create builds the
 * controls, and SetQuest then fills the text list, the reward slots and the reward line that
 * Render and Update_ForMouse work from. Those two share each slot's hover mask: the mouse pass
 * sets it and drawing uses it up. Control pointers are valid from Create until Destroy, which
 * nulls them, so their users test for null first. Positions are mostly kept relative to the window
 * and gain the root position when used.
 */
#include "client/windows/quest/cQuestDiscript.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/quest/cQuestList.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/quest/QuestFields.h"

namespace {

constexpr int kSilent = 23;  // UI sound 23: no click sound
constexpr float kGrey = QuestLines::kGrey;
constexpr CsPoint kMoneyAt{ 149, 421 };
constexpr int kTooltipWidth = 310;
constexpr int kSlotSize = 32;
constexpr int kHoverMask = 2;

cTooltip* MainTooltip()
{
    return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
}

} // namespace

cQuestDiscript::~cQuestDiscript()
{
    // The text list only borrows the scroll bar, so it lets go of it before its lines are deleted.
    m_kText.SetScrollBar(nullptr);
    m_kText.Delete();
    m_kRewardLine.Delete();
}

void cQuestDiscript::Create(int)
{
    const cQuestList* pList = cGameInterface::GetWindowSafe<cQuestList>();
    // Without a list window the list's design position stands in, so the description still gets a
    // place.
    const CsPoint kList = pList != nullptr ? pList->GetRootClient() : CsPoint{ cQuestList::kDesignX, cQuestList::kDesignY };
    // When BeginCreate declines, nothing is built again: the window only moves back beside the
    // list and refreshes its device resources.
    if (!BeginCreate()) {
        SetRootClient(kList.x + kListWidth, kList.y);
        ResetDevice();
        return;
    }
    // Slots are 32 wide at a pitch of 47: slot 0 spans x 18 to 50, slot 1 spans 65 to 97, and slot
    // 5 ends at 285, inside the width of 302.
    for (int i = 0; i < kRewardSlots; ++i) {
        m_akReward[i].rcSlot = { 18 + 47 * i, 377, 50 + 47 * i, 409 };
        m_akReward[i].nMask = 0;
    }
    SetWindowName(kWindowName);
    InitScript("QuestList\\Quest_Conwin.tga", kList.x + kListWidth, kList.y, kWidth, kHeight, true, 0, 0, false);
    AddTitle(TranslateKorToEng(L"퀘스트 내용"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pClose = AddButton(280, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pGiveUp = AddButtonType(237, 448, 61, 29, 0, TranslateKorToEng(L"포기"), kSilent);
    cText::sTEXTINFO kInfo = QuestLines::TextInfo(9, QuestLines::kGreyColour);
    kInfo.uAlign = cText::ALIGN_RIGHT;
    kInfo.SetText(TranslateKorToEng(L"퀘스트보상"));
    AddText(&kInfo, 80, 346);
    kInfo.SetText(L"0");
    m_pExperience = AddText(&kInfo, 285, 346);
    m_pScrollBar = AddScrollBar(0, 279, 38, 16, 285, 16, 15, 10, 34, 273, 329, 15);
    m_pMoney = std::make_unique<cMoneyIF>();
    m_pMoney->Init(1, sMONEY{}, false, kGrey, kGrey, kGrey, cText::ALIGN_RIGHT, 9);
    SetScreenClamp(false);
    m_pQuest = nullptr;
    m_nEvolutionSlot = -1;
}

bool cQuestDiscript::Close(bool bSound)
{
    if (!IsCreated())
        return false;
    if (bSound)
        PlayCloseSound();
    SetShowWindow(false);
    return true;
}

void cQuestDiscript::Destroy()
{
    // This has to come before DeleteScript, or the text list would be left pointing at a deleted
    // bar.
    m_kText.SetScrollBar(nullptr);  // the script's controls own the bar
    DeleteScript();
    m_pClose = nullptr;
    m_pGiveUp = nullptr;
    m_pExperience = nullptr;
    m_pScrollBar = nullptr;
    m_pMoney.reset();
    m_kText.Delete();
    m_kRewardLine.Delete();
    // The button went with the reward line just above, so its pointer must not outlive it.
    m_pEvolutionButton = nullptr;
}

uint32_t cQuestDiscript::GetQuestID() const
{
    return m_pQuest != nullptr ? m_pQuest->nQuestID : 0;
}

void cQuestDiscript::Update(float*) {}

void cQuestDiscript::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    m_kText.Render(kRoot.x + kTextX, kRoot.y + kTextY, kLineGap, 0);
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    for (int i = 0; i < m_nRewardCount; ++i) {
        sREWARD_SLOT& kSlot = m_akReward[i];
        const int x = kRoot.x + kSlot.rcSlot.left;
        const int y = kRoot.y + kSlot.rcSlot.top;
        if (g_pIcon != nullptr) {
            g_pIcon->RenderItem(&kSlot.kItem, x, y, true);
            if (kSlot.nMask != 0)
                g_pIcon->RenderMask(kSlot.nMask, x, y, kSlotSize, kSlotSize);
        }
        // A hover lasts for one drawing. If the cursor leaves the window, the mouse pass can
        // return before it reaches the slots, and this reset is what removes the highlight.
        if (kSlot.nMask == kHoverMask)
            kSlot.nMask = 0;
    }
    m_kRewardLine.Render(kRoot.x, kRoot.y);
}

int cQuestDiscript::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    // The scroll bar comes first; while it reports a result, neither the buttons nor the slots see
    // the mouse.
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    if (m_pClose != nullptr) {
        const int nClose = m_pClose->Update_ForMouse();
        // Result 4 is the one that closes. Any other non-zero result just ends the pass, so
        // nothing beneath the button reacts.
        if (nClose == 4) {
            Close(true);
            // The list drops its selection as well, so it doesn't keep a quest marked whose
            // description is hidden.
            if (cQuestList* pList = cGameInterface::GetWindowSafe<cQuestList>())
                pList->ClearSelection();
            return nResult;
        }
        if (nClose != 0)
            return nResult;
    }
    const CsPoint kRoot = GetRootClient();
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{ -1, -1 };
    // Slot rectangles are window-relative, so the cursor is converted once for the whole loop. The
    // evolution button below is tested in screen coordinates instead.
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
                                 kTooltipWidth, cTooltip::KIND_ITEM, static_cast<int>(kSlot.kItem.GetId()), kWindowType);
    }
    if (m_pEvolutionButton != nullptr) {
        // The evolution button shares the row of reward slot 0, so top and bottom come from that
        // slot and only the left edge is its own.
        const CsRect kButton{ kRoot.x + m_nEvolutionX, kRoot.y + m_akReward[0].rcSlot.top,
                              kRoot.x + m_nEvolutionX + kSlotSize, kRoot.y + m_akReward[0].rcSlot.bottom };
        if (kButton.PtInRect(kCursor)) {
            if (cTooltip* pTooltip = MainTooltip())
                pTooltip->SetTooltip(kButton.left, kButton.top, kSlotSize, kSlotSize, kTooltipWidth,
                                     cTooltip::KIND_EVOL_SLOT, kWindowType, 0, 0, 0, 0, 0, 0, 0, &m_nEvolutionSlot);
        }
    }
    if (m_pGiveUp != nullptr && m_pGiveUp->Update_ForMouse() == 4) {
        GiveUp();
        return nResult;
    }
    // Origin and line gap must match those in Render, or the links would react away from where
    // they are drawn.
    CsPoint kPos{ kRoot.x + kTextX, kRoot.y + kTextY };
    cString::sELEMENT* pElement = nullptr;
    m_kText.Update_ForMouseElement(nullptr, nullptr, kPos, kLineGap, &pElement);
    return nResult;
}

void cQuestDiscript::GiveUp()
{
    if (m_pQuest == nullptr)
        return;
    // A tutorial quest fires an event carrying its id and shows no message; other quests go
    // through the message with kGiveUpCode. Neither path changes m_pQuest here.
    if (nQuestField::Type(*m_pQuest) == nQuestField::kTutorialType) {
        int32_t nQuestID = static_cast<int32_t>(m_pQuest->nQuestID);
        FireGameEvent(kTutorialGiveUpEvent, &nQuestID);
        return;
    }
    PrintMessageByCode(kGiveUpCode);
}

void cQuestDiscript::ResetDevice()
{
    ResetDeviceScript();
    if (m_pMoney != nullptr)
        m_pMoney->ResetDevice();
    m_kText.ResetDevice();
    m_kRewardLine.ResetDevice();
}

void cQuestDiscript::OnSetFocus()
{
    if (g_pGameIF == nullptr)
        return;
    // Focus on the description also asks for the list to be raised, which keeps the pair together.
    if (cBaseWindow* pList = g_pGameIF->GetWindow(cQuestList::kWindowType))
        g_pGameIF->RequestRaise(pList, false);
}
