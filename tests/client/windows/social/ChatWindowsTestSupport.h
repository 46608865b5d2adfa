#pragma once
// The set-up of the chat panels' tests: the chat model's set-up (ChatTestSupport.h: a live game
// connection, the real input line, the contents registry, the player's tamer "Myself") inside the font
// fixture, a 1024 x 768 screen, the rich text's parser, the option manager's chat records in memory, a
// cursor the test moves and the window manager with the social group's windows registered, so that it
// makes the main chat panel (151, with its edit bar 150) and the system panel (152) itself.

#include "ChatTestSupport.h"

#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/option/COptionMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/social/ChatMainWindow.h"
#include "support/client/FakeWorldHost.h"
#include "support/ui/FontTestSupport.h"

#include <memory>
#include <string>
#include <vector>

class cString;

namespace test {

// The chat model's fixture, started and stopped by the panels' fixture.
class ChatWorld final : public ChatTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ChatTest::Fire;
    using ChatTest::FireLine;
    using ChatTest::PlaceSpeaker;
    using ChatTest::m_kCharacters;
    using ChatTest::m_kOwnTamer;
    using ChatTest::m_hWindow;
    using ChatTest::m_pChat;
    using ChatTest::m_pInput;

private:
    void TestBody() override {}
};

class ChatWindowsTest : public FontTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a panel's option record before the manager makes the panels (MakeInterface).
    void SetRecord(int nOptionID, int nLevel, int x, int y, bool bShow = false);
    // The window manager with its fixed windows.
    void MakeInterface();
    ChatMainWindow* Main() const;
    // The cursor at the point with the button state.
    void Mouse(CsPoint kPoint, int nState);
    // The texts of a row's text elements, joined.
    static std::wstring TextOf(const cString* pRow);
    // The rows' texts, newest first.
    static std::vector<std::wstring> Texts(const cStringList& kRows);
    // Holds Ctrl down (true) or lets it go, through the game input.
    void HoldCtrl(bool bDown);

    ChatWorld m_kChat;
    std::unique_ptr<COptionMng> m_pOptions;
    std::unique_ptr<CCursor> m_pCursor;
    std::unique_ptr<FakeWorldHost> m_pWorld;

private:
    std::unique_ptr<CFlowMgr> m_pFlows;
    UI::ICursorHost* m_pSavedCursorHost = nullptr;
    COptionMng* m_pSavedOptions = nullptr;
};

} // namespace test
