/*
 * Queues short notices in a growing ring and moves the front one up from below the screen and down
 * again. AddAlarm builds a line of icon and text and pushes a record; Render starts the front
 * record, moves it and pops it once it has sunk. A line belongs to its record until the start and
 * to m_kText afterwards. Init must run before AddAlarm, which takes its icons from there.
 */
#include "client/windows/system/cAlime.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"

#include <algorithm>

cAlime* g_pAlime = nullptr;

namespace {

constexpr int kTextGap = 10;    // between the icon and the text, and the text's inset in the box
constexpr int kLineGap = 7;
constexpr int kTextSize = 11;
constexpr float kTextGrey = 0.98f;

} // namespace

cAlime::~cAlime()
{
    Delete();
}

void cAlime::Init()
{
    // A repeated Init therefore drops the queued alarms as well.
    Delete();
    m_pFrame = std::make_unique<cPopUp>();
    m_pFrame->Init(nullptr, 0, 0, 10, 10, 16, 16, "Control_G\\Popup\\N2Dlg", "tga", false);
    m_pMailIcon = std::make_unique<cSprite>();
    m_pMailIcon->Init(nullptr, 0, 0, 32, 19, "Mail\\Letter_One.tga", true, 1.0f, 1.0f, 1.0f);
    m_pPcRoomIcon = std::make_unique<cSprite>();
    m_pPcRoomIcon->Init(nullptr, 0, 0, 22, 22, "Event\\PC_Bang.tga", true, 1.0f, 1.0f, 1.0f);
}

void cAlime::Delete()
{
    m_pFrame.reset();
    m_pMailIcon.reset();
    m_pPcRoomIcon.reset();
    m_kText.Delete();
    // Popping frees the lines of alarms that never started. It has to happen before the ring is
    // cleared, because PopFront indexes the ring.
    while (m_nCount > 0)
        PopFront();
    m_kRing.clear();
    m_nHead = 0;
}

const cAlime::sALIME* cAlime::GetAt(int n) const
{
    if (n < 0 || n >= m_nCount)
        return nullptr;
    // n counts from the front and wraps: with head 3 in a ring of 4, n = 2 is record 1.
    return &m_kRing[static_cast<size_t>((m_nHead + n) % static_cast<int>(m_kRing.size()))];
}

void cAlime::Push(const sALIME& kAlarm)
{
    // An empty ring also counts as full (0 == 0), so the first Push makes 4 records before the
    // modulo below divides by the size. Later growth gives 8, then 16.
    if (m_nCount == static_cast<int>(m_kRing.size())) {
        // Full: the waiting alarms move to the front of a ring twice as large.
        std::vector<sALIME> kLarger(std::max<size_t>(4, m_kRing.size() * 2));
        // GetAt still reads the old ring and head here, so the swap and the head reset must come
        // after the loop. Only the line pointers are copied; dropping the old records frees no
        // line.
        for (int i = 0; i < m_nCount; ++i)
            kLarger[static_cast<size_t>(i)] = *GetAt(i);
        m_kRing.swap(kLarger);
        m_nHead = 0;
    }
    m_kRing[static_cast<size_t>((m_nHead + m_nCount) % static_cast<int>(m_kRing.size()))] = kAlarm;
    ++m_nCount;
}

// Needs at least one queued alarm. The callers test m_nCount first, since an empty ring would make
// the modulo divide by zero.
void cAlime::PopFront()
{
    sALIME& kFront = m_kRing[static_cast<size_t>(m_nHead)];
    delete kFront.pLine;  // null once started: the text list has it
    kFront.pLine = nullptr;
    m_nHead = (m_nHead + 1) % static_cast<int>(m_kRing.size());
    --m_nCount;
}

void cAlime::RemoveOldest()
{
    if (m_nCount == 0)
        return;
    // If the front alarm was already showing, its line stays in m_kText until the next alarm
    // starts or Delete runs.
    PopFront();
    if (m_nCount == 0)
        m_nHead = 0;
}

