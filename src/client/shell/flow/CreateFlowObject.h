#pragma once
// The flow factory. The flows are built above the shell, so the top of the client installs the
// function that makes them; until it does (and for every id outside 0 to 15) there is no object, which
// the flow manager handles (the id stays on the stack without an object).

namespace Flow {
class CFlow;
}

using FlowObjectFactoryFn = Flow::CFlow* (*)(int nFlowID);

// A new flow of the id (eFlowID), owned by the caller; null for an id without a class.
Flow::CFlow* CreateFlowObject(int nFlowID);

// Installs the factory (null: none) and returns the previous one.
FlowObjectFactoryFn SetFlowObjectFactory(FlowObjectFactoryFn pfnFactory);
