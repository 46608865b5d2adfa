/*
 * Keeps a small panel listing the tracked quests, grouped by kind, with a button to the quest list
 * and their condition lines. ResetHelperList rebuilds everything: it calls _ResetHelperString once
 * per kind, then fits the frame, the window and the scroll bar to the result. Render and
 * Update_ForMouse work on the finished list, so a change in quests shows up only after another
 * rebuild. The lines borrow the icon and rule images owned by the window, which must therefore
 * exist before the first rebuild and outlast the lines.
 */
#include "client/windows/quest/cQuestHelper.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/windows/quest/QuestLines.h"
#include "client/windows/quest/cQuestList.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <algorithm>
#include <vector>

namespace {

// The groups appear on the panel in this order, one pass over the active slots for each entry.
constexpr int32_t kKindOrder[] = { 1, 0, 4, 2, 3, 7, 6 };  // kinds 5 and 8 are never shown
constexpr int kTitleWidth = 140;
constexpr int kHelperWidth = 350;
constexpr int kHeaderWidth = 190;
constexpr int kRuleDrop = 6;
constexpr int kRuleSpace = 9;
constexpr float kRuleAlpha = 0.7f;
constexpr int kCalHeightGap = 2;  // IsInWindow measures the lines with this gap

// Moves every line of kFrom to the end of kTo, in order.
void MoveLines(cStringList& kFrom, cStringList& kTo)
{
    // TakeTail hands lines out from the end, so they are collected first and then appended
    // backwards: A, B, C is collected as C, B, A and arrives as A, B, C.
    std::vector<cString*> kLines;
    while (cString* pLine = kFrom.TakeTail())
        kLines.push_back(pLine);
    for (auto it = kLines.rbegin(); it != kLines.rend(); ++it)
        kTo.AddTail(*it);
}

} // namespace

cQuestHelper::~cQuestHelper()
{
    // The list only borrows the bar, so it is detached before the lines go. The images the lines
    // use are members and are still alive at this point.
    m_kList.SetScrollBar(nullptr);
    m_kList.Delete();
}

bool cQuestHelper::IsShowWindow() const
{
    // An empty list counts as not shown, even while the window itself is open.
    return cBaseWindow::IsShowWindow() && m_kList.GetSize() > 0;
}

bool cQuestHelper::IsInWindow(CsPoint kPoint) const
{
    if (!m_bPanelShown || m_kList.GetSize() == 0)
        return false;
    const CsPoint kRoot = GetRootClient();
    const int nHeight = std::min(m_kList.CalMaxSize(kCalHeightGap).y + 10, kMaxHeight);
    const CsRect kPanel{ kRoot.x, kRoot.y, kRoot.x + kWidth, kRoot.y + nHeight };
    return kPanel.PtInRect(kPoint) && cBaseWindow::IsInWindow(kPoint);
}

void cQuestHelper::Create(int)
{
    if (!BeginCreate())
        return;
    SetWindowName(kWindowName);
    InitScript(nullptr, 804, 250, kWidth, kMaxHeight, false, 2, 0, true);
    m_pFrame = AddPopUp(0, 0, kWidth, kMaxHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    m_pScrollBar = AddScrollBar(0, 205, 5, 10, 330, 10, 15, 0, 0, kWidth, kMaxHeight, 17);
    // One icon and one pair of rules serve all lines, which hold plain pointers to them.
    m_pReadyIcon = std::make_unique<cImage>();
    m_pReadyIcon->Init(nullptr, 0, 0, 26, 15, "QuestList\\Quest_Check.tga", false, 1.0f, 1.0f, 1.0f);
    m_pReadyIcon->SetTexToken(0, 21);
    m_pRuleLeft = std::make_unique<cSprite>();
    m_pRuleLeft->Init(nullptr, 0, 0, 45, 1, "Control_G\\Popup\\N2Dlg_Line.tga", false, 1.0f, 1.0f, 1.0f);
    m_pRuleLeft->SetAlpha(kRuleAlpha);
    m_pRuleRight = std::make_unique<cSprite>();
    m_pRuleRight->Init(nullptr, 0, 0, 20, 1, "Control_G\\Popup\\N2Dlg_Line.tga", false, 1.0f, 1.0f, 1.0f);
    m_pRuleRight->SetAlpha(kRuleAlpha);
    m_bPanelShown = true;
    // Comes last because the rebuild uses the frame, the scroll bar, the icon and the rules made
    // above.
    ResetHelperList();
}

void cQuestHelper::Destroy()
{
    // Detached first, because the bar is one of the controls that DeleteScript removes.
    m_kList.SetScrollBar(nullptr);
    DeleteScript();
    m_pFrame = nullptr;
    m_pScrollBar = nullptr;
    // The lines point at the icon and the rules, so they are deleted before those are released.
    m_kList.Delete();
    m_pReadyIcon.reset();
    m_pRuleLeft.reset();
    m_pRuleRight.reset();
}

void cQuestHelper::Update(float*) {}

void cQuestHelper::ResetHelperList()
{
    if (g_pResist == nullptr)
        return;
    // The position is remembered because the rebuild empties the list the bar belongs to.
    const int nKept = m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
    m_kList.Delete();
    m_kList.SetScrollBar(m_pScrollBar);
    for (int32_t nKind : kKindOrder)
        _ResetHelperString(nKind);
    const int nLines = m_kList.CalMaxSize(kLineGap).y;
    m_nHeight = nLines < kMaxHeight - 10 ? nLines + 10 : kMaxHeight;
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, kWidth, m_nHeight);
    if (GetRoot() != nullptr)
        SetWindowSize(kWidth, m_nHeight);
    if (m_pScrollBar != nullptr) {
        m_pScrollBar->SetRange(0, m_kList.GetSize());
        // The list may have become shorter: a remembered position of 12 with a new maximum of 8
        // becomes 8.
        m_pScrollBar->SetCurPosIndex(std::min(nKept, m_pScrollBar->GetMaxPos()));
    }
}