void cAlime::AddAlarm(int nWidth, int nKind)
{
    cSprite* pIcon = nullptr;
    const wchar_t* pText = nullptr;
    switch (nKind) {
    case ALARM_MAIL:
        pIcon = m_pMailIcon.get();
        pText = TranslateKorToEng(L"메일이 도착하였습니다.");
        break;
    case ALARM_PC_ROOM:
        pIcon = m_pPcRoomIcon.get();
        pText = L"프리미엄 PC방에 접속중입니다.";  // shown as stored
        break;
    case ALARM_EVENT_ITEM:
        pIcon = m_pMailIcon.get();
        pText = TranslateKorToEng(L"이벤트 아이템이 지급되었습니다.");
        break;
    // Returns before the line is allocated, so an unknown kind leaves nothing to free.
    default:
        return;
    }
    cString* pLine = new cString;
    pLine->AddSprite(pIcon, 0, 0);
    pLine->TailAddSizeX(kTextGap);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextSize, kTextGrey, kTextGrey, kTextGrey);
    kInfo.SetText(pText);
    pLine->AddText(&kInfo);

    sALIME kAlarm;
    kAlarm.nWidth = nWidth > kMinWidth ? nWidth : kMinWidth;
    kAlarm.nHeight = kHeight;
    // Flush with the right edge and one box height below the bottom: on a 1024 by 768 screen,
    // width 200 gives x 824 and y 806.
    kAlarm.x = static_cast<float>(g_nScreenWidth - kAlarm.nWidth);
    kAlarm.y = static_cast<float>(g_nScreenHeight + kHeight);
    kAlarm.pLine = pLine;
    Push(kAlarm);
}

void cAlime::Render()
{
    if (m_nCount == 0)
        return;
    sALIME& kFront = m_kRing[static_cast<size_t>(m_nHead)];
    if (kFront.bStarted == 0) {
        m_kText.Delete();  // the previous alarm's line
        m_kText.AddTail(kFront.pLine);
        // Without this, PopFront would delete a line the text list now holds.
        kFront.pLine = nullptr;
        if (m_pFrame != nullptr) {
            const CsPoint kAt = m_pFrame->GetLocalPos();
            m_pFrame->ReSize(kAt.x, kAt.y, kFront.nWidth, kFront.nHeight);
        }
        kFront.bStarted = 1;
    }
    const float fStep = kSpeed * g_fDeltaTime;
    const float fScreenHeight = static_cast<float>(g_nScreenHeight);
    if (kFront.bSinking == 0) {
        kFront.y -= fStep;
        // On a screen 768 high the turn comes once y is below 648, about 158 pixels above the
        // start at 806, or nearly 9 seconds.
        if (kFront.y < fScreenHeight - static_cast<float>(kTurnHeight))
            kFront.bSinking = 1;
    } else {
        kFront.y += fStep;
    }
    // The record is drawn this frame even when it leaves the queue now.
    const sALIME kShown = kFront;
    // The sinking test is needed because y also starts beyond the bottom edge; without it a new
    // alarm would be removed in its first frame.
    if (kFront.bSinking != 0 && kFront.y > fScreenHeight)
        PopFront();

    int x = static_cast<int>(kShown.x);
    const int y = static_cast<int>(kShown.y);
    // x was fixed when the alarm was queued. If the screen has become narrower since, the box
    // moves left by its own width.
    if (x + kShown.nWidth > g_nScreenWidth)
        x -= kShown.nWidth;
    m_nDrawnX = x;
    m_nDrawnY = y;
    if (m_pFrame != nullptr)
        m_pFrame->RenderAt(x, y);
    m_kText.Render(x + kTextGap, y + kTextGap, kLineGap, 0);
}

void cAlime::ResetDevice()
{
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
    m_kText.ResetDevice();
    if (m_pMailIcon != nullptr)
        m_pMailIcon->ResetDevice();
    if (m_pPcRoomIcon != nullptr)
        m_pPcRoomIcon->ResetDevice();
}
