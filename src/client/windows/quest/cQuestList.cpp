/*
 * Builds and draws the two-section quest list and keeps the separate description window in step
 * with it. Player data slots become tagged lines: RefreshList walks the slots, AddQuestEntry files
 * each quest under its group header, and the tags then tell headers from entries for selection,
 * scrolling and drawing. Collapsed entries stay in the line lists and are skipped when rows are
 * counted or drawn, so scroll positions count visible rows, not list indices. Selection and hover
 * are bare pointers into those lists, so whatever deletes the lines must clear both. The expanded
 * states are kept apart from the lines and therefore outlive a rebuild.
 */
#include "client/windows/quest/cQuestList.h"

#include "base/StringConvert.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/windows/quest/QuestLines.h"
#include "client/windows/quest/cQuestDiscript.h"
#include "client/windows/quest/cQuestHelper.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/quest/cQuestProcess.h"

#include <string>

namespace {

constexpr int kSilent = 23;  // UI sound 23: no click sound
constexpr float kGrey = QuestLines::kGrey;
constexpr int kBarWidth = 275;
constexpr int kBarHeight = 22;
constexpr float kHoverAlpha = 0.4f;
// Where each section is drawn from (relative to the window).
constexpr CsPoint kOrigin[cQuestList::SECTION_COUNT] = { { 22, 92 }, { 22, 242 } };
constexpr int kGroupTextElement = 1;  // the icon (with its space), the text

// Gives null both when the quest table is not loaded and when the id is unknown, so callers need
// only one check.
const CsQuestMng::sINFO* FindQuest(uint32_t nQuestID)
{
    return g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nQuestID) : nullptr;
}

cText* AddLabel(cQuestList& kWindow, const wchar_t* szText, int x, int y, uint32_t uAlign)
{
    cText::sTEXTINFO kInfo = QuestLines::TextInfo(9, QuestLines::kGreyColour);
    kInfo.uAlign = uAlign;
    kInfo.SetText(szText);
    return kWindow.AddText(&kInfo, x, y);
}

} // namespace

// The icons are declared after the lists and so are destroyed before them. Deleting the lines in
// the body, which runs ahead of member destruction, removes them while the icons they point to
// still exist.
cQuestList::~cQuestList()
{
    for (cStringList& kList : m_akList)
        kList.Delete();
}