void cQuestHelper::_ResetHelperString(int32_t nKind)
{
    if (g_pDataMng == nullptr || g_pQuestMng == nullptr)
        return;
    cData_Quest& kQuests = g_pDataMng->GetQuest();
    const nQuest::sACTIVE* pSlots = kQuests.GetInfo().GetActiveSlots();
    // Unfinished quests wait here while ready ones go straight to m_kList. With A unfinished, B
    // ready and C unfinished, the group reads B, A, C.
    cStringList kWaiting;
    cStringList kParse;
    bool bHeader = false;
    for (int i = 0; i < nQuest::kActiveSlots; ++i) {
        const uint16_t nQuestID = pSlots[i].nQuestID;
        if (nQuestID == 0) {
            // Tracking belongs to the slot number and not to the quest, so a free slot is cleared;
            // otherwise the next quest placed there would inherit the mark.
            cData_Quest::SetTracking(i, 0);
            continue;
        }
        if (!cData_Quest::IsTracked(i))
            continue;
        const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(nQuestID);
        if (pQuest == nullptr || nQuestField::Type(*pQuest) != nKind)
            continue;
        // The header is added with the first tracked quest of this kind, so a kind without one
        // leaves no empty heading.
        if (!bHeader) {
            AddKindHeader(nKind);
            bHeader = true;
        }
        const cQuestProcess* pProcess = kQuests.FindProcess(nQuestID);
        if (pProcess == nullptr) {
            // An active slot without a progress record has no state to show; it is handed to
            // DropStaleSlot and gets no lines.
            kQuests.DropStaleSlot(*pQuest);
            continue;
        }
        const bool bReady = pProcess->bAllDone != 0;
        cStringList& kDestination = bReady ? m_kList : kWaiting;
        cText::sTEXTINFO kTitle = QuestLines::TextInfo(QuestLines::kPointSize, cData_Quest::GetLevelColour(*pQuest));
        if (g_pStringParser == nullptr)
            continue;
        g_pStringParser->AddStringList(&kParse, kTitleWidth, nQuestField::Title(*pQuest), &kTitle);
        // Also empties kParse, so the helper text parsed next starts from an empty list.
        AddTitleLines(kParse, kDestination, nQuestID, bReady);

        cText::sTEXTINFO kHelper = QuestLines::TextInfo(QuestLines::kPointSize, QuestLines::kGreyColour);
        g_pStringParser->AddStringList(&kParse, kHelperWidth, QuestLines::ExpandHelper(*pQuest, *pProcess).c_str(), &kHelper);
        const std::vector<std::wstring> kTexts = g_pStringParser->GetLineTexts();
        // Only the texts of these parsed lines are wanted. The visible lines are built anew below
        // as links, so the parsed ones are dropped before the next quest uses kParse.
        kParse.Delete();
        const CsQuestMng::ConditionList& kConditions = pProcess->listCondition;
        if (!kConditions.empty()) {
            // Text n belongs to condition n, and the shorter list sets the end: 3 conditions with
            // 2 texts give two lines.
            for (size_t n = 0; n < kConditions.size() && n < kTexts.size(); ++n)
                kDestination.AddTail(QuestLines::MakeConditionLine(kConditions[n], kTexts[n].c_str()));
        } else if (!kTexts.empty()) {
            const NiColor& kColour = bReady ? QuestLines::kGreenColour : QuestLines::kGreyColour;
            kDestination.AddTail(
                QuestLines::MakeFindWayLine(nQuestField::SecondNpc(*pQuest), 4, kTexts[0].c_str(), kColour));
        }
    }
    // Appended after the whole slot loop, which is what puts the unfinished quests below the ready
    // ones of the same kind.
    MoveLines(kWaiting, m_kList);
}

