#pragma once
// Numbered notifications from a subject to its observers: a map from a notification id to the set of
// observers registered for it, each set ordered by the observers' addresses (the order they are
// notified in). A content routes to its windows this way (IUIContentSubject), and the contents
// registry's router routes between contents (UIContentsEventRounter). Main thread only.
//
// Trap: the walk of a notification holds its place in the id's set, so an observer must not be added
// to or removed from the router while that router notifies (windows are created and deleted by flow
// commands, which run between frames).

#include "client/shell/event/ContentsStream.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <set>

template <class Key, class Observer> class TEventRouter
{
public:
    using StreamMember = void (Observer::*)(const Key& kID, ContentsStream& kStream);
    using IdMember = void (Observer::*)(const Key& kID);

    TEventRouter() = default;
    ~TEventRouter() = default; // forgets every entry; observers are not told

    TEventRouter(const TEventRouter&) = delete;
    TEventRouter& operator=(const TEventRouter&) = delete;

    // Adds the observer to the id's set (a second add does nothing). A null observer is ignored.
    void AddObserver(const Key& kID, Observer* pObserver)
    {
        if (pObserver != nullptr)
            m_kObservers[kID].insert(pObserver);
    }

    // Removes the observer from the set of every id; ids left without observers are dropped.
    void RemoveObserver(Observer* pObserver)
    {
        for (auto it = m_kObservers.begin(); it != m_kObservers.end();) {
            it->second.erase(pObserver);
            it = it->second.empty() ? m_kObservers.erase(it) : std::next(it);
        }
    }

    // Forgets every observer of every id (they are not told).
    void RemoveAllObservers() { m_kObservers.clear(); }

    // Calls the member on every observer of the id with the id and the stream, and rewinds the stream
    // to its start after each, so that every observer reads the whole payload.
    void Notify(const Key& kID, ContentsStream& kStream, StreamMember pfnMember)
    {
        const auto it = m_kObservers.find(kID);
        if (it == m_kObservers.end())
            return;
        for (Observer* const pObserver : it->second) {
            (pObserver->*pfnMember)(kID, kStream);
            kStream.SetReadPos(0);
        }
    }

    // As Notify, but the listed observers that are registered for the id are called first, in the list's
    // order (null entries are skipped); the others follow in address order.
    void NotifyFirst(const Key& kID, ContentsStream& kStream, StreamMember pfnMember,
                     std::initializer_list<Observer*> kFirst)
    {
        const auto it = m_kObservers.find(kID);
        if (it == m_kObservers.end())
            return;
        for (Observer* const pObserver : kFirst) {
            if (pObserver == nullptr || it->second.count(pObserver) == 0)
                continue;
            (pObserver->*pfnMember)(kID, kStream);
            kStream.SetReadPos(0);
        }
        for (Observer* const pObserver : it->second) {
            if (std::find(kFirst.begin(), kFirst.end(), pObserver) != kFirst.end())
                continue;
            (pObserver->*pfnMember)(kID, kStream);
            kStream.SetReadPos(0);
        }
    }

    // Calls the member on every observer of the id with the id alone.
    void NotifyId(const Key& kID, IdMember pfnMember)
    {
        const auto it = m_kObservers.find(kID);
        if (it == m_kObservers.end())
            return;
        for (Observer* const pObserver : it->second)
            (pObserver->*pfnMember)(kID);
    }

    size_t GetObserverCount(const Key& kID) const
    {
        const auto it = m_kObservers.find(kID);
        return it != m_kObservers.end() ? it->second.size() : 0;
    }
    bool HasObservers(const Key& kID) const { return m_kObservers.count(kID) != 0; }
    size_t GetIDCount() const { return m_kObservers.size(); }

private:
    std::map<Key, std::set<Observer*>> m_kObservers;
};
