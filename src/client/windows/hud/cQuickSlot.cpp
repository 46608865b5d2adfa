// The quick-slot bars: layout, bar 2's buttons, the slide of bar 1 and the mouse pass.
#include "client/windows/hud/cQuickSlot.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/WindowUtilities.h"
#include "client/ui/cText.h"
#include "client/windows/character/SlotMouseState.h"
#include "client/windows/character/cStatusTabWindow.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/hud/cBuffInfo.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/QuickSlot.h"
#include "client/world/ICharacters.h"

#include <string>

namespace {

// Builds and moves the three quick-slot bars and turns the mouse into slot states. Create fills
// m_aSlot with window-relative rectangles and makes the parts its bar needs; Update then slides
// bar 1 or places bar 2's buttons by the flags in g_pResist. The mouse pass converts the cursor to
// a window point, writes each slot's nState and shows a tooltip; drawing, click use and the drag
// check read those states afterwards. GetSet looks the entries up on every call, so a bar holds no
// copy of them.
constexpr int kBarX = 397;
// Distance from the screen's bottom edge to each bar's top: at a height of 768, bar 0 stands at
// 697 and bars 1 and 2 both at 653. Two bars can share that place because bar 1 rises by
// kExtraLift (44) while bar 2 is open.
constexpr int kBottomGap[cQuickSlot::BAR_COUNT] = {71, 115, 115};
// A frame is drawn 3 pixels left of its slot, so the first starts at 72, where the portrait box
// ends (28 + 44), and the eighth ends at 72 + 8 * 38 = 376, the window's width. Change these
// numbers together.
constexpr int kSlotX = 75;
constexpr int kSlotStep = 38;
constexpr int kSlotY = 2;
constexpr int kLabelX = 90;
constexpr int kLabelY = 33;
constexpr int kLabelPoints = 7;
constexpr float kLabelColour = 0.98f;
constexpr int kFrameWidth = 38;
constexpr int kFrameHeight = 44;
constexpr int kNoSound = 0;
constexpr int kTooltipPoints = 9;
constexpr int kTooltipOffset = 20;

// Bar 2's buttons (relative to the window), with the centre-bar switch's two places.
constexpr CsPoint kOpenAt{155, -52};
constexpr CsPoint kCloseAt{155, -96};
// Both places rest the 24 pixel high switch on the upper row: -24 + 24 = 0 while bar 2 is closed,
// -68 + 24 = -44 once bar 1 has risen.
constexpr CsPoint kCenterClosedAt{300, -24};
constexpr CsPoint kCenterOpenAt{300, -68};

cButton* NewButton(cWindow* pParent, CsPoint kAt, int nWidth, int nHeight, int nCellX, int nCellY, const char* pcFile)
{
    // The caller owns the button; the bar deletes it in Destroy.
    auto* pButton = new cButton;
    pButton->Init(pParent, kAt.x, kAt.y, nWidth, nHeight, pcFile, false);
    pButton->SetTexToken(nCellX, nCellY);
    pButton->SetClickSound(kNoSound);
    return pButton;
}

cSprite* NewSprite(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile)
{
    auto* pSprite = new cSprite;
    pSprite->Init(pParent, x, y, nWidth, nHeight, pcFile, false, 1.0f, 1.0f, 1.0f);
    return pSprite;
}

void ShowTextTooltip(const wchar_t* szKorean)
{
    cTooltip* pTooltip = hud_frames::MainTooltip();
    if (pTooltip == nullptr || g_pCursor == nullptr)
        return;
    const CsPoint kMouse = g_pCursor->GetPos();
    // Kept in a named local so that c_str() stays valid through the call below.
    const std::wstring strText = TranslateKorToEng(szKorean);
    pTooltip->SetTextTooltip(kMouse.x + kTooltipOffset, kMouse.y, 0, 0, strText.c_str(), kTooltipPoints);
}

} // namespace