void cQuestHelper::AddTitleLines(cStringList& kParse, cStringList& kDestination, uint32_t nQuestID, bool bReady)
{
    bool bFirst = true;
    for (cString* pLine : kParse.GetList()) {
        if (bFirst) {
            // The icon is shared, so the state is given per line: 1 for ready, 0 for not ready.
            pLine->InsertImage(m_pReadyIcon.get(), bReady ? 1 : 0, 0, -1);
            // New elements are added at the end and then moved to the front. The icon goes first
            // and the button second, so the line reads button, icon, title.
            pLine->MoveLastToFront();
            auto* pButton = new cButton;
            pButton->Init(nullptr, 0, 0, 14, 14, "PelkoStatus\\Pelk_Expen_Rbut.tga", false);
            pButton->SetTexToken(0, 32);
            pButton->AddEvent(QuestLines::kClickEvent, this, &cQuestHelper::OnHelperButtonClick);
            // The quest id travels with the button, since OnHelperButtonClick receives only the
            // sender.
            pButton->SetUserData(new QuestHelperButtonInfo(nQuestID));
            pLine->AddButton(pButton, static_cast<int>(nQuestID), 0, 0, 16, 12);
            pLine->MoveLastToFront();
            bFirst = false;
        } else {
            cText::sTEXTINFO kIndent = QuestLines::TextInfo(QuestLines::kPointSize, QuestLines::kGreyColour);
            // Continuation lines of a wrapped title get spaces where the first line has its button
            // and icon.
            kIndent.SetText(L"       ");
            pLine->AddText(&kIndent);
            pLine->MoveLastToFront();
        }
    }
    MoveLines(kParse, kDestination);
}

void cQuestHelper::AddKindHeader(int32_t nKind)
{
    auto* pLine = new cString;
    pLine->AddSprite(m_pRuleLeft.get(), 0, kRuleDrop, 45, 1);
    pLine->TailAddSizeX(kRuleSpace);
    cText::sTEXTINFO kName = QuestLines::TextInfo(QuestLines::kPointSize, QuestLines::kGroupColour);
    kName.SetText(TranslateKorToEng(QuestLines::KindName(nKind)));
    pLine->AddText(&kName);
    pLine->TailAddSizeX(kRuleSpace);
    // The right rule fills what is left of kHeaderWidth: if the line measures 113 so far, the rule
    // is 77 long. A longer name would make this negative, so it stops at 0.
    pLine->AddSprite(m_pRuleRight.get(), 0, kRuleDrop, std::max(kHeaderWidth - pLine->GetMaxSize().x, 0), 1);
    m_kList.AddTail(pLine);
}

void cQuestHelper::OnHelperButtonClick(UI::UIEventMng* pSender, void*)
{
    auto* pButton = dynamic_cast<cWindow*>(pSender);
    const auto* pInfo = pButton != nullptr ? dynamic_cast<const QuestHelperButtonInfo*>(pButton->GetUserData()) : nullptr;
    if (pInfo == nullptr || g_pGameIF == nullptr)
        return;
    // The id is read out before any window call, so nothing after this depends on the button still
    // existing.
    const uint32_t nQuestID = pInfo->nQuestID;
    if (auto* pList = cGameInterface::GetShownWindowSafe<cQuestList>()) {
        // The button works as a toggle: it closes the list if this quest is already selected
        // there, and otherwise moves the selection to it.
        if (pList->GetSelectedQuestID() == nQuestID)
            g_pGameIF->CloseWindow(cQuestList::kWindowType);
        else
            pList->SelectQuest(nQuestID);
        return;
    }
    // With the list hidden, the quest id goes along in the open request.
    g_pGameIF->OpenWindow(cQuestList::kWindowType, 0, static_cast<int>(nQuestID), true);
}

void cQuestHelper::Render()
{
    if (!m_bPanelShown || m_kList.GetSize() == 0)
        return;
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    m_kList.Render(kRoot.x + kListX, kRoot.y + kListY, kLineGap, 0);
}

int cQuestHelper::Update_ForMouse()
{
    if (!m_bPanelShown)
        return 0;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    if (m_pScrollBar != nullptr && m_pScrollBar->Update_ForMouse() != 0)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    CsPoint kPos{ kRoot.x + kListX, kRoot.y + kListY };
    cString::sELEMENT* pElement = nullptr;
    // Uses the same origin and gap as Render, so the element found is the one drawn under the
    // cursor.
    m_kList.Update_ForMouseElement(nullptr, nullptr, kPos, kLineGap, &pElement);
    // Over a button element the base window's result is passed on unchanged; elsewhere on the
    // panel the answer is a plain 1.
    if (pElement != nullptr && pElement->GetType() == kButtonElement)
        return nResult;
    return 1;
}

void cQuestHelper::ResetDevice()
{
    ResetDeviceScript();
    // The list's lines are not among the script's controls, so they need their own reset.
    m_kList.ResetDevice();
}
