// The event sprite pop-ups per frame and under the mouse.
#include "client/windows/hud/cBGSprite.h"

#include "client/network/GameRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/sSUNEUNG_EVENT_INFO.h"
#include "client/table/CsEventTableMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/IWorldHost.h"

#include <algorithm>

namespace {

// Button result that counts as a click; the mouse handlers below ignore the other results.
constexpr int kClicked = 4;
constexpr int kTooltipSize = 9;
constexpr int kMsgQuizRunning = 30595;
constexpr int kTimedItemGoneEvent = 61; // payload: the float value
constexpr int32_t kCapsuleSettled = 13; // the pending request mode 1's finish settles
constexpr int64_t kQuizOpenSeconds = 15;
constexpr int kQuizPhaseClosed = 2;
constexpr int kQuizPhaseResult = 3;
constexpr int kIconFall = 2;            // pixels per frame

cSprite* RootSprite(cWindow* pRoot)
{
    // The type tag is checked before the cast because a window's root may be of another type; a
    // null root gives null as well.
    return pRoot != nullptr && pRoot->GetType() == CT_SPRITE ? static_cast<cSprite*>(pRoot) : nullptr;
}

// The player's tamer when it is the tamer user, else null.
CTamer* PlayerTamer()
{
    if (g_pCharMng == nullptr)
        return nullptr;
    CsC_AvObject* pTamer = g_pCharMng->GetMyTamer();
    // The class id is tested first, since the downcast is valid only for the tamer user's class.
    return pTamer != nullptr && pTamer->GetClassID() == CHAR_CLASS_TAMER_USER ? static_cast<CTamer*>(pTamer)
                                                                              : nullptr;
}

} // namespace

// Runs the current mode's step first, then the closing timer that the modes share. A null
// pfElapsed counts as zero seconds, so the time-based fades stand still for that call.
void cBGSprite::Update(float* pfElapsed)
{
    const float fElapsed = pfElapsed != nullptr ? *pfElapsed : 0.0f;
    switch (m_nMode) {
    case MODE_CAPSULE:
        UpdateCapsule(fElapsed);
        break;
    case MODE_ATTENDANCE:
        UpdateAttendance();
        break;
    case MODE_TIMED_ITEM:
        UpdateTimedItem();
        break;
    case MODE_ITEMS:
        UpdateItems(fElapsed);
        // UpdateItems may have closed the window itself. Going on to the timer could then run
        // Finish and Close a second time.
        if (!IsCreated())
            return;
        break;
    case MODE_QUIZ:
        UpdateQuiz();
        break;
    default:
        break;
    }
    // Ticks are milliseconds. The start is moved to now before closing, so the elapsed time drops
    // back to zero and the same expiry does not fire again on the next frame.
    if (m_bTimer && GetClientTick() - m_nTimerStart >= m_nTimerLength) {
        m_nTimerStart = GetClientTick();
        Finish();
        Close(false);
    }
}

void cBGSprite::UpdateCapsule(float fElapsed)
{
    m_fValue += fElapsed;
    // m_fValue is the age in seconds here. The background is opaque after 0.5 s, while the capsule
    // stays invisible until 1 s and is full at 1.5 s; at 1.2 s the capsule's alpha is 2.4 - 2 =
    // 0.4.
    m_fBackgroundAlpha = std::min(1.0f, 2.0f * m_fValue);
    m_fCapsuleAlpha = std::clamp(2.0f * m_fValue - 2.0f, 0.0f, 1.0f);
    if (cSprite* pRoot = RootSprite(GetRoot()))
        pRoot->SetAlpha(m_fBackgroundAlpha);
    if (m_pCellImage != nullptr)
        m_pCellImage->SetAlpha(m_fCapsuleAlpha);
}

