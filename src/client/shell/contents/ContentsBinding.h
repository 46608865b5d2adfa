#pragma once
// A window's binding to the content it shows, held as a member: it knows the observer and the
// notification ids from the start, binds when the window binds (BindContents, which the window factory
// calls right after making the window: a window made but never bound stays unbound) and lets the
// content go when it is destroyed, so a window never unbinds by hand.
//
// Binding takes the registry's content of TContents::kContentsID, accepted only when it really is a
// TContents (a checked down-cast), and registers the observer for each notification id it was given.
// Without a registry, without a content of the id or with another class there the binding stays
// empty (the window draws nothing and ignores input). Bind looks again (the registry may have the
// content only later); binding again registers nothing twice and first lets a different content go.
//
// Trap: the binding only forgets its observer; a window whose destruction makes its content notify
// (an event the content answers with a notification) lets the content go first with Unbind.

#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"

#include <utility>
#include <vector>

template <class TContents> class ContentsBinding
{
public:
    using Observer = IUIContentObserver<TContents>;

    // Unbound until Bind.
    ContentsBinding(Observer* pObserver, std::vector<int> kNotifyIDs)
        : m_pObserver(pObserver), m_kNotifyIDs(std::move(kNotifyIDs))
    {
    }
    ~ContentsBinding() { Unbind(); }

    ContentsBinding(const ContentsBinding&) = delete;
    ContentsBinding& operator=(const ContentsBinding&) = delete;

    // The registry's content with the observer registered for every id; null (and unbound) without one.
    TContents* Bind() { return Bind(Find()); }
    // The same with a content the window was handed (null: unbound).
    TContents* Bind(TContents* pContents)
    {
        if (pContents != m_pContents)
            Unbind();
        m_pContents = pContents;
        if (m_pContents != nullptr)
            for (const int nNotifyID : m_kNotifyIDs)
                m_pContents->AddObserver(nNotifyID, m_pObserver);
        return m_pContents;
    }

    // Takes the observer off the content and forgets it; nothing when unbound.
    void Unbind()
    {
        RemoveObserver();
        m_pContents = nullptr;
    }

    // Takes the observer off every notification id but keeps the content for reading.
    void RemoveObserver()
    {
        if (m_pContents != nullptr)
            m_pContents->RemoveObserver(m_pObserver);
    }

    // The bound content (null when unbound), also where a pointer to it is wanted.
    TContents* Get() const { return m_pContents; }
    TContents* operator->() const { return m_pContents; }
    operator TContents*() const { return m_pContents; }

private:
    static TContents* Find() { return FindContents<TContents>(); }

    Observer* m_pObserver;
    std::vector<int> m_kNotifyIDs;
    TContents* m_pContents = nullptr;
};

// The ids nFirst to nLast, for a window that draws a whole run of its content's notifications.
inline std::vector<int> NotifyIDRange(int nFirst, int nLast)
{
    std::vector<int> kIDs;
    for (int nID = nFirst; nID <= nLast; ++nID)
        kIDs.push_back(nID);
    return kIDs;
}