cQuickSlot::~cQuickSlot()
{
    // By the time the base destructor runs, a virtual call no longer reaches this class's Destroy,
    // so the bar's own parts must be deleted here.
    Destroy();
}

void cQuickSlot::Destroy()
{
    DeleteScript();
    SafeDeletePtr(m_pSlotFrame);
    SafeDeletePtr(m_pRangeFrame);
    SafeDeletePtr(m_pPortraitBox);
    SafeDeletePtr(m_pExtraInfo);
    SafeDeletePtr(m_pInfo);
    SafeDeletePtr(m_pOpen);
    SafeDeletePtr(m_pClose);
    SafeDeletePtr(m_pCenterOn);
    SafeDeletePtr(m_pCenterOff);
    // Taken by reference, so that SafeDeletePtr works on the array's element and not on a copy.
    // The owner and the extra record are not deleted: the bar does not own them.
    for (cText*& pLabel : m_apKeyLabel)
        SafeDeletePtr(pLabel);
}

void cQuickSlot::Create(int nValue)
{
    // BeginCreate is tested last, so a value outside 0-2 leaves the window untouched.
    if (nValue < BAR_TAMER || nValue >= BAR_COUNT || !BeginCreate())
        return;
    m_nBar = nValue;
    const int y = g_nScreenHeight - kBottomGap[m_nBar];
    InitScript(nullptr, kBarX, y, kWidth, kHeight, true);
    // The slide of bar 1 measures from this point, so it is taken once the window stands at its
    // resting place.
    m_ptHome = GetRootClient();
    cWindow* pRoot = GetRoot();

    for (int i = 0; i < kSlotCount; ++i) {
        sSLOT_RECT& kSlot = m_aSlot[static_cast<size_t>(i)];
        kSlot.SetPosSize(kSlotX + kSlotStep * i, kSlotY, kSlotSize, kSlotSize);
        kSlot.nState = SLOT_NORMAL;
    }
    // One sprite of each frame serves all eight slots: RenderSlot draws it again at every slot's
    // offset.
    m_pSlotFrame = NewSprite(pRoot, 0, 0, kFrameWidth, kFrameHeight, "QuickSlot\\Skillbox.tga");
    m_pRangeFrame = NewSprite(pRoot, 0, 0, kFrameWidth, kFrameHeight, "QuickSlot\\Skillbox2.tga");

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kLabelPoints, kLabelColour, kLabelColour, kLabelColour);
    kInfo.uAlign = cText::ALIGN_CENTER;
    for (int i = 0; i < kSlotCount; ++i) {
        auto* pLabel = new cText;
        pLabel->Init(pRoot, kLabelX + kSlotStep * i, kLabelY, kInfo, false);
        m_apKeyLabel[static_cast<size_t>(i)] = pLabel;
    }

    switch (m_nBar) {
    case BAR_TAMER:
        m_pInfo = NewButton(pRoot, {0, 0}, 28, 44, 28, 0, "QuickSlot\\Info.tga");
        m_pPortraitBox = NewSprite(pRoot, 28, 0, 44, 44, "QuickSlot\\Characterbox.tga");
        break;
    case BAR_PARTNER:
        m_pInfo = NewButton(pRoot, {0, 0}, 28, 44, 28, 0, "QuickSlot\\Info_Pelk.tga");
        m_pPortraitBox = NewSprite(pRoot, 28, 0, 44, 44, "QuickSlot\\Characterbox.tga");
        break;
    default:
        m_pExtraInfo = new cSprite;
        m_pExtraInfo->InitParentUV(pRoot, 0, 0, 28, 43, 0, 0, 28, 43, "QuickSlot\\Info_Plus.tga", false, 1.0f, 1.0f,
                                   1.0f);
        m_pOpen = NewButton(pRoot, kOpenAt, 36, 18, 0, 18, "QuickSlot\\Quick_OpenBtn.tga");
        m_pClose = NewButton(pRoot, kCloseAt, 36, 18, 0, 18, "QuickSlot\\Quick_CloseBtn.tga");
        m_pCenterOn = NewButton(pRoot, kCenterClosedAt, 77, 24, 0, 24, "QuickSlot\\Centerbar_On.tga");
        m_pCenterOff = NewButton(pRoot, kCenterClosedAt, 77, 24, 0, 24, "QuickSlot\\Centerbar_Off.tga");
        // The settings may already have bar 2 open, and the switch was just made at its closed
        // place.
        PlaceExtraButtons();
        break;
    }
    // Needs both m_nBar, which selects the bindings, and the labels made above.
    RefreshKeyLabels();
}

