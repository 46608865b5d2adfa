#pragma once
// The game client's flow factory: the flow of each id 0 to 15 (eFlowID). Start-up installs it
// (SetFlowObjectFactory) before the application creates the flow manager.

namespace Flow {
class CFlow;
}

// A new flow of the id, owned by the caller; null for an id outside 0 to 15.
Flow::CFlow* CreateClientFlow(int nFlowID);
