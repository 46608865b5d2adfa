#pragma once
// The contents registry: creates every content at start-up through the contents factory, keeps them
// by content id for the whole run, forwards the flows' life-cycle to them and destroys them at
// shutdown; it also holds the router between contents (g_pContentsRouter). Windows and other code
// reach a content with GetContents. Every broadcast walks the contents in increasing id. One instance
// (g_pContentsSystem). Main thread only.
//
// Start-up: CreateAll (each content subscribes to its game events in its constructor), then
// ConnectAll. Shutdown: OnGameLeave and OnGameHide before the flows are released; later
// NotifyRouterShutdown, DestroyAll and the deletion of the registry.

#include "client/shell/contents/UIContentsEventRounter.h"

#include "base/CSingleton.h"

#include <cstddef>
#include <map>
#include <memory>

class IUIContentBase;

class ContentsSystem : public CSingleton<ContentsSystem>
{
public:
    ContentsSystem();          // sets g_pContentsRouter
    virtual ~ContentsSystem(); // DestroyAll; clears g_pContentsRouter

    // CreateContents for every id from 0 to 43, in increasing order.
    void CreateAll();
    // An id without an entry gets the factory's content, then its Initialize (the answer is ignored);
    // no entry when the factory gives none. An id that has a content keeps it.
    void CreateContents(int nContentsID);
    IUIContentBase* GetContents(int nContentsID) const; // null without a content
    // The content's Initialize; false without a content.
    bool InitContents(int nContentsID);
    void ConnectAll(); // ConnectContents (this registry) of every content
    void UpdateAll(float fFrameTime);

    // The in-game flow's life-cycle, forwarded to every content.
    void OnGameShow();
    void OnGameHide();
    void OnGameEnter();
    void OnGameLeave();
    void OnGameCovered(int nFlowID);
    void OnGameUncovered(int nFlowID);

    // Router id 1 to its observers, without data.
    void NotifyRouterShutdown();
    // Every content in id order: Uninitialize, then deleted.
    void DestroyAll();

    UIContentsEventRounter& GetRouter() { return m_kRouter; }
    size_t GetContentsCount() const { return m_kContents.size(); }

private:
    template <class Call> void ForEach(Call kCall);

    std::map<int, std::unique_ptr<IUIContentBase>> m_kContents;
    UIContentsEventRounter m_kRouter;
};

inline ContentsSystem*& g_pContentsSystem = CSingleton<ContentsSystem>::Slot();

// The registry's content of TContents' id as a TContents; null without the registry or the content.
template <class TContents> TContents* FindContents()
{
    return g_pContentsSystem != nullptr ? dynamic_cast<TContents*>(g_pContentsSystem->GetContents(TContents::kContentsID))
                                        : nullptr;
}