void cQuickSlot::ResetDevice()
{
    ResetDeviceScript();
}

void cQuickSlot::ResetDeviceScript()
{
    cScriptUI::ResetDeviceScript();
    // Which parts exist depends on the bar, for instance no open button on bars 0 and 1, hence the
    // null test.
    for (cWindow* pControl : std::initializer_list<cWindow*>{m_pSlotFrame, m_pRangeFrame, m_pPortraitBox, m_pExtraInfo,
                                                             m_pInfo, m_pOpen, m_pClose, m_pCenterOn, m_pCenterOff})
        if (pControl != nullptr)
            pControl->ResetDevice();
    for (cText* pLabel : m_apKeyLabel)
        if (pLabel != nullptr)
            pLabel->ResetDevice();
}

// --- the settings' flags ---

bool cQuickSlot::IsExtraOpen()
{
    // Without the settings object the extra bar counts as closed.
    return g_pResist != nullptr && g_pResist->m_CenterBar.bExtraQuickSlot != 0;
}

bool cQuickSlot::IsCenterBarShown()
{
    return g_pResist != nullptr && g_pResist->m_CenterBar.bShown != 0;
}

void cQuickSlot::SetExtraOpen(bool bOpen)
{
    if (g_pResist != nullptr)
        g_pResist->SetExtraQuickSlot(bOpen);
    // Told after the flag is written, so that the buff row's lift follows the new state.
    if (auto* pRow = cGameInterface::GetWindowSafe<cBuffInfo>(cBuffInfo::SUB_THIRD))
            pRow->RefreshRowLift();
}

cButton* cQuickSlot::GetCenterButton() const
{
    return IsCenterBarShown() ? m_pCenterOff : m_pCenterOn;
}

bool cQuickSlot::IsSlotsActive() const
{
    return m_nBar != BAR_EXTRA || IsExtraOpen();
}

bool cQuickSlot::IsInWindow(CsPoint kPoint) const
{
    // A closed bar 2 covers the resting place of bar 1; answering false here keeps it from
    // claiming the mouse over that bar.
    return IsSlotsActive() && cBaseWindow::IsInWindow(kPoint);
}

// --- the entries ---

sQUICKSLOT* cQuickSlot::GetSet() const
{
    if (m_nBar == BAR_EXTRA)
        return m_pExtra != nullptr ? &m_pExtra->aPage[kExtraPage] : nullptr;
    // Without an owner, as when there is no partner, the bar has no entries.
    if (m_pOwner == nullptr || g_pDataMng == nullptr)
        return nullptr;
    // The holder bound to the owner: the tamer's, or one of the partner users'.
    for (int32_t i = CDataMng::kTamerHolder; i < CDataMng::kExtraHolder; ++i) {
        cQuickSlotHolder* pHolder = g_pDataMng->GetQuickSlotHolder(i);
        if (pHolder != nullptr && pHolder->GetUser() == m_pOwner)
            return pHolder->GetCurrentPage();
    }
    return nullptr;
}

CsC_AvObject* cQuickSlot::GetUser() const
{
    return m_nBar == BAR_EXTRA ? GetCharacters().GetPlayerTamer() : m_pOwner;
}

