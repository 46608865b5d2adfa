// The event sprite pop-ups: building each mode, the openers' setters and the window's life.
#include "client/windows/hud/cBGSprite.h"

#include "client/shell/IRandomGenerator.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/ClientTick.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsEventTableMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/OwnedControls.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/windows/common/HudRecords.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr float kGrey = 0.98f;

// The drop-rate banner.
constexpr int kDropRateX = 631, kDropRateY = 610, kDropRateW = 142, kDropRateH = 39;
// The capsule opening: its background and the capsule.
constexpr int kCapsuleWinW = 310, kCapsuleWinH = 270;
constexpr int kCapsuleSize = 128;
// The attendance banner.
constexpr int kAttendanceW = 212, kAttendanceH = 39;
constexpr float kAttendanceAlpha = 0.8f;
constexpr int kAttendanceButton = 32, kAttendanceButtonX = 5, kAttendanceButtonY = 3, kAttendanceCell = 38;
constexpr int kAttendanceTextSize = 9;
// The internet-cafe banner.
constexpr int kPcRoomX = 200, kPcRoomY = 100, kPcRoomW = 682, kPcRoomH = 358;
constexpr int kPcRoomCloseX = 662, kPcRoomCloseY = 5, kCloseSize = 16;
// The countdown numeral: 118 x 134 scaled by 1.2.
constexpr int kCountdownW = 141, kCountdownH = 160;
// The timed item's clock.
constexpr int kClockX = 623, kClockY = 593, kClockW = 150, kClockH = 56;
constexpr int kDigitW = 28, kDigitH = 40, kColonW = 7, kColonH = 13;
// The received items.
constexpr int kItemsX = 871, kItemsY = 736;
constexpr int kStarX = -32, kStarY = -54, kStarSize = 100, kStarFrames = 19;
constexpr float kStarFrameTime = 0.04f;
// The quiz button.
constexpr int kQuizX = 620, kQuizY = 2, kQuizSize = 85, kQuizCell = 110;

// These sprites have no parent and no place of their own; the drawing code gives the position each
// time.
std::unique_ptr<cSprite> NewSprite(int nWidth, int nHeight, const char* szFile)
{
    return MakeOwnedSprite(nullptr, 0, 0, nWidth, nHeight, szFile);
}

std::unique_ptr<cButton> NewButton(cWindow* pRoot, int x, int y, int nSize, int nCellX, int nCellY, const char* szFile)
{
    auto pButton = std::make_unique<cButton>();
    pButton->Init(pRoot, x, y, nSize, nSize, szFile, false);
    pButton->SetTexToken(nCellX, nCellY);
    return pButton;
}

} // namespace

cBGSprite::~cBGSprite()
{
    if (IsCreated())
        Destroy();
}

// Opens the pop-up in the mode nValue. Building writes m_fValue in modes 1, 5, 6 and 7 and
// m_nItemID in mode 7, so a setter call meant to replace those must come after Create.
void cBGSprite::Create(int nValue)
{
    if (IsCreated())
        ResetWindow();
    if (!BeginCreate())
        return;
    m_nMode = nValue;
    BuildMode();
}

