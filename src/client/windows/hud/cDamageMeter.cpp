/*
 * Shows one ranking of the model as list rows that are made once and then reused. Create builds
 * the controls and fills them from the model's current tab; after that Notify is the way rows and
 * tab name change, while the buttons just call the model or close the window. The row map holds
 * bare pointers to texts inside the list's lines, so the map and the list have to be emptied
 * together.
 */
#include "client/windows/hud/cDamageMeter.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cListBox.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/hud/DamageMeterContents.h"

#include "base/StringFormat.h"

#include <string>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kHeaderY = 42;
constexpr int kListX = 11;
constexpr int kListY = 55;
constexpr int kListWidth = 280;
constexpr int kResetStyle = 11;
constexpr int kScrollStyle = 3;

cText::sTEXTINFO MakeInfo(int nSize, bool bCentred)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nSize, kGrey, kGrey, kGrey);
    if (bCentred)
        kInfo.uAlign = cText::ALIGN_CENTER;
    return kInfo;
}

} // namespace

cDamageMeter::cDamageMeter()
    : m_kContents(this, {DamageMeterContents::NOTIFY_CLEARED, DamageMeterContents::NOTIFY_RANKING,
                         DamageMeterContents::NOTIFY_TAB})
{
}

cDamageMeter::~cDamageMeter()
{
    Destroy();
}

bool cDamageMeter::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// The damage-done key also serves as the answer for an unknown tab number.
const char* cDamageMeter::TabNameKey(int nTab)
{
    switch (nTab) {
    case DamageMeterContents::TAB_DPS: return "DAMAGEMETER_DAMAGE_DPS";
    case DamageMeterContents::TAB_TAKEN: return "DAMAGEMETER_DAMAGE_TAKEN";
    default: return "DAMAGEMETER_DAMAGE_DONE";
    }
}

