#pragma once
// The shared rules of every lobby content (T is the content class itself): its id, an Initialize and a
// ConnectContents that only answer true, empty router and show hooks, and OnGameHide, which forgets
// every window observing the content. Each content's destructor calls UnsubscribeAll first (its game
// events are registered on the concrete class, so the concrete destructor removes them).

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/event/GameEventMng.h"

template <class T, int CONTENTS_ID> class LobbyContents : public IUIContentSubject<T>
{
public:
    static constexpr int kContentsID = CONTENTS_ID;

    int GetContentsID() const override { return CONTENTS_ID; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem* /*pRegistry*/) override { return true; }
    void Update(float /*fFrameTime*/) override {}
    void OnRouterEvent(const int& /*nRouterID*/) override {}
    void OnGameShow() override {}
    void OnGameHide() override { this->RemoveAllObservers(); }

protected:
    LobbyContents() = default;

    // Removes every game-event subscription of the content (pOwner: the concrete content's `this`).
    static void UnsubscribeAll(T* pOwner)
    {
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->RemoveOwnerEvents(pOwner);
    }
};
