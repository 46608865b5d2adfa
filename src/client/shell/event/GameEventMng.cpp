/*
 * Maps each event id to an ordered list of owned handlers and calls them synchronously. Handlers
 * may change the lists during a fire, so FireEvent walks a copy of raw pointers, while removals
 * park the handler objects in a retired list that keeps those pointers valid until the outermost
 * fire returns.
 */
#include "client/shell/event/GameEventMng.h"

#include <algorithm>
#include <iterator>

GameEventMng::GameEventMng() = default;

GameEventMng::~GameEventMng() = default;

void GameEventMng::Append(int nEventID, std::unique_ptr<EventHandlerBase> pHandler)
{
    m_kHandlers[nEventID].push_back(std::move(pHandler));
}

void GameEventMng::RemoveFromList(HandlerList& kList, const void* pOwner)
{
    // The stable partition preserves the firing order of the remaining handlers and leaves the
    // removed ones intact at the tail, ready to be moved out.
    const auto itFirst = std::stable_partition(
        kList.begin(), kList.end(), [pOwner](const auto& pHandler) { return pHandler->GetOwner() != pOwner; });
    // A handler may be removing itself, so destroying it here would delete the object whose Invoke
    // is still running.
    if (m_nFireDepth > 0)
        std::move(itFirst, kList.end(), std::back_inserter(m_kRetired));
    kList.erase(itFirst, kList.end());
}

void GameEventMng::DeleteEventHandler(int nEventID, const void* pOwner)
{
    const auto it = m_kHandlers.find(nEventID);
    if (it == m_kHandlers.end())
        return;
    RemoveFromList(it->second, pOwner);
    if (it->second.empty())
        m_kHandlers.erase(it);
}

void GameEventMng::RemoveOwnerEvents(const void* pOwner)
{
    for (auto it = m_kHandlers.begin(); it != m_kHandlers.end();) {
        RemoveFromList(it->second, pOwner);
        it = it->second.empty() ? m_kHandlers.erase(it) : std::next(it);
    }
}

bool GameEventMng::IsRetired(const EventHandlerBase* pHandler) const
{
    // Retired handlers stay allocated during the fire, so a newly added one cannot share their
    // address.
    return std::any_of(m_kRetired.begin(), m_kRetired.end(),
                       [pHandler](const auto& pRetired) { return pRetired.get() == pHandler; });
}

void GameEventMng::FireEvent(int nEventID, void* pPayload)
{
    const auto it = m_kHandlers.find(nEventID);
    if (it == m_kHandlers.end())
        return;

    // Iterating the list itself would break when a handler's AddEvent reallocates it or a removal
    // erases the map entry.
    std::vector<EventHandlerBase*> kSnapshot;
    kSnapshot.reserve(it->second.size());
    for (const std::unique_ptr<EventHandlerBase>& pHandler : it->second)
        kSnapshot.push_back(pHandler.get());

    ++m_nFireDepth;
    for (EventHandlerBase* pHandler : kSnapshot) {
        if (!IsRetired(pHandler))
            pHandler->Invoke(pPayload);
    }
    // A nested fire drops the depth from 2 to 1 and frees nothing, since the outer snapshot may
    // still point at retired handlers.
    if (--m_nFireDepth == 0)
        m_kRetired.clear();
}

size_t GameEventMng::GetHandlerCount(int nEventID) const
{
    const auto it = m_kHandlers.find(nEventID);
    return it != m_kHandlers.end() ? it->second.size() : 0;
}

void FireGameEvent(int nEventID, void* pPayload)
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(nEventID, pPayload);
}
