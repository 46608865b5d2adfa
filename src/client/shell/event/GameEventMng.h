#pragma once
// The game-event bus: one-way notifications from the code that learns something (protocol handlers,
// world objects, windows, flows, the screen fade) to the subscribers (mostly the contents). An event is
// an id (eGameEvent) and one untyped payload pointer that belongs to the caller and is valid only
// during FireEvent. One instance (g_pGameEventMng), created first by the application's initialisation
// and deleted last by its shutdown. Main thread only; no lock.
//
// Subscribers register in their constructors with AddEvent on their own class and call
// RemoveOwnerEvents(this) in their destructors.

#include "client/shell/event/EventHandler.h"

#include "base/CSingleton.h"

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

class GameEventMng : public CSingleton<GameEventMng>
{
public:
    GameEventMng();
    virtual ~GameEventMng(); // deletes every remaining handler

    // Appends a handler of pOwner's member to the id's list, unless the same owner and member are
    // already registered for the id (then nothing happens).
    template <class T> void AddEvent(int nEventID, T* pOwner, void (T::*pfnMember)(void* pPayload));

    // Deletes the handlers of pOwner from the id's list; an emptied id is dropped.
    void DeleteEventHandler(int nEventID, const void* pOwner);
    // Deletes the handlers of pOwner from every id; emptied ids are dropped. Pass the pointer the owner
    // registered with (its own `this`, not a base part at another address).
    void RemoveOwnerEvents(const void* pOwner);

    // Calls every handler of the id, in registration order, before it returns; nothing when the id has
    // none. A handler may add or remove handlers (of any id) while it runs: the walk goes over the
    // list as it was when the fire began, a handler removed meanwhile is not called (and is deleted
    // when the outermost fire ends), one added meanwhile runs from the next fire on.
    void FireEvent(int nEventID, void* pPayload);

    // Number of handlers registered for the id (0 when the id has no entry).
    size_t GetHandlerCount(int nEventID) const;
    // True when the id has an entry.
    bool HasEvent(int nEventID) const { return m_kHandlers.count(nEventID) != 0; }

private:
    using HandlerList = std::vector<std::unique_ptr<EventHandlerBase>>;

    void Append(int nEventID, std::unique_ptr<EventHandlerBase> pHandler);
    // Takes the handlers of pOwner out of the list: deleted now, or after the walk while a fire runs.
    void RemoveFromList(HandlerList& kList, const void* pOwner);
    bool IsRetired(const EventHandlerBase* pHandler) const;

    std::map<int, HandlerList> m_kHandlers;
    int m_nFireDepth = 0;   // nested FireEvent calls now running
    HandlerList m_kRetired; // removed during a fire, deleted when the outermost fire ends
};

inline GameEventMng*& g_pGameEventMng = CSingleton<GameEventMng>::Slot();

// Fires the event on the bus when the bus exists, and does nothing otherwise (before the application's
// initialisation, after its shutdown, in tests without a bus). The payload stays the caller's. There is
// deliberately no overload taking the payload by reference: a typed pointer variable passed to it would
// fire the pointer's own address instead of the object it points at.
void FireGameEvent(int nEventID, void* pPayload);

template <class T> void GameEventMng::AddEvent(int nEventID, T* pOwner, void (T::*pfnMember)(void* pPayload))
{
    const auto it = m_kHandlers.find(nEventID);
    if (it != m_kHandlers.end()) {
        for (const std::unique_ptr<EventHandlerBase>& pHandler : it->second) {
            const auto* pSame = dynamic_cast<const EventHandler<T>*>(pHandler.get());
            if (pSame != nullptr && pSame->IsSame(pOwner, pfnMember))
                return;
        }
    }
    Append(nEventID, std::make_unique<EventHandler<T>>(pOwner, pfnMember));
}