// Builds the root and just the controls the mode needs; the other control pointers stay null,
// which is why drawing and ResetDevice test them. A mode without a background picture passes a
// null file, and an unlisted value still gets an empty root.
void cBGSprite::BuildMode()
{
    switch (m_nMode) {
    case MODE_DROP_RATE:
        InitScript("Event\\DropRate.tga", kDropRateX, kDropRateY, kDropRateW, kDropRateH, false, ANCHOR_NONE,
                   ANCHOR_FAR_EDGE);
        break;
    case MODE_CAPSULE:
        BuildCapsule();
        break;
    case MODE_ATTENDANCE:
        BuildAttendance();
        break;
    case MODE_PC_ROOM:
        InitScript("Event\\PC_bigbanner.bmp", kPcRoomX, kPcRoomY, kPcRoomW, kPcRoomH, false, ANCHOR_CENTER,
                   ANCHOR_CENTER);
        m_pCloseButton =
            NewButton(GetRoot(), kPcRoomCloseX, kPcRoomCloseY, kCloseSize, 0, kCloseSize, "System\\Ch_Close.tga");
        break;
    case MODE_COUNTDOWN:
        InitScript(nullptr, 0, 0, 0, 0, false);
        // The countdown needs a single digit, so only slot 0 is filled. It is placed from the
        // screen size when drawn, so the root can have no size.
        m_apNumeral[0] = NewSprite(kCountdownW, kCountdownH, "EnchantTactics\\NO.tga");
        // Kept just under 3 because the drawn digit is the whole part: 2.999 starts at digit 2,
        // while 3.0 would show digit 3 for the first frame.
        m_fValue = 2.999f;
        break;
    case MODE_TIMED_ITEM:
        BuildTimedItem();
        break;
    case MODE_ITEMS:
        BuildItems();
        break;
    case MODE_QUIZ:
        InitScript(nullptr, kQuizX, kQuizY, kQuizSize, kQuizSize, false, ANCHOR_FAR_EDGE, ANCHOR_NONE);
        m_pTabletButton = NewButton(GetRoot(), 0, 0, kQuizSize, 0, kQuizCell, "Exam\\Tablet_N.tga");
        break;
    default:
        InitScript(nullptr, 0, 0, 0, 0, false);
        break;
    }
}

void cBGSprite::BuildCapsule()
{
    // Gives 1 to 3. The number names the file, so 2 loads Capsule_Win02.bmp, and Render uses it
    // less one to find where the capsule sits on that picture.
    m_nBackground = GetRandom() % 3 + 1;
    char szFile[32];
    std::snprintf(szFile, sizeof(szFile), "_Etc\\Capsule_Win%02d.bmp", m_nBackground);
    // Centred on the real screen, in pixels.
    InitScript(szFile, (g_nScreenWidth - kCapsuleWinW) / 2, (g_nScreenHeight - kCapsuleWinH) / 2, kCapsuleWinW,
               kCapsuleWinH, false);
    m_pCellImage = NewSprite(kCapsuleSize, kCapsuleSize, "_Etc\\Capsule.tga");
    // The timer alone ends this mode; m_fValue separately counts the elapsed time from zero.
    StartTimer(kCapsuleMilliseconds);
    m_fValue = 0.0f;
    m_fBackgroundAlpha = 0.0f;
    m_fCapsuleAlpha = 0.0f;
    // The root is cast only after its type says it is a sprite. Root and capsule both start fully
    // transparent, matching the two alpha members, so nothing shows at full strength before the
    // first update.
    if (GetRoot() != nullptr && GetRoot()->GetType() == CT_SPRITE)
        static_cast<cSprite*>(GetRoot())->SetAlpha(0.0f);
    m_pCellImage->SetAlpha(0.0f);
}

void cBGSprite::BuildAttendance()
{
    InitScript("Event\\Daily.tga", kAttendanceX, kAttendanceY, kAttendanceW, kAttendanceH, false, ANCHOR_FAR_EDGE,
               ANCHOR_FAR_EDGE);
    if (GetRoot() != nullptr && GetRoot()->GetType() == CT_SPRITE)
        static_cast<cSprite*>(GetRoot())->SetAlpha(kAttendanceAlpha);
    // Both buttons take the same place. Render draws one of them according to the attendance
    // state, so a change of state needs no rebuilding.
    m_pEnabledButton = NewButton(GetRoot(), kAttendanceButtonX, kAttendanceButtonY, kAttendanceButton, 0,
                                 kAttendanceCell, "Event\\AttendanceBtnEn.tga");
    m_pDisabledButton = NewButton(GetRoot(), kAttendanceButtonX, kAttendanceButtonY, kAttendanceButton, 0,
                                  kAttendanceCell, "Event\\AttendanceBtnDis.tga");
    RefreshAttendanceLines();
}

