/*
 * Holds the party adapter through which the maps read the party, and withdraws the object from the
 * event manager and router on destruction.
 */
#include "client/windows/quest/map/CMapContents.h"

#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"

CMapContents::CMapContents() = default;

CMapContents::~CMapContents()
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    if (g_pContentsRouter != nullptr)
        g_pContentsRouter->RemoveObserver(this);
}

bool CMapContents::ConnectContents(ContentsSystem* pRegistry)
{
    // Each call replaces the adapter and deletes the previous one, so a party record obtained
    // earlier should not be kept across it.
    m_pParty = std::make_unique<AdaptPartySystem>();
    if (pRegistry != nullptr)
        m_pParty->SetContents(pRegistry->GetContents(CONTENTS_PARTY));
    return true;
}

const party::sPARTY_INFO* CMapContents::GetPartyInfo() const
{
    if (m_pParty == nullptr || m_pParty->GetContents() == nullptr)
        return nullptr;
    return &m_pParty->GetPartyInfo();
}
