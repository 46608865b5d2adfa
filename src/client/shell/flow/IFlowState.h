#pragma once
// The interface the flow manager drives a flow through (Flow::CFlow implements it).

namespace Flow {

class IFlowState
{
public:
    virtual ~IFlowState() = default;

    virtual void Enter() = 0;
    // nNextFlowID: the flow that replaces this one, -1 when this one is popped or cleared.
    virtual void Leave(int nNextFlowID) = 0;
    virtual void Frame() = 0;
    virtual void OnCovered(int nNewFlowID) = 0;      // a flow was pushed over this one
    virtual void OnUncovered(int nTargetFlowID) = 0; // this one is the top again after a pop down to the id

protected:
    IFlowState() = default;
    IFlowState(const IFlowState&) = delete;
    IFlowState& operator=(const IFlowState&) = delete;
};

} // namespace Flow
