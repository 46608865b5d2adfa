/*
 * Builds the shared chat panel, feeds it mouse input and draws its rows. Create lays out the
 * frame, scroll bar and buttons from the current size level, and the per-frame methods then work
 * on those borrowed control pointers until Destroy clears them. m_nScrollPos remembers the bar's
 * position outside the bar itself, so a rebuilt bar can take it up again. Rows enter through
 * TakeNewRows, which keeps list and bar in step, and leave for the screen through DrawnRows.
 */
#include "client/windows/social/ChatBase.h"

#include "client/ui/cButton.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"

namespace {

// The bar starts where the move button ends: 3 + 15 = 18.
constexpr int kScrollTop = 18;
constexpr int kScrollWidth = 16;
constexpr int kArrowHeight = 15;
constexpr int kButtonSize = 16;
constexpr int kButtonHeight = 15;
constexpr int kNewestTop = 51;  // below the level's rows
// At level 0 the size button ends at 67 + 16 = 83, just inside the 85-pixel panel; each level
// moves it down by 51.
constexpr int kSizeTop = 67;
constexpr int kMoveTop = 3;
constexpr int kClicked = 4;
constexpr int kPressed = 2;

} // namespace

ChatBase::ChatBase(int nOptionID, std::vector<int> kNotifyIDs)
    : m_kContents(this, std::move(kNotifyIDs)), m_nOptionID(nOptionID)
{
}

ChatBase::~ChatBase() = default;

bool ChatBase::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void ChatBase::CloseInternal()
{
    ResetWindow();
    m_kRows.Delete();
}

void ChatBase::Destroy()
{
    // The manager takes the controls before it deletes the panel: the position is kept for the record.
    if (GetRoot() != nullptr) {
        m_kLayout.nX = GetRootClient().x;
        m_kLayout.nY = GetRootClient().y;
    }
    // These pointers are cleared before the panel goes, so the null checks in Update,
    // SetPanelAlpha and the scroll methods hold afterwards.
    m_pFrame = nullptr;
    m_pScrollBar = nullptr;
    m_pNewestButton = nullptr;
    m_pMoveButton = nullptr;
    m_pSizeButton = nullptr;
    DeleteScript();
}

void ChatBase::Create(int)
{
    // Old rows and the scroll position are dropped only when the panel is not built yet; a
    // repeated call leaves them alone.
    if (!IsCreated()) {
        m_kRows.Delete();
        m_nScrollPos = 0;
    }
    if (!BeginCreate())
        return;
    const int nHeight = PanelHeight(m_nLevel);
    InitScript(nullptr, m_kLayout.nX, m_kLayout.nY, kWidth, nHeight, true, 0, 0);
    m_pFrame = AddPopUp(0, 0, kWidth, nHeight, 3, 3, "Control_G\\Popup\\NDlg", "tga");
    // Bar length and page size both follow the level: level 2 gives 51 * 2 + 36 = 138 pixels and,
    // with the default PageRows, 10 rows.
    m_pScrollBar = AddScrollBar(0, kSideX, kScrollTop, kScrollWidth, kLevelStep * m_nLevel + 36, kScrollWidth,
                                kArrowHeight, 0, 0, kWidth, nHeight, PageRows());
    m_kRows.SetScrollBar(m_pScrollBar);
    // The range must be set before the position, which is a place within it.
    m_pScrollBar->SetRange(0, m_kRows.GetSize());
    m_pScrollBar->SetCurPosIndex(m_nScrollPos);
    m_pNewestButton = AddButton(kSideX, kLevelStep * m_nLevel + kNewestTop, kScrollWidth, kButtonHeight, 0,
                                kButtonHeight, "Chat\\ScrollLastButton.tga", UI_SOUND_NONE);
    // Starts disabled; Update enables it once the bar has something to scroll.
    m_pNewestButton->SetEnable(false);
    m_pSizeButton = AddButton(kSideX, kLevelStep * m_nLevel + kSizeTop, kButtonSize, kButtonSize, 0, kButtonSize,
                              "Chat\\Ch_Size.tga", UI_SOUND_NONE);
    m_pMoveButton = AddButton(kSideX, kMoveTop, kScrollWidth, kButtonHeight, 0, kButtonHeight,
                              "System\\MoveWindow.tga", UI_SOUND_NONE);
}

void ChatBase::Update(float*)
{
    UpdateMoveWindow();
    if (m_pNewestButton != nullptr && m_pScrollBar != nullptr)
        m_pNewestButton->SetEnable(m_pScrollBar->IsActive());
}