void cBGSprite::UpdateAttendance()
{
    const bool bAvailable = g_pDataMng != nullptr && g_pDataMng->IsAttendanceAvailable();
    const int64_t nTime = g_pDataMng != nullptr ? g_pDataMng->GetAttendanceTime() : 0;
    const std::wstring strLine = AttendanceLine(bAvailable, nTime, net::GetGameServerTime());
    // The status is the second of exactly two lines. It is composed every frame but set only when
    // the wording differs, which spares the text element needless rebuilding.
    if (m_kLines.GetSize() == 2) {
        cString* pLine = m_kLines.GetString(1);
        cString::sTEXT* pText = pLine != nullptr ? static_cast<cString::sTEXT*>(pLine->FindElementByType(cString::TEXT))
                                                 : nullptr;
        if (pText != nullptr && pText->m_kText.GetInfo().GetText() != strLine)
            pText->SetText(strLine.c_str());
    }
    const bool bRaised = cGameInterface::IsShowWindowSafe(WT_DAILY_EVENT);
    // m_bMoved holds the last placement, so the move and the device reset run only when the daily
    // event window appears or goes away.
    if (bRaised != m_bMoved) {
        m_bMoved = bRaised;
        SetPosition(kAttendanceX, bRaised ? kAttendanceRaisedY : kAttendanceY);
        ResetDevice();
    }
}

void cBGSprite::UpdateTimedItem()
{
    m_fValue = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCountdownItemRemainTime() : -1.0f;
    // Exactly -1 means no countdown item, and a null data manager is treated the same way. The
    // event gets a copy taken before the clamp below, so its payload is -1 while m_fValue ends at
    // 0.
    if (m_fValue == -1.0f) {
        float fValue = m_fValue;
        FireGameEvent(kTimedItemGoneEvent, &fValue);
    }
    if (m_fValue < 0.0f)
        m_fValue = 0.0f;
}

// Drops the item icons one after another. In this mode m_nItemID is an index into m_kIcons,
// m_fValue is the height where a fall ends, and m_bMoved means the star and sound are still due
// for the current icon.
void cBGSprite::UpdateItems(float fElapsed)
{
    if (m_pStar != nullptr) {
        float fStep = fElapsed;
        m_pStar->Update(&fStep);
    }
    // Taken before the index can advance, so it guards both the m_kIcons access and the start of
    // the next icon in this frame.
    const bool bRemain = m_nItemID < m_kIcons.size();
    m_fIconY += kIconFall;
    // With m_fValue at 200, the icon starts fading past 160, the star and sound come past 170, and
    // the next icon starts past 200. The fall goes by frames, the fade by seconds.
    if (m_fIconY > m_fValue - 40.0f)
        m_fIconAlpha -= fElapsed;
    if (m_fIconY > m_fValue - 30.0f && m_bMoved) {
        if (m_pStar != nullptr)
            m_pStar->Play(true);
        m_bMoved = false;
        if (CTamer* pTamer = PlayerTamer(); pTamer != nullptr && bRemain)
            pTamer->PlayGetItemSound(static_cast<int32_t>(m_kIcons[m_nItemID]));
    }
    if (m_fIconY > m_fValue && bRemain) {
        // StartNextIcon runs before the increment and so still sees the old index.
        StartNextIcon();
        ++m_nItemID;
    }
    // After the last icon the window stays until the star animation has ended; without a star it
    // closes at once.
    if (m_nItemID >= m_kIcons.size() && (m_pStar == nullptr || !m_pStar->IsPlaying())) {
        Finish();
        Close(false);
    }
}

// Opens the quiz window by itself once, shortly before the start. It acts only for a player who
// has joined and while the state is QUIZ_ANNOUNCED.
void cBGSprite::UpdateQuiz()
{
    if (cGameInterface::IsShowWindowSafe(WT_SUNEUNG_EVENT) || g_SuneungEventInfo.bJoined == 0 ||
        m_nState != QUIZ_ANNOUNCED || g_pEventTableMng == nullptr)
        return;
    const CsEventTableMng::sEXAM_TIME* pTime = g_pEventTableMng->GetExamTime(g_SuneungEventInfo.nQuizSet);
    if (pTime == nullptr)
        return;
    const int64_t nStart = HudRecords::QuizStartSeconds(*pTime);
    if (nStart < 0)
        return;
    // The quiz event's own clock: the announced server time plus the ticks since the announcement.
    const int64_t nNow = static_cast<int64_t>(g_SuneungEventInfo.nAnnounceServerTime) +
                         (GetClientTick() - g_SuneungEventInfo.nAnnounceTick) / 1000;
    // With the start at 1000, a clock of 985 still waits and 986 opens. A start already past gives
    // a negative difference and opens too.
    if (nStart - nNow >= kQuizOpenSeconds)
        return;
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_SUNEUNG_EVENT);
    // Leaving QUIZ_ANNOUNCED keeps the window from opening again after the player closes it.
    m_nState = QUIZ_OPENED;
}

