#pragma once
// The window manager tests' set-up: stub windows registered in the factory for the types the tests use,
// recorders in every neighbour hook of the manager, a cursor, the settings, the event bus and the flow
// manager. Everything is put back (and the manager destroyed) afterwards.

#include "StubWindow.h"
#include "UITestSupport.h"

#include "client/shell/MessageHooks.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/CursorHooks.h"
#include "client/ui/GameInterfaceHooks.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace test {

// What the neighbour fakes answer and what they saw.
struct InterfaceWorld
{
    std::vector<std::string> kCalls;  // "create N", "destroy N", "render N L", "box update", ...
    int nMessageBoxes = 0;
    bool bBoxUsesKeys = false;
    std::map<int, bool> kDialogs;
    int nGameMode = 0;
    int nCardState = 0;
    bool bCameraDrag = false;
    bool bSortRunning = false;
    int nBagCount = 0;
    bool bPopUpMenuUsesMouse = false;
    bool bSkillPending = false;
    bool bPartnerInBattle = false;
    int nPendingKind = -1;
    std::vector<int> kPrinted;
};

class GameInterfaceTest : public UITest {
public:
    static InterfaceWorld s_kWorld;
    // The event-bus handler the tests register: records the int payload (-1 for none).
    void EventSeen(void* pPayload);

protected:
    void SetUp() override;
    void TearDown() override;

    // Stub windows for these types (each answers its own type id).
    static const std::vector<int>& StubTypes();
    StubWindow* Stub(int nType, int nSub = 0) const;
    int Count(const std::string& kEntry) const;

    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<CFlowMgr> m_pFlows;
    std::vector<int> m_kEventsSeen;

private:
    UI::CursorHooks m_kSavedCursorHooks;
    UI::GameInterfaceHooks m_kSavedHooks;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
    PrintMessageHandler m_pfnSavedPrint = nullptr;
    CloseMessageBoxHandler m_pfnSavedClose = nullptr;
};

} // namespace test
