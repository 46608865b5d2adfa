/*
 * Shows the player's own loot notices: Create adds the player's line and Notify queues each notice
 * through the base class.
 */
#include "client/windows/social/cMyItemLoot.h"

#include "client/windows/social/CPartyContents.h"

cMyItemLoot::cMyItemLoot() : cBaseLoot({CPartyContents::NOTIFY_MY_LOOT})
{
    SetWindowName(kWindowName);
}

void cMyItemLoot::Create(int nValue)
{
    cBaseLoot::Create(nValue);
    BuildWindow(428, 520, 202, 80, ANCHOR_CENTER, ANCHOR_FAR_EDGE, 80);
    party::sPARTY_MEMBER kOwn;
    // Without a model or an own member record the window opens with no line.
    if (const CPartyContents* pModel = m_kContents.Get(); pModel != nullptr && pModel->MakeOwnMemberRecord(kOwn))
        AddLine(kOwn.nSlot, kOwn.kTamer.strName);
}

void cMyItemLoot::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID == CPartyContents::NOTIFY_MY_LOOT)
        QueueNotice(kStream);
}