// The base window's result is returned in every case. The controls are tried in a fixed order, and
// the first one that reacts ends the pass, so one mouse action never drives two of them.
int ChatBase::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // Create makes the bar and the buttons together, so this one null check also covers the
    // buttons used below.
    if (nResult == 0 || m_pScrollBar == nullptr)
        return nResult;
    // Moving starts on the press, not on the finished click, because the panel has to follow the
    // held mouse.
    if (m_pMoveButton->Update_ForMouse() == kPressed) {
        BeginMove();
        return nResult;
    }
    if (m_pScrollBar->Update_ForMouse() != 0) {
        m_nScrollPos = m_pScrollBar->GetCurPos();
        return nResult;
    }
    // Any reaction of the button ends the pass, but only a finished click scrolls.
    if (const int nNewest = m_pNewestButton->Update_ForMouse(); nNewest != 0) {
        if (nNewest == kClicked)
            ScrollToNewest();
        return nResult;
    }
    if (m_pSizeButton->Update_ForMouse() == kClicked)
        NextSize();
    return nResult;
}

void ChatBase::Render()
{
    RenderScript();
    RenderRows();
}

void ChatBase::ResetDevice()
{
    ResetDeviceScript();
    // The rows are a member of their own, not controls of the script panel, so they need their own
    // reset.
    m_kRows.ResetDevice();
}

void ChatBase::SetPanelAlpha(float fAlpha)
{
    if (m_pFrame != nullptr)
        m_pFrame->SetAlpha(fAlpha);
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetAlpha(fAlpha);
    for (cButton* pButton : {m_pNewestButton, m_pMoveButton, m_pSizeButton})
        if (pButton != nullptr)
            pButton->SetAlpha(fAlpha);
}

void ChatBase::BeginMove()
{
    BeginMoveWindow();
}

int ChatBase::NewestPos() const
{
    return m_pScrollBar != nullptr && m_pScrollBar->IsActive() ? m_pScrollBar->GetMaxPos() : 0;
}

void ChatBase::ScrollToNewest()
{
    if (m_pScrollBar == nullptr)
        return;
    m_pScrollBar->SetCurPosIndex(m_pScrollBar->GetMaxPos());
    // The position is read back from the bar, so the stored value is the one the bar really took.
    m_nScrollPos = m_pScrollBar->GetCurPos();
}

// The list is trimmed even when there is no bar, so it stays within nLimit before the panel is
// built.
void ChatBase::TakeNewRows(int nCount, int nLimit, bool bFollowIdle)
{
    while (m_kRows.GetSize() > nLimit)
        m_kRows.RemoveTail();
    if (m_pScrollBar == nullptr)
        return;
    // Both states are read before the range grows. A bar at 5 of 5 would stand at 5 of 6 after one
    // new row and no longer count as showing the newest.
    const bool bWasActive = m_pScrollBar->IsActive();
    const bool bAtNewest = bWasActive && m_pScrollBar->GetCurPos() == m_pScrollBar->GetMaxPos();
    for (int i = 0; i < nCount; ++i)
        m_pScrollBar->AddMaxRange(nLimit);
    if (bAtNewest || (bFollowIdle && !bWasActive && m_pScrollBar->GetRangeMax() != 0))
        ScrollToNewest();
}

// With the default offsets, a level 0 panel at y 100 puts its newest row at 100 + 85 - 22 = 163.
CsPoint ChatBase::FirstRowPos() const
{
    const CsPoint ptRoot = GetRoot() != nullptr ? GetRoot()->GetClient() : CsPoint{};
    return {ptRoot.x + m_nTextX, ptRoot.y + PanelHeight(m_nLevel) + m_nTextY};
}

std::vector<ChatBase::sDRAWN_ROW> ChatBase::DrawnRows() const
{
    std::vector<sDRAWN_ROW> kDrawn;
    if (GetRoot() == nullptr)
        return kDrawn;
    // Rows above the newest position are skipped first: the bar counts positions from the oldest row.
    int nSkip = m_pScrollBar != nullptr && m_pScrollBar->IsActive()
                    ? m_pScrollBar->GetMaxPos() - m_pScrollBar->GetCurPos()
                    : 0;
    const int nPage = PageRows();
    CsPoint ptPos = FirstRowPos();
    for (cString* pRow : m_kRows.GetList()) {
        if (static_cast<int>(kDrawn.size()) >= nPage)
            break;
        // Filtered rows are passed over before the skip is counted, so they use up neither a
        // scroll step nor a place on the page.
        if (!IsRowShown(*pRow))
            continue;
        if (nSkip > 0) {
            --nSkip;
            continue;
        }
        kDrawn.push_back({pRow, ptPos});
        // Older rows stack upwards: 163, 146, 129 and so on.
        ptPos.y -= kRowHeight;
    }
    return kDrawn;
}

void ChatBase::RenderRows()
{
    for (const sDRAWN_ROW& kRow : DrawnRows())
        kRow.pRow->Render(kRow.ptPos.x, kRow.ptPos.y);
}
