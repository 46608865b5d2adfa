/*
 * Turns requests for another screen into a queued command and carries it out at the start of
 * Update, before the flows get their frames, so a flow can ask for its own removal from inside its
 * frame. The stack of ids decides the order and the map owns the objects; an id may be stacked
 * with a null object, hence the null checks around the calls. Commands are built from a few shared
 * steps: leave a flow, remove the top, create an object, enter the top.
 */
#include "client/shell/flow/CFlowMgr.h"

#include "client/shell/flow/CFlow.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/IFlowHost.h"
#include "client/shell/flow/eFlowID.h"

#include <algorithm>

CFlowMgr::CFlowMgr() = default;

CFlowMgr::~CFlowMgr()
{
    Release();
}

bool CFlowMgr::Init()
{
    m_kQueue.clear();
    m_kStack.clear();
    m_kFlows.clear();
    return true;
}

void CFlowMgr::Release()
{
    // Comes before the queue is cleared, so a request made by a flow while it leaves is dropped
    // too.
    LeaveAndRemoveAll();
    m_kQueue.clear();
    m_kStack.clear();
    m_kFlows.clear();
}

// --- requests ---

bool CFlowMgr::Request(eFlowCommand eCommand, int nFlowID)
{
    // One waiting command blocks further requests, so the first request of a frame wins and the
    // caller must check the result.
    if (!m_kQueue.empty())
        return false;
    for (size_t i = 0; i < m_kStack.size(); ++i) {
        Flow::CFlow* const pFlow = GetFlow(m_kStack[i]);
        if (pFlow == nullptr)
            continue;
        switch (eCommand) {
        case FLOW_COMMAND_PUSH:
            pFlow->OnPushRequested(nFlowID);
            break;
        case FLOW_COMMAND_POP:
            pFlow->OnPopRequested();
            break;
        case FLOW_COMMAND_CHANGE:
        case FLOW_COMMAND_CLEAR_AND_CHANGE:
            pFlow->OnChangeRequested(nFlowID);
            break;
        }
    }
    m_kQueue.push_back(sFlowCommand{eCommand, 0, nFlowID});
    return true;
}

bool CFlowMgr::PushFlow(int nFlowID)
{
    return Request(FLOW_COMMAND_PUSH, nFlowID);
}

bool CFlowMgr::PopFlow(int nFlowID)
{
    return Request(FLOW_COMMAND_POP, nFlowID);
}

bool CFlowMgr::ChangeFlow(int nFlowID)
{
    return Request(FLOW_COMMAND_CHANGE, nFlowID);
}

bool CFlowMgr::ClearAndChangeFlow(int nFlowID)
{
    return Request(FLOW_COMMAND_CLEAR_AND_CHANGE, nFlowID);
}

// --- queries ---

int CFlowMgr::GetTopFlowID() const
{
    return m_kStack.empty() ? FLOW_NONE : m_kStack.back();
}

int CFlowMgr::GetFlowCount() const
{
    return static_cast<int>(m_kStack.size());
}

bool CFlowMgr::IsFlowOnStack(int nFlowID) const
{
    return std::find(m_kStack.begin(), m_kStack.end(), nFlowID) != m_kStack.end();
}

Flow::CFlow* CFlowMgr::GetFlow(int nFlowID) const
{
    const auto it = m_kFlows.find(nFlowID);
    return it != m_kFlows.end() ? it->second.get() : nullptr;
}

// --- suspension, device reset, messages ---

void CFlowMgr::SuspendAll()
{
    m_bSuspended = 1;
    for (const int32_t nFlowID : m_kStack) {
        if (Flow::CFlow* const pFlow = GetFlow(nFlowID))
            pFlow->SetPaused(true);
    }
}

void CFlowMgr::ResumeAll()
{
    m_bSuspended = 0;
    for (const int32_t nFlowID : m_kStack) {
        if (Flow::CFlow* const pFlow = GetFlow(nFlowID))
            pFlow->SetPaused(false);
    }
}

bool CFlowMgr::NotifyDeviceReset(bool bBefore, void* pUserData)
{
    for (size_t i = 0; i < m_kStack.size(); ++i) {
        if (Flow::CFlow* const pFlow = GetFlow(m_kStack[i]))
            pFlow->OnDeviceReset(bBefore, pUserData);
    }
    return true;
}

intptr_t CFlowMgr::MsgProc(const App::sAPP_MESSAGE& kMessage)
{
    // While a command runs, the top may be half entered or about to be deleted, so messages that
    // arrive then are dropped, not kept for later.
    if (m_bExecuting != 0 || m_bSuspended != 0)
        return 0;
    Flow::CFlow* const pTop = GetFlow(GetTopFlowID());
    if (pTop == nullptr)
        return 0;
    // The cursor sees every message first, whatever the flow does with it.
    Flow::GetFlowHost().CursorMessage(kMessage);
    return pTop->MsgProc(kMessage);
}

// --- the frame ---

