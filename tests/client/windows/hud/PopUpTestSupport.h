#pragma once
// The pop-up menu tests' set-up: the engine's first font, the rich-text pools and parser, a cursor whose
// position and button state the test sets, the event bus with a log of the menus' events (the test's
// answerers fill query records as they fire), the window manager with stub windows for the types the
// menus open, and the message printing fake. The menu under test is m_kMenu, created on a 1024 x 768 screen.

#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/cResist.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/common/cPopUpWindow.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/ui/FontTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// A window of a given type that only opens, closes and draws nothing.
class PopUpStubWindow : public cBaseWindow
{
public:
    static inline int s_nNextType = 0;
    PopUpStubWindow() : m_nType(s_nNextType) {}
    ~PopUpStubWindow() override { DeleteScript(); }
    int GetWindowType() const override { return m_nType; }
    void Destroy() override { DeleteScript(); }
    void Create(int) override
    {
        if (BeginCreate())
            InitScript(nullptr, 0, 0, 10, 10, false, 0, 0, false);
    }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}

private:
    int m_nType;
};

class PopUpTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // (text of the line's texts, value) of every line holding text, in order.
    std::vector<std::pair<std::wstring, int>> Items() const;
    // The line's texts joined; INT_MAX-valued and divider lines included in the walk.
    static std::wstring TextOf(const cString& kLine);
    // The first line of the value, or null.
    const cString* LineOf(int nValue) const;
    // A point inside the hit box of the line of the value, as the menu was last drawn.
    CsPoint PointOf(int nValue) const;
    // Opens the menu (and draws it once, so its drawn position is known).
    void Open(int nKind, int nTarget = 0, int nExtra = 0, int x = 100, int y = 100, int nMinWidth = 130,
              int nYOffset = 0);
    // The cursor at the point with the state, then the menu's mouse pass; its answer.
    int Mouse(CsPoint kPoint, int nState);
    int Click(int nValue, int nState) { return Mouse(PointOf(nValue), nState); }
    // Answers the query event by filling its payload.
    void Answer(int nEvent, std::function<void(void*)> fnAnswer);
    int Fired(int nEvent) const { return m_pLog->Count(nEvent); }

    std::unique_ptr<cPopUpWindow> m_kMenu;
    FakeMessageBoxes m_kMessages;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::unique_ptr<GameEventLog> m_pLog;
    std::map<int, std::function<void(void*)>> m_kAnswers;
    std::map<int, std::vector<int>> m_kInts;             // the int payloads fired, by event
    std::map<int, std::vector<std::wstring>> m_kNames;   // the name payloads fired (events 173, 238)
    std::vector<std::pair<int, std::wstring>> m_kChat;   // event 35: (kind, text; the number for 3344)

private:
    std::unique_ptr<cResist> m_pResist;
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    std::map<int, UI::WindowCreator> m_kSavedCreators;
};

} // namespace test
