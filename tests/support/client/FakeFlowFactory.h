#pragma once
// The flows a test makes: for its lifetime every flow id (0 to 15) is made by the test's factory (null
// for the ids it does not make), in place of what the flow registry held, which is put back when it goes.

#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/eFlowID.h"

namespace test {

class FakeFlowFactory final
{
public:
    using MakeFn = Flow::CFlow* (*)(int nFlowID);

    explicit FakeFlowFactory(MakeFn pfnMake) : m_kSaved(FlowCreators().Save())
    {
        for (int nID = 0; nID < FLOW_COUNT; ++nID)
            FlowCreators().Register(nID, [pfnMake, nID] { return pfnMake(nID); });
    }
    ~FakeFlowFactory() { FlowCreators().Restore(m_kSaved); }
    FakeFlowFactory(const FakeFlowFactory&) = delete;
    FakeFlowFactory& operator=(const FakeFlowFactory&) = delete;

private:
    Registry<FlowCreator>::Table m_kSaved;
};

} // namespace test