int CFlowMgr::Update()
{
    ExecuteCommands();
    int nFramed = 0;
    for (size_t i = 0; i < m_kStack.size(); ++i) {
        Flow::CFlow* const pFlow = GetFlow(m_kStack[i]);
        if (pFlow == nullptr || pFlow->IsFrameSkipped())
            continue;
        pFlow->Frame();
        ++nFramed;
    }
    return nFramed;
}

void CFlowMgr::ExecuteCommands()
{
    // The suspension is tested again before each command: if a running command suspends the
    // manager, the next one waits for ResumeAll.
    while (!m_kQueue.empty() && m_bSuspended == 0) {
        m_bExecuting = 1;
        const sFlowCommand kCommand = m_kQueue.front();
        // Taken off before it runs, so the queue is empty again and a flow may request the next
        // change from its Enter; this loop then runs that change in the same frame.
        m_kQueue.pop_front();
        Execute(kCommand);
        m_bExecuting = 0;
    }
}

void CFlowMgr::Execute(const sFlowCommand& kCommand)
{
    switch (kCommand.nCommand) {
    case FLOW_COMMAND_PUSH:
        Push(kCommand.nFlowID);
        break;
    case FLOW_COMMAND_POP:
        PopDownTo(kCommand.nFlowID);
        break;
    case FLOW_COMMAND_CHANGE:
        Change(kCommand.nFlowID);
        break;
    case FLOW_COMMAND_CLEAR_AND_CHANGE:
        ClearAndChange(kCommand.nFlowID);
        break;
    default:
        break;
    }
}

void CFlowMgr::Push(int nFlowID)
{
    // An id already on the stack, on top or below it, stays where it is: covering the top with nothing
    // would stop a covered flow from drawing.
    if (IsFlowOnStack(nFlowID))
        return;
    // The old top is told while it is still the top and before the new object exists.
    if (Flow::CFlow* const pTop = GetFlow(GetTopFlowID()))
        pTop->OnCovered(nFlowID);
    CreateFlow(nFlowID);
    EnterTop();
}

void CFlowMgr::PopDownTo(int nFlowID)
{
    if (!IsFlowOnStack(nFlowID))
        return;
    // Each flow above the target is uncovered before it leaves in its turn. With the stack 1, 4, 7
    // and target 4: 7 leaves, 4 is uncovered, 4 leaves, 1 is uncovered, and the loop stops.
    // OnUncovered gets the target 4 both times, not the id that came to the top.
    while (!m_kStack.empty()) {
        const int32_t nRemoved = m_kStack.back();
        if (Flow::CFlow* const pFlow = GetFlow(nRemoved))
            pFlow->Leave(FLOW_NONE);
        RemoveTop();
        if (Flow::CFlow* const pTop = GetFlow(GetTopFlowID()))
            pTop->OnUncovered(nFlowID);
        if (nRemoved == nFlowID)
            break;
    }
}

void CFlowMgr::Change(int nFlowID)
{
    // On an empty stack a change is a push.
    if (!m_kStack.empty()) {
        const int32_t nTop = m_kStack.back();
        // Changing to the current top keeps the running flow and does not restart it;
        // ClearAndChange does.
        if (nTop == nFlowID)
            return;
        // The old flow leaves and is deleted before the new one is built, so the two never hold
        // their resources together.
        if (Flow::CFlow* const pFlow = GetFlow(nTop))
            pFlow->Leave(nFlowID);
        RemoveTop();
    }
    CreateFlow(nFlowID);
    EnterTop();
}

void CFlowMgr::ClearAndChange(int nFlowID)
{
    // Every object is gone before the factory is asked, so even the id that was on top gets a
    // fresh flow.
    LeaveAndRemoveAll();
    CreateFlow(nFlowID);
    EnterTop();
}

void CFlowMgr::CreateFlow(int nFlowID)
{
    if (IsFlowOnStack(nFlowID))
        return;
    // The id goes on first, so a constructor that asks the manager finds its own id on top, but
    // GetFlow still gives null for it.
    m_kStack.push_back(nFlowID);
    if (m_kFlows.count(nFlowID) == 0)
        m_kFlows[nFlowID].reset(CreateFlowObject(nFlowID));
}

void CFlowMgr::RemoveTop()
{
    // The stack must not be empty here; the callers test that first.
    const int32_t nFlowID = m_kStack.back();
    m_kStack.pop_back();
    const auto it = m_kFlows.find(nFlowID);
    if (it == m_kFlows.end())
        return;
    // Out of the map before it is deleted, so that its destructor finds no trace of it.
    std::unique_ptr<Flow::CFlow> pFlow = std::move(it->second);
    m_kFlows.erase(it);
}

void CFlowMgr::EnterTop()
{
    // Enter ignores a flow that is already entered, so calling this for an unchanged top is
    // harmless.
    if (Flow::CFlow* const pTop = GetFlow(GetTopFlowID()))
        pTop->Enter();
}

void CFlowMgr::LeaveAndRemoveAll()
{
    while (!m_kStack.empty()) {
        // Leaving before deletion lets the derived OnLeave and Uninitialize run. The flows below
        // get no OnUncovered, as they are going too.
        if (Flow::CFlow* const pFlow = GetFlow(m_kStack.back()))
            pFlow->Leave(FLOW_NONE);
        RemoveTop();
    }
}
