#pragma once
// The flow manager: a stack of flow ids (bottom first, an id at most once), one flow object per id on
// the stack, and a queue of flow commands. Any code may ask for a change; the change runs at the start
// of the next frame, between the flows' frames. Every flow on the stack gets its frame each main-loop
// pass, bottom first; only the top flow receives window messages. One instance (g_pFlowMgr), from the
// application's initialisation to its shutdown. Main thread only.

#include "base/CSingleton.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace App {
struct sAPP_MESSAGE;
}
namespace Flow {
class CFlow;
}

enum eFlowCommand : int32_t {
    FLOW_COMMAND_PUSH = 0,             // push the id over the top
    FLOW_COMMAND_POP = 1,              // pop every flow above the id and the id itself
    FLOW_COMMAND_CHANGE = 2,           // replace the top by the id
    FLOW_COMMAND_CLEAR_AND_CHANGE = 3, // empty the stack, then push the id
};

struct sFlowCommand
{
    int32_t nCommand;  // eFlowCommand
    int32_t nReserved; // 0
    int32_t nFlowID;
};

class CFlowMgr : public CSingleton<CFlowMgr>
{
public:
    CFlowMgr();
    virtual ~CFlowMgr(); // Release

    bool Init(); // the containers, empty; true
    // Leaves and deletes every flow, top first (each with the next id -1), and empties the queue.
    void Release();

    // Requests. Each is refused with false, sending nothing, while a command is queued; an accepted
    // request first tells every stacked flow (bottom first), then queues its command.
    bool PushFlow(int nFlowID);           // OnPushRequested (id)
    bool PopFlow(int nFlowID);            // OnPopRequested
    bool ChangeFlow(int nFlowID);         // OnChangeRequested (id)
    bool ClearAndChangeFlow(int nFlowID); // OnChangeRequested (id)

    int GetTopFlowID() const; // -1 when the stack is empty
    int GetFlowCount() const;
    bool IsFlowOnStack(int nFlowID) const;
    // The object of an id on the stack; null for an id without one.
    Flow::CFlow* GetFlow(int nFlowID) const;
    bool HasQueuedCommand() const { return !m_kQueue.empty(); }

    // While suspended (the screen fade), queued commands wait, no message reaches a flow and every
    // stacked flow is paused (it draws but skips its logic step).
    void SuspendAll();
    void ResumeAll();
    bool IsSuspended() const { return m_bSuspended != 0; }

    // OnDeviceReset of every stacked flow; true.
    bool NotifyDeviceReset(bool bBefore, void* pUserData);
    // The top flow's answer; 0 while a command runs, while suspended or when the top has no object.
    // Otherwise the host's cursor gets the message first (IFlowHost::CursorMessage).
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage);

    // One frame: the queued commands (also those queued while they run), then the frame of every
    // stacked flow that has an object and no frame-skip flag, bottom first. Returns the number of
    // flows that got a frame.
    int Update();

private:
    bool Request(eFlowCommand eCommand, int nFlowID);
    void ExecuteCommands();
    void Execute(const sFlowCommand& kCommand);
    void Push(int nFlowID);
    void PopDownTo(int nFlowID);
    void Change(int nFlowID);
    void ClearAndChange(int nFlowID);
    // Puts an id not yet on the stack on top, with its object from the factory (null kept).
    void CreateFlow(int nFlowID);
    // Takes the top id off the stack and deletes its object.
    void RemoveTop();
    void EnterTop();
    void LeaveAndRemoveAll();

    std::deque<sFlowCommand> m_kQueue;
    std::vector<int32_t> m_kStack;
    std::map<int32_t, std::unique_ptr<Flow::CFlow>> m_kFlows;
    int32_t m_bSuspended = 0;
    int32_t m_bExecuting = 0;
};

inline CFlowMgr*& g_pFlowMgr = CSingleton<CFlowMgr>::Slot();
