#pragma once
// The base of every content: the model behind one screen or one group of game windows. The contents
// registry (ContentsSystem) creates every content at start-up, keeps it by its id for the whole run,
// forwards the flows' life-cycle to it and destroys it at shutdown. A content subscribes to game
// events in its constructor and removes its subscriptions (GameEventMng::RemoveOwnerEvents) in its
// destructor; one that observes the registry's router (g_pContentsRouter) removes itself there too.

class ContentsSystem;
class ContentsStream;

class IUIContentBase
{
public:
    virtual int GetContentsID() const = 0; // eContentsID
    // After creation and from the flows' Enter and Leave (ContentsSystem::InitContents); true on success.
    virtual bool Initialize() = 0;
    virtual void Uninitialize() = 0; // before the registry deletes it
    // After every content exists: builds the links to the other contents it uses; true.
    virtual bool ConnectContents(ContentsSystem* pRegistry) = 0;
    virtual void Update(float fFrameTime) = 0; // every flow frame
    virtual void ReservedHook(int nArgument);  // kept for derived contents; nothing
    // A notification of the registry's router without data.
    virtual void OnRouterEvent(const int& nRouterID) = 0;
    // A notification of the registry's router with data, read from the stream's start; nothing.
    virtual void OnRouterStreamEvent(const int& nRouterID, ContentsStream& kStream);
    virtual void OnGameShow() = 0;
    virtual void OnGameHide() = 0;
    virtual void OnGameEnter();                       // nothing
    virtual void OnGameLeave();                       // nothing
    virtual void OnGameCovered(const int& nFlowID);   // a flow was pushed over the in-game flow; nothing
    virtual void OnGameUncovered(const int& nFlowID); // the in-game flow is the top again; nothing
    virtual void ReservedHookA();                     // kept for derived contents; nothing
    virtual void ReservedHookB();                     // kept for derived contents; nothing
    virtual ~IUIContentBase();

protected:
    IUIContentBase() = default;
    IUIContentBase(const IUIContentBase&) = delete;
    IUIContentBase& operator=(const IUIContentBase&) = delete;
};
