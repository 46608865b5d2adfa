/*
 * Joins a title list and a body into one window: a click on a title, a link in the body or an
 * outside call of SelectTopic ends in ShowSelected, which hands the record's page to the body. The
 * base window supplies the script, the root and the dragging, so Create sets it up before
 * attaching the body to the root. The mouse pass tests the parts in a fixed order, and the first
 * to take the input ends it.
 */
#include "client/windows/hud/cHelpText.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"

namespace {

constexpr int kTitleSize = 11;
constexpr float kGrey = 0.98f;
constexpr int kCloseX = 363, kCloseY = 8, kCloseSize = 16;
constexpr int kClicked = 4;
constexpr int kPressed = 2;
constexpr int kHeld = 3;
// The title column, tested with the cursor 7 pixels to the left.
constexpr int kTitleShift = 7;
constexpr CsRect kTitleArea{2, 41, 92, 478};
constexpr int kMoveBand = 25;  // the top band that drags the window

bool Holds(const CsRect& kRect, CsPoint kPoint)
{
    return kPoint.x >= kRect.left && kPoint.x < kRect.right && kPoint.y >= kRect.top && kPoint.y < kRect.bottom;
}

} // namespace

cHelpText::~cHelpText()
{
    // Done here because a virtual call from the base destructor would no longer reach this class's
    // Destroy.
    if (IsCreated())
        Destroy();
}

void cHelpText::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("Help\\Win.tga", kX, kY, kWidth, kHeight, true);
    AddTitle(TranslateKorToEng(L"도움말"), 0, 0, kTitleSize, kGrey, kGrey, kGrey);
    m_pClose = AddButton(kCloseX, kCloseY, kCloseSize, kCloseSize, 0, kCloseSize, "System\\Ch_Close.tga",
                         UI_SOUND_NONE);
    m_kTitle.Create();
    m_kBody.Create(GetRoot());
}

void cHelpText::Destroy()
{
    DeleteScript();
    // The null pointer makes Update_ForMouse skip the button once the window is torn down.
    m_pClose = nullptr;
    m_kTitle.Delete();
    m_kBody.Delete();
}

void cHelpText::SelectTopic(int32_t nID)
{
    if (const CsHelp::sHELP* pRecord = m_kTitle.SelectById(nID))
        ShowSelected(pRecord);
}

void cHelpText::ShowSelected(const CsHelp::sHELP* pRecord)
{
    if (pRecord != nullptr)
        m_kBody.SetBody(&pRecord->kPage);
}

void cHelpText::Update(float*)
{
    // The help videos play through the sound manager's media player; its events are pumped each frame.
    if (g_pSoundMgr != nullptr)
        g_pSoundMgr->PollMovie();
    m_kBody.UpdateScroll();
    UpdateMoveWindow();
}

int cHelpText::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pClose != nullptr) {
        const int nClose = m_pClose->Update_ForMouse();
        if (nClose == kClicked) {
            Close(true);
            return nResult;
        }
        // The close button (y 8 to 23) lies inside the 25-pixel drag band, so without this return
        // pressing it would also start a window move.
        if (nClose == kPressed || nClose == kHeld)
            return nResult;
    }
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kAt = MousePosToWindowPos(kCursor.x, kCursor.y);
    const int nState = g_pCursor->GetButtonState();
    // With the shift, window x 9 to 98 counts as the title column.
    if (nState == CCursor::PRIMARY_DOWN && Holds(kTitleArea, {kAt.x - kTitleShift, kAt.y})) {
        ClickTitle(kAt);
        return nResult;
    }
    if (m_kBody.UpdateUpButton())
        return nResult;
    const CsRect kBodyArea{cHelpText_Body::kOriginX, cHelpText_Body::kOriginY,
                           cHelpText_Body::kOriginX + cHelpText_Body::kWidth,
                           cHelpText_Body::kOriginY + cHelpText_Body::kHeight};
    if (nState == CCursor::PRIMARY_DOWN && Holds(kBodyArea, kAt)) {
        // From window to page coordinates: a press at (155, 100) with scroll step 3 becomes (155 -
        // 105, 100 - 40 + 45) = (50, 105).
        const CsPoint kBodyPoint{kAt.x - cHelpText_Body::kOriginX,
                                 kAt.y - cHelpText_Body::kOriginY +
                                     m_kBody.GetScrollPos() * cHelpText_Body::kStepPixels};
        bool bJump = false;
        cHelpText_Body::sJUMP kJump;
        if (m_kBody.TestLinks(kBodyPoint, bJump, kJump)) {
            if (bJump) {
                // The topic goes first: showing a new page puts the scroll bar at 0, which would
                // wipe out the link's own position.
                SelectTopic(kJump.nTopic);
                m_kBody.SetScrollPos(kJump.nScroll);
            }
            return nResult;
        }
    }
    if (kAt.y < kMoveBand)
        BeginMoveWindow();
    return nResult;
}

void cHelpText::ClickTitle(CsPoint kAt)
{
    // The caller has checked that y is at least 41, so the index can't be negative. A press below
    // the last title selects nothing.
    const int nIndex = (kAt.y - kTitleArea.top) / cHelpText_Title::kEntryHeight;
    if (nIndex >= m_kTitle.GetCount())
        return;
    ShowSelected(m_kTitle.SelectIndex(nIndex));
}

void cHelpText::Render()
{
    RenderScript();
    const CsPoint kAt = GetRootClient();
    m_kTitle.Render(kAt.x, kAt.y);
    m_kBody.Render(kAt.x, kAt.y);
}

void cHelpText::ResetDevice()
{
    ResetDeviceScript();
    m_kTitle.ResetDevice();
    m_kBody.ResetDevice();
}

void cHelpText::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    m_kTitle.ResetDevice();
    m_kBody.ResetDevice();
}

bool cHelpText::OnEscape()
{
    return Close(true);
}