void cBGSprite::BuildTimedItem()
{
    InitScript(nullptr, kClockX, kClockY, kClockW, kClockH, false, ANCHOR_NONE, ANCHOR_FAR_EDGE);
    // Here m_pCellImage is the clock's back and a child of the root, so it draws at its own place,
    // unlike the capsule in mode 1.
    m_pCellImage = std::make_unique<cSprite>();
    m_pCellImage->Init(GetRoot(), 0, 0, kClockW, kClockH, "System\\Back.tga", false, 1.0f, 1.0f, 1.0f);
    // Slots 0 to 3 are the digits from left to right, tens of minutes first; slot 4 is the colon.
    // RenderTimedItem relies on this order.
    for (int i = 0; i < 4; ++i)
        m_apNumeral[i] = NewSprite(kDigitW, kDigitH, "System\\DigitalNo.tga");
    m_apNumeral[4] = NewSprite(kColonW, kColonH, "System\\Dot.tga");
    // The item's time left; the first update tells of a missing item.
    m_fValue = g_pDataMng != nullptr ? std::max(0.0f, g_pDataMng->GetInven().GetCountdownItemRemainTime()) : 0.0f;
}

void cBGSprite::BuildItems()
{
    // The root has no size and serves as an anchor point from which the star and the falling icons
    // are placed.
    InitScript(nullptr, kItemsX, kItemsY, 0, 0, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pStar = std::make_unique<cSpriteAni>();
    m_pStar->Init(cSpriteAni::PLAY_ONCE_HIDE, GetRoot(), kStarX, kStarY, kStarSize, kStarSize,
                  "MainBar\\star\\star_000", "tga", kStarFrames, false, 0, 0, cSpriteAni::SOURCE_FILES, 0);
    m_pStar->SetFrameTime(kStarFrameTime);
    // The height where a fall ends. An icon starts 100 pixels above the root and ends 4 above it:
    // with the root at y 700 it goes from 600 to 696.
    m_fValue = static_cast<float>(GetRootClient().y - 4);
    // In this mode the member is an index into m_kIcons, not an item id. It must be set before
    // StartNextIcon, which prepares the fall but does not choose the icon.
    m_nItemID = 0;
    StartNextIcon();
}

// Puts the current icon back at the top, fully opaque, and marks the star as due. The position is
// taken from the root afresh, so each fall starts from where the root is now.
void cBGSprite::StartNextIcon()
{
    const CsPoint kAt = GetRootClient();
    m_fIconX = static_cast<float>(kAt.x + 3);
    m_fIconY = static_cast<float>(kAt.y - 100);
    m_fIconAlpha = 1.0f;
    m_bMoved = true;
}

void cBGSprite::RefreshAttendanceLines()
{
    // Emptied first, so a refresh replaces the two lines instead of adding two more.
    m_kLines.Delete();
    // The first line says the check time; the second (renewed every frame) what is left of it.
    for (int i = 0; i < 2; ++i) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(kAttendanceTextSize, 0.0f, kGrey, 0.0f);
        kInfo.SetText(i == 0 ? TranslateKorToEng(L"금일 출석 체크 시간이") : L"");
        cString* pLine = new cString;
        pLine->AddText(&kInfo);
        // The list takes the raw pointer and this function does not delete it; the lines go
        // through m_kLines.Delete.
        m_kLines.AddTail(pLine);
    }
}

// Calling it again restarts the count from now. Start and length are kept rather than an end tick,
// so the elapsed time can be taken as an unsigned difference, which stays right when the 32-bit
// tick wraps.
void cBGSprite::StartTimer(uint32_t nMilliseconds)
{
    m_bTimer = true;
    m_nTimerStart = GetClientTick();
    m_nTimerLength = nMilliseconds;
}

cBGSprite* cBGSprite::Find(int nSubID)
{
    return cGameInterface::GetWindowSafe<cBGSprite>(nSubID);
}

bool cBGSprite::Close(bool)
{
    return cBaseWindow::Close(false);
}

