// The stage model's operations for its pop-ups: opening and closing them and the requests their buttons
// send (4126 start or next stage, 4127 give up or leave). Nothing is sent without a game client.
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/ui/cGameInterface.h"

namespace {

void ShowWindow(int nType, bool bShow)
{
    if (bShow)
        cGameInterface::OpenWindowSafe(nType);
    else
        cGameInterface::CloseWindowSafe(nType);
}

} // namespace

// Closing clears the talked NPC, so a caller that needs its id must use it before closing, as
// SendStart does.
void CInfiniteWarContents::ShowStartWindow(bool bShow)
{
    ShowWindow(WT_INFINITE_WAR_START, bShow);
    if (!bShow)
        ForgetTalkedNpc();
}

void CInfiniteWarContents::ShowGiveupWindow(bool bShow)
{
    ShowWindow(WT_INFINITE_WAR_GIVEUP, bShow);
}

void CInfiniteWarContents::ShowNextStageWindow(bool bShow)
{
    ShowWindow(WT_INFINITE_WAR_NEXT_STAGE, bShow);
}

void CInfiniteWarContents::ShowAllClearWindow(bool bShow)
{
    ShowWindow(WT_INFINITE_WAR_ALL_CLEAR, bShow);
}

void CInfiniteWarContents::SendStart()
{
    if (net::g_pGame == nullptr || m_nTalkedNpcID == 0)
        return;
    // A war NPC id of 0 means no war is bound to an NPC yet. With war 0 or war 5 and talked NPC 5
    // the request goes out; with war 5 and talked NPC 7 only the message appears and the start
    // window stays open.
    if (m_nWarNpcID != 0 && m_nWarNpcID != m_nTalkedNpcID) {
        PrintMessageByCode(MSG_OTHER_WAR);
        return;
    }
    net::g_pGame->SendInfiniteWar_4126(m_nTalkedNpcID);
    ShowStartWindow(false);
}

void CInfiniteWarContents::SendNextStage()
{
    if (net::g_pGame == nullptr || m_nWarNpcID == 0)
        return;
    // The request names the war's NPC, so it works when the player is not talking to anyone.
    net::g_pGame->SendInfiniteWar_4126(m_nWarNpcID);
    // The start answer closes this window (170).
    ShowStartWindow(false);
}

void CInfiniteWarContents::GiveupFromStartWindow()
{
    if (m_nTalkedNpcID != 0) {
        if (m_nWarNpcID != 0 && m_nWarNpcID != m_nTalkedNpcID)
            PrintMessageByCode(MSG_OTHER_WAR);
        else
            ShowGiveupWindow(true);
    }
    // This comes after the checks because it clears the talked NPC. A give-up confirmed later
    // through SendGiveup then falls back to the war's NPC in ActiveNpcID, unless another NPC has
    // been talked to since.
    ShowStartWindow(false);
}

void CInfiniteWarContents::SendGiveup()
{
    if (net::g_pGame == nullptr)
        return;
    net::g_pGame->SendInfiniteWar_4127(ActiveNpcID());
    ShowGiveupWindow(false);
}

void CInfiniteWarContents::SendLeave()
{
    // While a stage's monster is still unknown, nothing is sent and the all-clear window stays
    // open.
    if (!IsAllStagesRevealed() || net::g_pGame == nullptr)
        return;
    net::g_pGame->SendInfiniteWar_4127(ActiveNpcID());
    ShowAllClearWindow(false);
}
