/*
 * Finds an id's creator in a registry built on first use, so registration may come at any point of
 * start-up.
 */
#include "client/shell/flow/CreateFlowObject.h"

#include "client/shell/flow/eFlowID.h"

Flow::CFlow* CreateFlowObject(int nFlowID)
{
    if (nFlowID < 0 || nFlowID >= FLOW_COUNT)
        return nullptr;
    const FlowCreator* pCreator = FlowCreators().Find(nFlowID);
    // Calling an empty std::function would throw, so an empty entry counts as none.
    return pCreator != nullptr && *pCreator ? (*pCreator)() : nullptr;
}

Registry<FlowCreator>& FlowCreators()
{
    static Registry<FlowCreator> s_kCreators;
    return s_kCreators;
}