// Releases the controls of whichever mode was built and clears what the openers set, so nothing
// carries over to the next opening. The mode, the background number, the alphas and the icon
// position keep their old values, because Create and the builders that use them write them again.
void cBGSprite::Destroy()
{
    DeleteScript();
    for (std::unique_ptr<cSprite>& pNumeral : m_apNumeral)
        pNumeral.reset();
    m_pCellImage.reset();
    m_pEnabledButton.reset();
    m_pDisabledButton.reset();
    m_pTabletButton.reset();
    m_pCloseButton.reset();
    m_pStar.reset();
    m_kLines.Delete();
    m_kIcons.clear();
    m_bTimer = false;
    m_bMoved = false;
    m_nItemID = 0;
    m_nState = QUIZ_NONE;
    m_fValue = 0.0f;
}

void cBGSprite::ResetDevice()
{
    ResetDeviceScript();
    for (const std::unique_ptr<cSprite>& pNumeral : m_apNumeral)
        if (pNumeral != nullptr)
            pNumeral->ResetDevice();
    // Each mode builds only some of these controls, so the null ones are passed over.
    for (cWindow* pControl :
         std::initializer_list<cWindow*>{m_pCellImage.get(), m_pEnabledButton.get(), m_pDisabledButton.get(),
                                         m_pTabletButton.get(), m_pCloseButton.get(), m_pStar.get()})
        if (pControl != nullptr)
            pControl->ResetDevice();
    m_kLines.ResetDevice();
}

std::wstring cBGSprite::AttendancePeriodText()
{
    // Without the event table there is no period to show and the text is empty.
    if (g_pEventTableMng == nullptr)
        return {};
    const CsEventTableMng::sDATE_TIME& kStart = g_pEventTableMng->GetAttendanceStart();
    const CsEventTableMng::sDATE_TIME& kEnd = g_pEventTableMng->GetAttendanceEnd();
    wchar_t szText[256];
    // Year and month are shifted for display and the day is used as stored: year 124, month 4, day
    // 7 reads 2024, 05, 07.
    std::swprintf(szText, std::size(szText),
                  TranslateKorToEng(L"출석체크 이벤트 \n%d년 %.2d월 %.2d일 ~ %d년 %.2d월 %.2d일"),
                  HudRecords::ShownYear(kStart), HudRecords::ShownMonth(kStart), kStart.nDay,
                  HudRecords::ShownYear(kEnd), HudRecords::ShownMonth(kEnd), kEnd.nDay);
    return szText;
}

std::wstring cBGSprite::AttendanceLine(bool bAvailable, int64_t nAttendanceTime, int64_t nServerTime)
{
    // Availability goes first: once attendance can be checked, the two times no longer matter.
    if (bAvailable)
        return TranslateKorToEng(L"되었습니다.");
    // Only a time already past ends here. At the exact second the difference is 0 and the seconds
    // format below shows '00'.
    if (nServerTime > nAttendanceTime)
        return TranslateKorToEng(L"'0초' 남았습니다.");
    const int nLeft = static_cast<int>(nAttendanceTime - nServerTime);
    wchar_t szText[128];
    // Under a minute only seconds are shown, so 59 gives '59'; 125 gives '02' and '05'. Minutes
    // are not turned into hours: 3700 seconds read 61 minutes 40.
    if (nLeft < 60)
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"'%.2d초' 남았습니다."), nLeft);
    else
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"'%.2d분 %.2d초' 남았습니다."), nLeft / 60,
                      nLeft % 60);
    return szText;
}

// Column and row come from separate arguments because the two sheets number their cells
// differently: the countdown passes digit + 1 as the cell but the digit itself for the row, the
// clock passes the digit for both.
cBGSprite::sUV cBGSprite::NumeralUV(int nCell, int nRowOf)
{
    float l = static_cast<float>(nCell) / 5.0f;
    float r = static_cast<float>(nCell + 1) / 5.0f;
    // Cells 5 to 9 lie in the second row, so their columns are moved back by one sheet width.
    // Clock digit 7 starts as 1.4 to 1.6 and becomes 0.4 to 0.6, with the lower half as its row.
    // One step back is taken, which covers cells 0 to 9.
    if (l >= 1.0f) {
        l -= 1.0f;
        r -= 1.0f;
    }
    const bool bFirstRow = nRowOf <= 4;
    return {l, bFirstRow ? 0.0f : 0.5f, r, bFirstRow ? 0.5f : 1.0f};
}
