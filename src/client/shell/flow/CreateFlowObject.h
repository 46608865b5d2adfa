#pragma once
// The flow factory: a registry of creators by flow id. The flows are built above the shell, so the
// library that builds them registers each id's creator from its install file; an id without a creator
// (and every id outside 0 to 15) makes no object, which the flow manager handles (the id stays on the
// stack without an object).

#include "base/Registry.h"

#include <functional>

namespace Flow {
class CFlow;
}

// Makes a new flow, owned by the caller.
using FlowCreator = std::function<Flow::CFlow*()>;

// A new flow of the id (eFlowID), owned by the caller; null for an id without a creator.
Flow::CFlow* CreateFlowObject(int nFlowID);

// The creators by flow id. Only ids 0 to 15 are ever asked for.
Registry<FlowCreator>& FlowCreators();