void cDamageMeter::Create(int)
{
    if (!BeginCreate())
        return;
    // The position is worked out from the screen size at creation. On a 1024 x 768 screen it is x
    // 723, y 456: flush with the right edge, as the margin equals the width, and with 156 pixels
    // free below.
    InitScript("Ranking\\Battle_Information.bmp", g_nScreenWidth - kRightMargin, g_nScreenHeight - kBottomMargin,
               kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, false);
    AddTitle(GetUIText("DAMAGEMETER_TITLE").c_str(), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pClose = AddButton(277, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pReset = AddButtonType(100, 129, 100, 22, kResetStyle, GetUIText("DAMAGEMETER_DATA_RESET").c_str(),
                             UI_SOUND_NONE);
    m_pPrevious = AddButton(25, 124, 30, 30, 0, 30, "Ranking\\Target_Arrow_L.tga", UI_SOUND_NONE);
    m_pNext = AddButton(246, 124, 30, 30, 0, 30, "Ranking\\Target_Arrow_R.tga", UI_SOUND_NONE);

    cText::sTEXTINFO kHeader = MakeInfo(9, true);
    kHeader.SetText(GetUIText("DAMAGEMETER_RANK"));
    AddText(&kHeader, 26, kHeaderY);
    kHeader.SetText(GetUIText("DAMAGEMETER_TARGETNAME"));
    AddText(&kHeader, 87, kHeaderY);
    kHeader.SetText(L"");
    // The tab name starts empty and is kept as a pointer, because SetTabName rewrites it below and
    // at each tab change.
    m_pTabName = AddText(&kHeader, 213, kHeaderY);

    m_pList = new cListBox;
    m_pList->Init(GetRoot(), kListX, kListY, kListWidth, kListHeight, nullptr, false);
    m_pList->SetItemHeight(kLineHeight);
    AddChildControl(m_pList);
    auto* pBar = new cScrollBar;
    // The page size is 70 / 16, which is 4 whole rows in integer division.
    pBar->Init(kScrollStyle, m_pList, kListWidth - 16, 0, 16, kListHeight, 16, 16, 0, 0, kListWidth, kListHeight,
               kListHeight / kLineHeight, false);
    pBar->ChangeGBImg("Item_Make\\Make_WheelBar_Bag_Mid.tga", false);
    m_pList->AddScrollBar(pBar);

    // Notifications tell of changes only, so a newly created window has to fetch the current tab
    // and its rows itself.
    const int nTab = m_kContents != nullptr ? m_kContents->GetTab() : DamageMeterContents::TAB_DONE;
    SetTabName(nTab);
    FillRows(nTab);
}

// Clears the pointers after the controls are deleted, so that a later notification or mouse poll
// stops at its null checks. The destructor runs this too, so it has to work on a window already
// destroyed.
void cDamageMeter::Destroy()
{
    m_kRows.clear();
    DeleteScript();
    m_pClose = m_pReset = m_pPrevious = m_pNext = nullptr;
    m_pList = nullptr;
    m_pTabName = nullptr;
}

void cDamageMeter::SetTabName(int nTab)
{
    if (m_pTabName != nullptr)
        m_pTabName->SetText(GetUIText(TabNameKey(nTab)).c_str());
}

// nIndex has to be the list's item count before the call, so that the map key and the list
// position agree. The rank text is fixed here as nIndex + 1 and needs no pointer; name and value
// start empty and are filled by FillRows.
void cDamageMeter::AddRow(int nIndex)
{
    cText::sTEXTINFO kInfo = MakeInfo(9, false);
    auto* pLine = new cString;
    kInfo.SetText(std::to_wstring(nIndex + 1));
    // Each text keeps no width of its own: the offsets place the three columns.
    pLine->AddText(&kInfo, kRankX)->m_nWidth = 0;
    kInfo.SetText(L"");
    sROW kRow;
    kRow.pName = pLine->AddText(&kInfo, kNameX);
    kRow.pName->m_nWidth = 0;
    kRow.pValue = pLine->AddText(&kInfo, kValueX);
    kRow.pValue->m_nWidth = 0;
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    m_pList->AddItem(pItem);
    m_kRows[nIndex] = kRow;
}

void cDamageMeter::DeleteRows()
{
    if (m_pList != nullptr)
        m_pList->RemoveAllItem();
    m_kRows.clear();
}

// Rows are added when the ranking outgrows them but not removed when it shrinks; the surplus is
// hidden. With 5 rows made and 3 entries, rows 0 to 2 are shown and rows 3 and 4 hidden. This
// keeps the pointers in m_kRows valid between refreshes.
void cDamageMeter::FillRows(int nTab)
{
    if (m_pList == nullptr || m_kContents == nullptr)
        return;
    const DamageMeterContents::RankList& kList = m_kContents->GetList(nTab);
    const int nCount = static_cast<int>(kList.size());
    while (m_pList->GetItemCount() < nCount)
        AddRow(m_pList->GetItemCount());
    for (int i = 0; i < m_pList->GetItemCount(); ++i)
        m_pList->SetShowItem(i < nCount, i, false);
    // Four rows take 64 of the 70 pixels, so the range is 0 and nothing scrolls; five take 80, so
    // the range becomes 5.
    if (cScrollBar* pBar = m_pList->GetScrollBar())
        pBar->SetRange(0, nCount * kLineHeight > kListHeight ? nCount : 0);
    int i = 0;
    for (const auto& pEntry : kList) {
        const sROW& kRow = m_kRows[i++];
        // Red and green stay at 1, so a blue of 0 gives yellow for the own row and 1 gives white
        // for the others.
        const float fBlue = pEntry->bOwn != 0 ? 0.0f : 1.0f;
        kRow.pName->SetText(pEntry->strName.c_str());
        kRow.pName->SetColor(1.0f, 1.0f, fBlue);
        kRow.pValue->SetText(FormatNumberGrouped(pEntry->GetRankValue()).c_str());
        kRow.pValue->SetColor(1.0f, 1.0f, fBlue);
    }
}

// The tab number is read from the stream only for the two notifications handled with one; clearing
// reads nothing. Clearing drops the row objects as well, and the next FillRows makes them anew.
void cDamageMeter::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    int32_t nTab = DamageMeterContents::TAB_DONE;
    switch (nNotifyID) {
    case DamageMeterContents::NOTIFY_CLEARED:
        DeleteRows();
        break;
    case DamageMeterContents::NOTIFY_RANKING:
        kStream.ReadInt(nTab);
        FillRows(nTab);
        break;
    case DamageMeterContents::NOTIFY_TAB:
        kStream.ReadInt(nTab);
        SetTabName(nTab);
        FillRows(nTab);
        break;
    default:
        break;
    }
}

// Shared by the close button and Esc, so both switch the meter off before the window closes.
void cDamageMeter::CloseByUser()
{
    // Fights that are counting go on until their end events come.
    if (m_kContents != nullptr)
        m_kContents->SetMeterOn(false);
    Close(true);
}

bool cDamageMeter::OnEscape()
{
    CloseByUser();
    return true;
}

// Controls are asked in order, and the first that takes the click ends the call, so one click does
// one thing. Testing m_pClose is enough for the other controls, because Create sets them all and
// Destroy clears them all.
int cDamageMeter::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || m_pClose == nullptr)
        return nResult;
    if (m_pClose->Update_ForMouse() == 4) {
        // Return straight after closing: the code below uses controls that belong to the window.
        CloseByUser();
        return nResult;
    }
    if (m_pReset->Update_ForMouse() == 4) {
        if (m_kContents != nullptr)
            m_kContents->ResetRanking();
        return nResult;
    }
    if (m_pPrevious->Update_ForMouse() == 4) {
        if (m_kContents != nullptr)
            m_kContents->PreviousTab();
        return nResult;
    }
    if (m_pNext->Update_ForMouse() == 4) {
        if (m_kContents != nullptr)
            m_kContents->NextTab();
        return nResult;
    }
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kPos = g_pCursor->GetPos();
    // The list comes before the drag test, so that working its rows or scroll bar does not also
    // move the window.
    if (m_pList->Update_ForMouse(kPos.x, kPos.y) != 0)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}
