/*
 * Keeps one loot line for each party member. Create fills the window from the members the model
 * already holds, then Notify follows the changes: lines come and go by slot, and loot notices are
 * queued through the base class.
 */
#include "client/windows/social/cPartyItemLoot.h"

#include "client/windows/social/CPartyContents.h"
#include "client/windows/social/PartyWindowNotes.h"

cPartyItemLoot::cPartyItemLoot()
    : cBaseLoot({CPartyContents::NOTIFY_JOINED, CPartyContents::NOTIFY_MEMBER_LOOT, CPartyContents::NOTIFY_EXPELLED,
                 CPartyContents::NOTIFY_LEFT})
{
    SetWindowName(kWindowName);
}

void cPartyItemLoot::Create(int nValue)
{
    cBaseLoot::Create(nValue);
    // The left edge, 210, is the party window's 8 plus its width of 202; the 252 passed last
    // equals the height of that window's list.
    BuildWindow(210, 207, 202, 260, ANCHOR_NONE, ANCHOR_NONE, 252);
    if (const CPartyContents* pModel = m_kContents.Get()) {
        for (const auto& pMember : pModel->GetPartyInfo().kMembers)
            AddLine(pMember->nSlot, pMember->kTamer.strName);
    }
}

void cPartyItemLoot::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    const CPartyContents* pModel = m_kContents.Get();
    if (pModel == nullptr)
        return;
    switch (nNotifyID) {
    case CPartyContents::NOTIFY_JOINED:
        if (const party::sPARTY_MEMBER* pMember = pModel->FindMemberBySlot(party_windows::ReadByte(kStream)))
            AddLine(pMember->nSlot, pMember->kTamer.strName);
        break;
    case CPartyContents::NOTIFY_EXPELLED:
    case CPartyContents::NOTIFY_LEFT:
        RemoveMember(party_windows::ReadByte(kStream));
        break;
    case CPartyContents::NOTIFY_MEMBER_LOOT:
        QueueNotice(kStream);
        break;
    default:
        break;
    }
}
