#pragma once
// The window manager tests' set-up: stub windows registered in the factory for the types the tests use,
// the recording fakes of the manager's neighbours and of the message boxes, a cursor, the settings, the
// event bus and the flow manager. Everything is put back (and the manager destroyed) afterwards.

#include "StubWindow.h"
#include "support/ui/UITestSupport.h"

#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "support/client/FakeInterfaceHost.h"
#include "support/client/FakeMessageBoxes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

class GameInterfaceTest : public UITest {
public:
    // The event-bus handler the tests register: records the int payload (-1 for none).
    void EventSeen(void* pPayload);

protected:
    void SetUp() override;
    void TearDown() override;

    // Stub windows for these types (each answers its own type id).
    static const std::vector<int>& StubTypes();
    StubWindow* Stub(int nType, int nSub = 0) const;
    int Count(const std::string& kEntry) const;

    cGameInput m_kGameInput;          // the game input (camera drag, keys)
    FakeInterfaceHost m_kWorld;  // the manager's neighbours: answers and the ordered trail
    FakeMessageBoxes m_kMessages;     // the message boxes (closes and their trail also go to m_kWorld's)
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::vector<int> m_kEventsSeen;

private:
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

} // namespace test