// Only the capsule mode has closing work. The pending request is settled and the tamer's controls
// are unlocked before the interface is checked, so both happen even when no talk window can be
// opened.
void cBGSprite::Finish()
{
    if (m_nMode != MODE_CAPSULE)
        return;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().RecvServer(kCapsuleSettled, 0);
    if (g_pCharMng != nullptr && g_pCharMng->GetMyTamer() != nullptr)
        g_pCharMng->GetMyTamer()->SetAllControlLocks(0);
    if (g_pGameIF == nullptr)
        return;
    g_pGameIF->OpenWindow(WT_TALK);
    // The talk window turns to the NPC manager's target when it shows another NPC.
    CsC_AvObject* pTarget = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetTarget() : nullptr;
    uint32_t nTalkNpc = 0;
    // The class check comes before the cast to CNpc below. The window is turned only when the talk
    // NPC is known and differs from the target.
    if (pTarget == nullptr || pTarget->GetClassID() != CHAR_CLASS_NPC || !GetWorldHost().GetTalkNpc(nTalkNpc))
        return;
    if (nTalkNpc != static_cast<CNpc*>(pTarget)->GetNpcID())
        GetWorldHost().OpenNpcWindow(pTarget);
}

int cBGSprite::Update_ForMouse()
{
    if (!IsShowWindow())
        return 0;
    // The base result is what the caller gets; clicks handled by the mode's own buttons do not
    // change it.
    const int nResult = cBaseWindow::Update_ForMouse();
    switch (m_nMode) {
    case MODE_ATTENDANCE:
        MouseAttendance(nResult);
        break;
    case MODE_PC_ROOM:
        if (m_pCloseButton != nullptr && m_pCloseButton->Update_ForMouse() == kClicked)
            Close(false);
        break;
    case MODE_QUIZ:
        MouseQuiz();
        break;
    default:
        break;
    }
    return nResult;
}

int cBGSprite::MouseAttendance(int nResult)
{
    if (nResult != 0 && g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr && g_pCursor != nullptr) {
        const CsPoint kAt = g_pCursor->GetPos();
        g_pTooltipMng->GetTooltip()->SetTextTooltip(kAt.x, kAt.y, 0, 0, AttendancePeriodText().c_str(), kTooltipSize);
    }
    const bool bAvailable = g_pDataMng != nullptr && g_pDataMng->IsAttendanceAvailable();
    // While attendance is unavailable only the disabled button gets the mouse, and the early
    // return keeps the request from being sent.
    if (!bAvailable) {
        if (m_pDisabledButton != nullptr)
            m_pDisabledButton->Update_ForMouse();
        return nResult;
    }
    // Offline nothing is sent: the server decides the check.
    if (m_pEnabledButton != nullptr && m_pEnabledButton->Update_ForMouse() == kClicked && net::g_pGame != nullptr)
        net::g_pGame->SendAttendance_3107();
    return nResult;
}

void cBGSprite::MouseQuiz()
{
    // The button is updated first so that it follows the mouse every frame; the open NPC window is
    // asked about only after a click.
    if (m_pTabletButton == nullptr || m_pTabletButton->Update_ForMouse() != kClicked || g_pGameIF == nullptr ||
        g_pGameIF->IsOpenNpcWindow(true))
        return;
    if (g_SuneungEventInfo.nPhase == kQuizPhaseClosed || g_SuneungEventInfo.nPhase == kQuizPhaseResult) {
        PrintMessageByCode(kMsgQuizRunning);
        return;
    }
    if (!g_pGameIF->IsShowWindow(WT_SUNEUNG_EVENT))
        g_pGameIF->OpenWindow(WT_SUNEUNG_EVENT);
}
