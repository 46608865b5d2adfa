#pragma once
// The contents registry's own router: notifications between contents (g_pContentsRouter, valid while
// the registry lives). A content registers in its constructor with AddObserver and leaves in its
// destructor with RemoveObserver; a notifier checks that the router exists first.
//
// Router ids: 0 second password (stream: one byte from the login answer); 1 the map content, and the
// registry's shutdown (without data); 2, 3 the map content; 4, 5, 7 the damage meter; 6 the loading
// content (without data, from the battle system); 8 the community content (stream: one int).

#include "client/shell/contents/IUIContentBase.h"
#include "client/shell/contents/TEventRouter.h"

class UIContentsEventRounter : public TEventRouter<int, IUIContentBase>
{
public:
    using TEventRouter::Notify;
    using TEventRouter::NotifyId;

    // Notify with IUIContentBase::OnRouterStreamEvent (the stream rewound after each observer).
    void Notify(const int& nRouterID, ContentsStream& kStream)
    {
        Notify(nRouterID, kStream, &IUIContentBase::OnRouterStreamEvent);
    }
    // NotifyId with IUIContentBase::OnRouterEvent.
    void NotifyId(const int& nRouterID) { NotifyId(nRouterID, &IUIContentBase::OnRouterEvent); }
};

extern UIContentsEventRounter* g_pContentsRouter;
