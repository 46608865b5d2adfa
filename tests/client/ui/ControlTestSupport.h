#pragma once
// The fixture of the clickable controls' tests: the UI set-up with the test font as the engine's first
// font (labels), a cursor whose point and button state each test frame sets, and a recorder of UI
// events.

#include "support/ui/FontTestSupport.h"

#include "client/shell/event/UIEventMng.h"
#include "client/ui/CCursor.h"

#include <memory>
#include <utility>
#include <vector>

namespace test {

// Registers itself on a control's events 0 and 1 and keeps (id, argument) of each call.
class EventRecorder {
public:
    void Listen(UI::UIEventMng& kControl)
    {
        kControl.AddEvent(0, this, &EventRecorder::On0);
        kControl.AddEvent(1, this, &EventRecorder::On1);
    }
    std::vector<std::pair<int, void*>> kEvents;
    std::vector<int> Ids() const
    {
        std::vector<int> kIds;
        for (const auto& e : kEvents)
            kIds.push_back(e.first);
        return kIds;
    }

private:
    void On0(UI::UIEventMng*, void* pArgument) { kEvents.emplace_back(0, pArgument); }
    void On1(UI::UIEventMng*, void* pArgument) { kEvents.emplace_back(1, pArgument); }
};

class ControlTest : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        m_pSavedCursorHost = UI::SetCursorHost(nullptr);
        m_pCursor = std::make_unique<CCursor>();
    }
    void TearDown() override
    {
        m_pCursor.reset();
        UI::SetCursorHost(m_pSavedCursorHost);
        FontTest::TearDown();
    }
    // The cursor at (x, y) with the state this frame.
    void Mouse(int x, int y, int nState)
    {
        m_pCursor->SetPos({x, y});
        m_pCursor->SetButtonState(nState);
    }

    std::unique_ptr<CCursor> m_pCursor;
    EventRecorder m_kRecorder;

private:
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
};

} // namespace test