bool cQuickSlot::GetEntry(int nSlot, uint32_t& nType, uint32_t& nId) const
{
    const sQUICKSLOT* pSet = GetSet();
    // On false the two outputs stay as they were, so callers set them to 0 first.
    if (pSet == nullptr || nSlot < 0 || nSlot >= kSlotCount)
        return false;
    const sQUICKSLOT::sENTRY& kEntry = pSet->aSlot[nSlot];
    nType = kEntry.nKind;
    // nID also carries a count above the id. With bits 0-16 kept, 0x60005 gives id 5.
    nId = kEntry.nID & QuickSlot::kIdMask;
    return true;
}

void cQuickSlot::ClearExtraSkills(int nReason)
{
    if (nReason != kReasonSkillsRemoved || m_nBar != BAR_EXTRA)
        return;
    sQUICKSLOT* pSet = GetSet();
    if (pSet == nullptr)
        return;
    // The entries are changed in place in the extra record; items keep their slots.
    for (sQUICKSLOT::sENTRY& kEntry : pSet->aSlot)
        if (kEntry.nKind == QuickSlot::KIND_SKILL)
            QuickSlot::WriteEntry(kEntry, QuickSlot::KIND_EMPTY, QuickSlot::kIdMask);
}

// --- per frame ---

void cQuickSlot::Update(float* /*pfElapsed*/)
{
    if (m_nBar == BAR_PARTNER)
        UpdateSlide();
    else if (m_nBar == BAR_EXTRA)
        PlaceExtraButtons();
}

void cQuickSlot::UpdateSlide()
{
    const CsPoint kRoot = GetRootClient();
    int y = kRoot.y;
    // From a home of 653 an open bar 2 takes y through 649, 645 and so on to 609 in 11 updates,
    // where the test fails and the bar rests. The step must divide kExtraLift: a step of 5 would
    // overshoot to 608. The speed follows the number of updates, not the elapsed time.
    if (IsExtraOpen()) {
        if (y > m_ptHome.y - kExtraLift)
            y -= kSlideStep;
    } else if (y < m_ptHome.y) {
        y += kSlideStep;
    }
    // Runs at rest too, so bar 1 is returned to its home column on every update. The labels are
    // then put back at their offsets in the window.
    SetPosition(m_ptHome.x, y);
    for (int i = 0; i < kSlotCount; ++i)
        if (cText* pLabel = m_apKeyLabel[static_cast<size_t>(i)])
            pLabel->SetPos(kLabelX + kSlotStep * i, kLabelY);
}

void cQuickSlot::PlaceExtraButtons()
{
    const CsPoint kCenterAt = IsExtraOpen() ? kCenterOpenAt : kCenterClosedAt;
    // Both switches move, though one is shown at a time, so the other is in place when the flag
    // flips.
    for (cButton* pButton : {m_pCenterOn, m_pCenterOff})
        if (pButton != nullptr)
            pButton->SetPos(kCenterAt.x, kCenterAt.y);
}

bool cQuickSlot::UpdateExtraButtons()
{
    cButton* pCenter = GetCenterButton();
    // Of each pair the button on screen gets the mouse; the choice is made before a click can flip
    // the flag.
    cButton* pFlip = IsExtraOpen() ? m_pClose : m_pOpen;
    const int nCenter = pCenter != nullptr ? pCenter->Update_ForMouse() : 0;
    if (nCenter != 0) {
        // Result 4 is the one that flips the flag.
        if (nCenter == 4 && g_pResist != nullptr)
            g_pResist->m_CenterBar.bShown = IsCenterBarShown() ? 0 : 1;
        // The flag is read again after a possible flip, so the tooltip names what the next click
        // will do.
        ShowTextTooltip(IsCenterBarShown() ? L"센터바 닫기" : L"센터바 열기");
        // With result 1 the tooltip is shown but the mouse is not taken, and the pass goes on to
        // the slots.
        return nCenter != 1;
    }
    const int nFlip = pFlip != nullptr ? pFlip->Update_ForMouse() : 0;
    if (nFlip != 0) {
        if (nFlip == 4) {
            SetExtraOpen(!IsExtraOpen());
            // Moves the switch at once instead of at the next Update.
            PlaceExtraButtons();
        }
        ShowTextTooltip(IsExtraOpen() ? L"추가 퀵슬롯 닫기" : L"추가 퀵슬롯 열기");
        return nFlip != 1;
    }
    return false;
}

