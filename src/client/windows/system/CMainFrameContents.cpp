/*
 * Turns game events into changes of the player tamer's stat block and into notifications for the
 * observers of this content. The two value handlers first check payload and tamer, then store the
 * pair, and only then tell the observers through a stream. A new maximum also decides whether the
 * gauge window is open and refreshes the partner. The charge and use handlers share one printing
 * routine and touch no state.
 */
#include "client/windows/system/CMainFrameContents.h"

#include "client/windows/system/QuickEvolWindows.h"

#include "client/network/MainFramePayloads.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/cGameInterface.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

CMainFrameContents::CMainFrameContents()
{
    // Without the event manager nothing is registered and no later attempt is made, so the manager
    // must exist before this object is built.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(net::GE_MAIN_FRAME_16032, this, &CMainFrameContents::OnValues);
    g_pGameEventMng->AddEvent(net::GE_MAIN_FRAME_16033, this, &CMainFrameContents::OnMaximum);
    g_pGameEventMng->AddEvent(net::GE_MAIN_FRAME_16030, this, &CMainFrameContents::OnChargeResult);
    g_pGameEventMng->AddEvent(net::GE_MAIN_FRAME_16031, this, &CMainFrameContents::OnUseResult);
    g_pGameEventMng->AddEvent(GE_EXTRA_QUICKSLOT_CHANGED, this, &CMainFrameContents::OnExtraBar);
}

CMainFrameContents::~CMainFrameContents()
{
    // The handlers were registered with this object's address, so they must be gone before it is.
    // The manager may already have been deleted at shutdown, hence the check.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

CTamerUser* CMainFrameContents::PlayerTamer()
{
    CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    // Checking the stat block here lets the callers use GetUserStat() without a test of their own.
    return pTamer != nullptr && pTamer->GetUserStat() != nullptr ? pTamer : nullptr;
}

void CMainFrameContents::OnValues(void* pPayload)
{
    CTamerUser* pTamer = PlayerTamer();
    if (pPayload == nullptr || pTamer == nullptr)
        return;
    const auto& kPair = *static_cast<const net::sMAIN_FRAME_PAIR*>(pPayload);
    pTamer->GetUserStat()->SetXValues(kPair.nFirst, kPair.nSecond);
    ContentsStream kStream;
    // The stream order is the reverse of the payload: a pair of (500, 3) is written as the short 3
    // and then the int 500. Observers must read it in that order.
    kStream.WriteShort(kPair.nSecond);
    kStream.WriteInt(static_cast<int32_t>(kPair.nFirst));
    Notify(NOTIFY_VALUES, kStream, &IUIContentObserver<CMainFrameContents>::Notify);
}

void CMainFrameContents::OnMaximum(void* pPayload)
{
    CTamerUser* pTamer = PlayerTamer();
    if (pPayload == nullptr || pTamer == nullptr)
        return;
    const auto& kPair = *static_cast<const net::sMAIN_FRAME_PAIR*>(pPayload);
    pTamer->GetUserStat()->SetMaxXValues(kPair.nFirst, kPair.nSecond);
    // A first value of 0 closes the gauge window and ends without NOTIFY_MAX. The zero is already
    // in the stat block by then, and the partner is still refreshed.
    if (kPair.nFirst == 0) {
        if (g_pGameIF != nullptr)
            g_pGameIF->CloseWindow(WT_XAI_GAUGE);
        RefreshPartner();
        return;
    }
    if (g_pGameIF != nullptr)
        g_pGameIF->OpenWindow(WT_XAI_GAUGE, 0, 0, true);
    RefreshPartner();
    ContentsStream kStream;
    kStream.WriteShort(kPair.nSecond);
    kStream.WriteInt(static_cast<int32_t>(kPair.nFirst));
    Notify(NOTIFY_MAX, kStream, &IUIContentObserver<CMainFrameContents>::Notify);
}

void CMainFrameContents::RefreshPartner()
{
    CPelkoUser* pPartner = g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
    if (pPartner == nullptr)
        return;
    // OnMaximum calls this after storing the new maximum, so a recomputation that reads the stat
    // block sees the new value. The quick evolution bar gets the partner only after its states are
    // renewed.
    pPartner->RecomputeSlotStates();
    QuickEvolWindows::SetPartner(pPartner);
}

void CMainFrameContents::PrintResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kResult = *static_cast<const net::sMAIN_FRAME_VALUE*>(pPayload);
    if (kResult.nValue != 0)
        PrintMessageByCode(static_cast<int>(kResult.nValue));
}

void CMainFrameContents::OnChargeResult(void* pPayload)
{
    PrintResult(pPayload);
}

void CMainFrameContents::OnUseResult(void* pPayload)
{
    PrintResult(pPayload);
}

void CMainFrameContents::OnExtraBar(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    ContentsStream kStream;
    // Any non-zero byte is passed on as 1, so observers only ever see 0 or 1.
    kStream.WriteByte(*static_cast<const uint8_t*>(pPayload) != 0 ? 1 : 0);
    Notify(NOTIFY_EXTRA_BAR, kStream, &IUIContentObserver<CMainFrameContents>::Notify);
}