// nValue is the id of the quest to open at, or 0 for no particular quest. The first call builds
// the window; later calls only show it again and settle what is selected.
void cQuestList::Create(int nValue)
{
    if (IsCreated()) {
        SetShowWindow(true);
        // Reopening without a requested quest brings back the description of the surviving
        // selection with its scroll kept. Going through SelectQuest instead would drop that scroll
        // and expand a group the player had collapsed.
        if (nValue == 0 && m_pSelected != nullptr) {
            ShowDescription(static_cast<uint32_t>(m_pSelected->m_anTag[TAG_QUEST]), true);
            return;
        }
        // With nothing requested and no entries, GetFirstQuestID gives 0 and SelectQuest returns
        // at once, so the list opens without a description.
        SelectQuest(nValue != 0 ? static_cast<uint32_t>(nValue) : GetFirstQuestID());
        return;
    }
    // A new list always opens at its design place; a hidden one keeps where it was moved to.
    SetRootClientDirect(kDesignX, kDesignY);
    BeginCreate();
    SetWindowName(kWindowName);
    InitScript("QuestList\\Quest_Listwin.tga", kDesignX, kDesignY, kWidth, kHeight, true, 1, 1, true);
    AddTitle(TranslateKorToEng(L"퀘스트 목록"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pClose = AddButton(317, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pHelperCheck = AddCheckBox(306, 48, 20, 20, 0, 20, "System\\Check.tga", kSilent);
    // The helper panel holds the shown flag, so a newly built check box has to be set from it to
    // agree with what is on screen.
    if (cQuestHelper* pHelper = cGameInterface::GetWindowSafe<cQuestHelper>())
        m_pHelperCheck->SetCheck(pHelper->IsPanelShown());
    m_pCount = AddLabel(*this, L"0", 183, 51, cText::ALIGN_RIGHT);
    // The maximum is fixed text, not derived from nQuest::kActiveSlots, so a change to the slot
    // count needs this label changed too.
    AddLabel(*this, L"20", 208, 51, cText::ALIGN_RIGHT);
    AddLabel(*this, TranslateKorToEng(L"도우미"), 260, 51, cText::ALIGN_CENTER);
    AddLabel(*this, TranslateKorToEng(L"메인"), 51, 66, cText::ALIGN_CENTER);
    AddLabel(*this, TranslateKorToEng(L"서브"), 51, 213, cText::ALIGN_CENTER);
    m_apScroll[SECTION_MAIN] = AddScrollBar(0, 312, 84, 16, 123, 16, 15, 14, 84, 305, 205, 5);
    m_apScroll[SECTION_SUB] = AddScrollBar(0, 312, 231, 16, 223, 16, 15, 14, 235, 305, 446, 10);

    // Both icons must exist before RefreshList below, because every line built there stores their
    // raw pointers. The cell drawn is chosen per line, which is why one image of each kind is
    // enough.
    m_pReadyIcon = std::make_unique<cImage>();
    m_pReadyIcon->Init(nullptr, 0, 0, 31, 18, "QuestList\\Quest_Check.tga", false, 1.0f, 1.0f, 1.0f);
    m_pReadyIcon->SetTexToken(0, 21);
    m_pGroupIcon = std::make_unique<cImage>();
    m_pGroupIcon->Init(nullptr, 0, 0, 12, 12, "QuestList\\Expand.tga", false, 1.0f, 1.0f, 1.0f);
    m_pGroupIcon->SetTexToken(0, 12);
    m_kBars.Create(kBarWidth, kBarHeight);
    if (m_kBars.GetHover() != nullptr)
        m_kBars.GetHover()->SetAlpha(kHoverAlpha);

    // This needs the scroll bars and the count text as well as the icons: it sets the bars' ranges
    // and writes the count. It also closes the description, so the selection has to come after it.
    RefreshList(false);
    m_pHover = nullptr;
    SelectQuest(nValue != 0 ? static_cast<uint32_t>(nValue) : GetFirstQuestID());
}

// Only hides the window: lines, selection and expanded states stay for the next Create. The
// description is closed along with it, since it belongs to the entry selected here. Gives false
// when the list was never created.
bool cQuestList::Close(bool bSound)
{
    if (!IsCreated())
        return false;
    if (bSound)
        PlayCloseSound();
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(cQuestDiscript::kWindowType);
    SetShowWindow(false);
    return true;
}

// Unlike Close, this drops everything, the expanded states included, so a later Create starts with
// all groups collapsed.
void cQuestList::Destroy()
{
    if (g_pGameIF != nullptr)
        g_pGameIF->CloseWindow(cQuestDiscript::kWindowType);
    for (NiTStringPointerMap<int>& kSet : m_akExpanded)
        kSet.RemoveAll();
    // The script's controls go here, so the pointers to them are cleared right after;
    // UpdateScroll, UpdateCount and VisibleRows test theirs for null.
    DeleteScript();
    m_pClose = nullptr;
    m_pHelperCheck = nullptr;
    m_pCount = nullptr;
    for (cScrollBar*& pBar : m_apScroll)
        pBar = nullptr;
    // The lines go before the icons are released below, because they hold raw pointers to them.
    for (cStringList& kList : m_akList)
        kList.Delete();
    m_pSelected = nullptr;
    m_pHover = nullptr;
    m_kBars.Delete();
    m_pReadyIcon.reset();
    m_pGroupIcon.reset();
}

// A null group text gets the same key as an empty one.
std::string cQuestList::GroupKey(const wchar_t* szGroup)
{
    // The whole text is the key: two long group names sharing a prefix keep their own states.
    std::string szKey;
    ConvertToMultiByte(szGroup != nullptr ? szGroup : L"", szKey);
    return szKey;
}

// Being in the map is the state; the stored number is not looked at. Each section has its own map,
// so groups of the same name in both sections open and close independently.
bool cQuestList::IsExpanded(int nSection, const wchar_t* szGroup) const
{
    int nValue = 0;
    return m_akExpanded[nSection].Lookup(GroupKey(szGroup).c_str(), nValue);
}

// Rebuilds from the slots in slot order. The expanded states are not touched, so each new header
// comes back as the player left it.
void cQuestList::RefreshList(bool bKeepDescription)
{
    uint32_t nKeptQuest = 0;
    if (bKeepDescription) {
        cQuestDiscript* pDescription = cGameInterface::GetWindowSafe<cQuestDiscript>();
        if (m_pSelected != nullptr && pDescription != nullptr) {
            // The id has to be read before the lists are deleted, as the selected line goes with
            // them. Without a selection or a description window it stays 0 and nothing is
            // restored.
            nKeptQuest = static_cast<uint32_t>(m_pSelected->m_anTag[TAG_QUEST]);
            pDescription->SetQuest(nKeptQuest, true);
        }
    } else if (g_pGameIF != nullptr) {
        g_pGameIF->CloseWindow(cQuestDiscript::kWindowType);
    }
    // Both pointers refer to lines that are deleted next and would otherwise dangle.
    m_pSelected = nullptr;
    m_pHover = nullptr;
    for (cStringList& kList : m_akList)
        kList.Delete();
    if (g_pDataMng != nullptr) {
        const nQuest::sACTIVE* pSlots = g_pDataMng->GetQuest().GetInfo().GetActiveSlots();
        for (int i = 0; i < nQuest::kActiveSlots; ++i)
            if (pSlots[i].nQuestID != 0)
                AddQuestEntry(i, pSlots[i].nQuestID, true);
    }
    UpdateScroll(SECTION_MAIN, nullptr);
    UpdateScroll(SECTION_SUB, nullptr);
    UpdateCount();
    if (nKeptQuest == 0)
        return;
    // The new lines have new addresses, so the selection is found again by quest id. Entries in
    // collapsed groups count as well; a quest that has left the slots leaves the selection empty.
    for (cStringList& kList : m_akList) {
        for (cString* pLine : kList.GetList()) {
            if (pLine->m_anTag[TAG_KIND] == LINE_ENTRY && static_cast<uint32_t>(pLine->m_anTag[TAG_QUEST]) == nKeptQuest) {
                m_pSelected = pLine;
                return;
            }
        }
    }
}

void cQuestList::UpdateCount()
{
    if (m_pCount != nullptr)
        m_pCount->SetTextNumber(g_pDataMng != nullptr ? g_pDataMng->GetQuest().GetInfo().CountActive() : 0);
}

// bNoRefresh lets RefreshList add many entries and update the scroll ranges and count once at the
// end. An unknown quest adds nothing, not even a header.
void cQuestList::AddQuestEntry(int nSlot, uint32_t nQuestID, bool bNoRefresh)
{
    const CsQuestMng::sINFO* pQuest = FindQuest(nQuestID);
    if (pQuest == nullptr)
        return;
    const int nSection = SectionOf(nQuestField::Type(*pQuest));
    cStringList& kList = m_akList[nSection];
    // INT_MAX means no header found. The index counts all lines, collapsed entries included,
    // because InsertString works on the whole list: with header A, one entry and header B, a quest
    // of group B gets nHeader 2.
    int nHeader = INT_MAX;
    int n = 0;
    for (const cString* pLine : kList.GetList()) {
        if (pLine->m_anTag[TAG_KIND] != LINE_ENTRY && pLine->FindText(nQuestField::GroupText(*pQuest))) {
            nHeader = n;
            break;
        }
        ++n;
    }
    if (nHeader == INT_MAX)
        nHeader = AddGroupHeader(nQuestField::GroupText(*pQuest), nSection);
    cString* pEntry = NewEntryLine(nSlot, nQuestID);
    if (pEntry == nullptr)
        return;
    // Each entry goes directly below its header, so within a group the one added last stands
    // first.
    kList.InsertString(pEntry, nHeader);
    if (bNoRefresh)
        return;
    UpdateScroll(nSection, nullptr);
    UpdateCount();
}

// New groups are appended, so after a rebuild they stand in the order in which the slots first
// mention them. The returned index is that of the new last line.
int cQuestList::AddGroupHeader(const wchar_t* szGroup, int nSection)
{
    auto* pHeader = new cString;
    // The icon must be added before the text: SetHeaderState looks for it at element 0, and
    // SelectQuest reads the group name at kGroupTextElement.
    pHeader->InsertImage(m_pGroupIcon.get(), 0);
    pHeader->TailAddSizeX(3);
    cText::sTEXTINFO kInfo = QuestLines::TextInfo(9, QuestLines::kGroupColour);
    kInfo.SetText(szGroup);
    pHeader->AddText(&kInfo);
    pHeader->m_anTag[TAG_QUEST] = 0;
    pHeader->m_anTag[TAG_SLOT] = 0;
    SetHeaderState(*pHeader, nSection, IsExpanded(nSection, szGroup));
    m_akList[nSection].AddTail(pHeader);
    return m_akList[nSection].GetSize() - 1;
}

// Changes icon cell and line kind together, so the picture always matches how the rows are
// counted. It does not write m_akExpanded; a caller that changes the state must do that too, or
// the next rebuild reverts it.
void cQuestList::SetHeaderState(cString& kHeader, int nSection, bool bExpanded)
{
    (void)nSection;
    if (cString::sELEMENT* pIcon = kHeader.GetElement(0); pIcon != nullptr && pIcon->GetType() == cString::IMAGE)
        static_cast<cString::sIMAGE*>(pIcon)->m_nCell = bExpanded ? 1 : 0;
    kHeader.m_anTag[TAG_KIND] = bExpanded ? LINE_EXPANDED : LINE_COLLAPSED;
    kHeader.CalMaxSize();
}

cString* cQuestList::NewEntryLine(int nSlot, uint32_t nQuestID) const
{
    const CsQuestMng::sINFO* pQuest = FindQuest(nQuestID);
    if (pQuest == nullptr)
        return nullptr;
    const NiColor kQuestColour = cData_Quest::GetLevelColour(*pQuest);
    auto* pLine = new cString;
    cText::sTEXTINFO kLv = QuestLines::TextInfo(7, QuestLines::kGreyColour);
    kLv.SetText(L"Lv");
    pLine->AddText(&kLv, 0, 3);
    cText::sTEXTINFO kLevel = QuestLines::TextInfo(9, kQuestColour);
    kLevel.SetTextNumber(nQuestField::Level(*pQuest));
    cString::sTEXT* pLevel = pLine->AddText(&kLevel);
    // Narrow level numbers are padded to 20 so that the check boxes line up: a number 13 wide gets
    // 7 more, one of 20 or wider gets none.
    if (pLevel != nullptr && pLevel->m_nWidth < 20)
        pLine->TailAddSizeX(20 - pLevel->m_nWidth);
    pLine->AddCheckBox("System\\Check.tga", cData_Quest::IsTracked(nSlot), 0, 20, 15, 18, 0, -2);
    pLine->TailAddSizeX(3);
    const cQuestProcess* pProcess = g_pDataMng != nullptr ? g_pDataMng->GetQuest().FindProcess(nQuestID) : nullptr;
    // A slot quest without a progress record shows the not-ready cell.
    const bool bReady = pProcess != nullptr && pProcess->bAllDone != 0;
    pLine->InsertImage(m_pReadyIcon.get(), bReady ? 1 : 0, 0, -2);
    pLine->TailAddSizeX(3);
    cText::sTEXTINFO kTitle = QuestLines::TextInfo(9, kQuestColour);
    kTitle.SetText(nQuestField::Title(*pQuest));
    pLine->AddText(&kTitle);
    pLine->m_anTag[TAG_KIND] = LINE_ENTRY;
    pLine->m_anTag[TAG_QUEST] = static_cast<int>(nQuestID);
    pLine->m_anTag[TAG_SLOT] = nSlot;
    return pLine;
}

// Collapsed groups are searched too, so the result may be a hidden entry; SelectQuest then expands
// its group.
uint32_t cQuestList::GetFirstQuestID() const
{
    for (const cStringList& kList : m_akList)
        for (const cString* pLine : kList.GetList())
            if (pLine->m_anTag[TAG_KIND] == LINE_ENTRY)
                return static_cast<uint32_t>(pLine->m_anTag[TAG_QUEST]);
    return 0;
}

uint32_t cQuestList::GetSelectedQuestID() const
{
    return m_pSelected != nullptr ? static_cast<uint32_t>(m_pSelected->m_anTag[TAG_QUEST]) : 0;
}

// Works in three steps: expand the group, select the entry and show it, then scroll to it. The
// expansion must come first, because UpdateScroll does not count entries of a collapsed group. A
// known quest that has no entry leaves the previous selection in place.
void cQuestList::SelectQuest(uint32_t nQuestID)
{
    const CsQuestMng::sINFO* pQuest = nQuestID != 0 ? FindQuest(nQuestID) : nullptr;
    if (pQuest == nullptr)
        return;
    const int nSection = SectionOf(nQuestField::Type(*pQuest));
    const wchar_t* szGroup = nQuestField::GroupText(*pQuest);
    for (cString* pLine : m_akList[nSection].GetList()) {
        const int nKind = pLine->m_anTag[TAG_KIND];
        if (nKind == LINE_ENTRY)
            continue;
        const cString::sELEMENT* pText = pLine->GetElement(kGroupTextElement);
        if (pText == nullptr || pText->GetType() != cString::TEXT ||
            static_cast<const cString::sTEXT*>(pText)->m_kText.GetInfo().GetText() != std::wstring(szGroup))
            continue;
        if (nKind == LINE_COLLAPSED) {
            // The state is stored as well as shown, so that the group is still open after the next
            // RefreshList.
            m_akExpanded[nSection].Insert(GroupKey(szGroup).c_str(), 1);
            SetHeaderState(*pLine, nSection, true);
        }
        break;
    }
    for (cString* pLine : m_akList[nSection].GetList()) {
        if (pLine->m_anTag[TAG_KIND] == LINE_ENTRY && static_cast<uint32_t>(pLine->m_anTag[TAG_QUEST]) == nQuestID) {
            m_pSelected = pLine;
            ShowDescription(nQuestID, false);
            break;
        }
    }
    UpdateScroll(nSection, m_pSelected);
}

void cQuestList::ShowDescription(uint32_t nQuestID, bool bKeepScroll)
{
    if (g_pGameIF == nullptr)
        return;
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(cQuestDiscript::kWindowType, 0, 0, true);
    if (auto* pDescription = dynamic_cast<cQuestDiscript*>(pWindow))
        pDescription->SetQuest(nQuestID, bKeepScroll);
}

// Compares addresses only and never reads through pLine; gives -1 when neither section holds it.
int cQuestList::SectionOfLine(const cString* pLine) const
{
    for (int nSection = 0; nSection < SECTION_COUNT; ++nSection)
        for (const cString* pCandidate : m_akList[nSection].GetList())
            if (pCandidate == pLine)
                return nSection;
    return -1;
}

// Sets the bar's range from the visible rows and, given a target, scrolls to it if needed. An
// expanded header with two entries followed by a collapsed header with three counts 4 rows, so the
// range is 0 to 5. A null target, or one in a collapsed group, leaves the position to the bar.
void cQuestList::UpdateScroll(int nSection, const cString* pTarget)
{
    int nCount = 0;
    int nTargetIndex = -1;
    bool bCollapsed = false;
    for (const cString* pLine : m_akList[nSection].GetList()) {
        const int nKind = pLine->m_anTag[TAG_KIND];
        if (nKind != LINE_ENTRY)
            bCollapsed = nKind == LINE_COLLAPSED;
        else if (bCollapsed)
            continue;
        if (pLine == pTarget)
            nTargetIndex = nCount;
        ++nCount;
    }
    cScrollBar* pBar = m_apScroll[nSection];
    if (pBar == nullptr)
        return;
    pBar->SetRange(0, nCount + 1);
    // A target already in view does not move the list. With the position at 4, a target at row 2
    // moves it to 2.
    if (nTargetIndex >= 0 &&
        (nTargetIndex < pBar->GetCurPos() || nTargetIndex > pBar->GetCurPos() + pBar->GetRenderCount()))
        pBar->SetCurPosIndex(nTargetIndex);
}

// Drawing and GetRowPoint share this walk, so both agree on where a row is. It must skip collapsed
// entries just as UpdateScroll does, or the bar's position would point at a different row. Without
// a bar the page is 0 and no row is returned.
std::vector<cQuestList::sROW> cQuestList::VisibleRows(int nSection, int nTop) const
{
    std::vector<sROW> kRows;
    const cScrollBar* pBar = m_apScroll[nSection];
    const int nSkip = pBar != nullptr ? pBar->GetCurPos() : 0;
    const int nPage = pBar != nullptr ? pBar->GetRenderCount() : 0;
    int nVisible = 0;
    int y = nTop;
    bool bCollapsed = false;
    for (cString* pLine : m_akList[nSection].GetList()) {
        const int nKind = pLine->m_anTag[TAG_KIND];
        if (nKind != LINE_ENTRY)
            bCollapsed = nKind == LINE_COLLAPSED;
        else if (bCollapsed)
            continue;
        // The counter also advances for skipped rows: at scroll position 2, rows 0 and 1 are
        // passed over and row 2 is placed at nTop.
        if (nVisible++ < nSkip)
            continue;
        if (static_cast<int>(kRows.size()) >= nPage || y > g_nScreenHeight)
            break;
        const int nBottom = y + pLine->GetMaxSize().y + kRowGap;
        kRows.push_back({ pLine, y, nBottom });
        y = nBottom;
    }
    return kRows;
}

CsPoint cQuestList::GetRowPoint(int nSection, int nRow) const
{
    const CsPoint kRoot = GetRootClient();
    const std::vector<sROW> kRows = VisibleRows(nSection, kRoot.y + kOrigin[nSection].y);
    if (nRow < 0 || nRow >= static_cast<int>(kRows.size()))
        return {};
    return { kRoot.x + kOrigin[nSection].x, kRows[static_cast<size_t>(nRow)].nTop };
}

// The bars are drawn before the line so that they lie behind its text. A row both hovered and
// selected gets both, the selection on top.
void cQuestList::RenderList(int nSection, int x, int y)
{
    for (const sROW& kRow : VisibleRows(nSection, y)) {
        if (kRow.pLine == m_pHover) {
            if (cSprite* pBar = m_kBars.GetHover())
                pBar->RenderAt(x + 2, kRow.nTop - 4);
            // The hover mark lasts for one drawing only and has to be set again before the next
            // one for the bar to stay.
            m_pHover = nullptr;
        }
        if (kRow.pLine == m_pSelected) {
            if (cSprite* pBar = m_kBars.GetSelection())
                pBar->RenderAt(x + 2, kRow.nTop - 4);
        }
        kRow.pLine->Render(x, kRow.nTop);
    }
}

// The sections are placed from the current root each time, so they follow a moved window: with the
// root at (386, 100) they start at (408, 192) and (408, 342).
void cQuestList::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    for (int nSection = 0; nSection < SECTION_COUNT; ++nSection)
        RenderList(nSection, kRoot.x + kOrigin[nSection].x, kRoot.y + kOrigin[nSection].y);
}

void cQuestList::Update(float*)
{
    UpdateMoveWindow();
}

// The description takes the same step as the list, so the two keep their distance while dragged.
CsPoint cQuestList::UpdateMoveWindow()
{
    CsPoint kDelta = cBaseWindow::UpdateMoveWindow();
    if (kDelta.x == 0 && kDelta.y == 0)
        return kDelta;
    if (cQuestDiscript* pDescription = cGameInterface::GetWindowSafe<cQuestDiscript>()) {
        // A copy is handed over, so the step returned to the caller is unchanged whatever
        // MoveWindow does with its argument.
        CsPoint kFollow = kDelta;
        pDescription->MoveWindow(kFollow);
        pDescription->ResetChildPosition();
    }
    return kDelta;
}

// The lines and bars are held by this class and not by the script, so they need their own reset
// here.
void cQuestList::ResetDevice()
{
    ResetDeviceScript();
    for (cStringList& kList : m_akList)
        kList.ResetDevice();
    m_kBars.ResetDevice();
}

void cQuestList::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    for (cStringList& kList : m_akList)
        kList.ResetDevice();
    m_kBars.ResetDevice();
}

// Asks for the description to be raised along with the list, so that the pair comes forward
// together.
void cQuestList::OnSetFocus()
{
    if (cQuestDiscript* pDescription = cGameInterface::GetWindowSafe<cQuestDiscript>(); pDescription != nullptr && g_pGameIF != nullptr)
        g_pGameIF->RequestRaise(pDescription, false);
}

// One press closes both windows, with the close sound, and the result is true even if Close had
// nothing to do.
bool cQuestList::OnEscape()
{
    if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(cQuestDiscript::kWindowType))
        g_pGameIF->CloseWindow(cQuestDiscript::kWindowType);
    Close(true);
    return true;
}