CsPoint cQuickSlot::WindowPoint() const
{
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    return {kCursor.x - kRoot.x, kCursor.y - kRoot.y};
}

CsPoint cQuickSlot::ScreenOf(const sSLOT_RECT& kSlot) const
{
    // Slot rectangles are relative to the window, while icons and tooltips want screen points:
    // with the root at (397, 697), slot 1 at (113, 2) becomes (510, 699).
    const CsPoint kRoot = GetRootClient();
    return {kRoot.x + kSlot.left, kRoot.y + kSlot.top};
}

int cQuickSlot::SlotAt(CsPoint kWindowPoint) const
{
    // Slots are 32 wide at a step of 38, so the 6 pixels between two neighbours belong to no slot
    // and give -1.
    for (int i = 0; i < kSlotCount; ++i)
        if (m_aSlot[static_cast<size_t>(i)].PtInRect(kWindowPoint))
            return i;
    return -1;
}

int cQuickSlot::Update_ForMouse()
{
    if (!IsShowWindow() || g_pCursor == nullptr)
        return 0;
    if (m_nBar == BAR_EXTRA) {
        // Comes before the base's pass because these buttons lie above the window's rectangle and
        // must work while the bar is closed.
        if (UpdateExtraButtons())
            return 2;
        if (!IsExtraOpen())
            return 0;
    }
    const int nResult = cBaseWindow::Update_ForMouse();
    const int nCursor = g_pCursor->GetButtonState();
    if (nResult == 0) {
        // The pressed slot may have been left this frame: the drag check ran on the way out.
        return 0;
    }
    // Bar 2 has no info button. On the others a click opens the matching status window, or closes
    // it if it is showing.
    if (m_pInfo != nullptr && m_pInfo->Update_ForMouse() == 4 && g_pGameIF != nullptr) {
        const int nWindow =
            m_nBar == BAR_TAMER ? WT_TAMER_STATUS : WT_PARTNER_STATUS;
        if (g_pGameIF->IsShowWindow(nWindow))
            g_pGameIF->CloseWindow(nWindow);
        else
            g_pGameIF->OpenWindow(nWindow, 0, 0, true);
    }
    const CsPoint kPoint = WindowPoint();
    // Gets the button state read before the change to held below, so the slots see a fresh press
    // once.
    UpdateSlotStates(nCursor, kPoint);
    const int nHovered = SlotAt(kPoint);
    // No tooltip while an icon is being carried.
    if (nHovered >= 0 && g_pCursor->GetIconKind() == CCursor::ICON_NONE)
        ShowSlotTooltip(nHovered);
    // A fresh press over the bar is the bar's: it is held from now on.
    if (nCursor == CCursor::PRIMARY_DOWN)
        g_pCursor->SetButtonState(CCursor::PRIMARY_HELD);
    else if (nCursor == CCursor::SECONDARY_DOWN)
        g_pCursor->SetButtonState(CCursor::SECONDARY_HELD);
    return nResult;
}

void cQuickSlot::UpdateSlotStates(int nCursor, CsPoint kPoint)
{
    // Must run before the loop: it finds the dragged slot by the pressed state of the last pass,
    // which the loop overwrites.
    if (nCursor == CCursor::PRIMARY_HELD)
        CheckDragOut();
    // The status windows' slot rule, with a release counted as no button.
    sSLOT_RULE kRule;
    kRule.bReleaseIsIdle = true;
    bool bFirstHover = false;
    for (sSLOT_RECT& kSlot : m_aSlot)
        kSlot.nState = SlotMouseState::Next(nCursor, kSlot.PtInRect(kPoint), kSlot.nState, bFirstHover, kRule);
}
