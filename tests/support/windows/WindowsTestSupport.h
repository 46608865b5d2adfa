#pragma once
// The common set-up of the game windows' tests: the UI host replaced by its recording fake (sounds played
// are in m_kHost.kPlayed), a message table the test fills (installed as g_pTalkMng) and a recorder of the
// game events the windows fire.

#include "support/client/FakeUiHost.h"
#include "support/TempDir.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsTalkMng.h"
#include "client/table/CsUITextMng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace test {

// The five argument pointers of a printing call; the ones not given are null.
using MessageArgs = std::array<void*, 5>;

// One row of the message table.
struct MessageRow
{
    int nCode = 0;
    int nType = 0;
    int nSubKind = 0;
    const wchar_t* szTitle = L"";
    const wchar_t* szText = L"";
    int nNext = 0;
};

// A message table written by the table writer and loaded into its own talk table, installed as
// g_pTalkMng for the holder's lifetime (the previous one is put back).
class MessageTable
{
public:
    explicit MessageTable(const std::vector<MessageRow>& kRows);
    ~MessageTable();
    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

private:
    TempDir m_kFolder;
    CsTalkMng m_kTalk;
    CsTalkMng* m_pSaved = nullptr;
};

// A UI text table written by the table writer, installed as g_pUITextMng for the holder's lifetime.
class UITextTable
{
public:
    struct sROW
    {
        const char* szKey;
        const wchar_t* szText;
    };
    explicit UITextTable(const std::vector<sROW>& kRows);
    ~UITextTable();
    UITextTable(const UITextTable&) = delete;
    UITextTable& operator=(const UITextTable&) = delete;

private:
    TempDir m_kFolder;
    CsUITextMng m_kTexts;
    CsUITextMng* m_pSaved = nullptr;
};

// Records the game events the printing fires (a game-event manager of its own for its lifetime): the
// chat lines of event 35 and the stream bytes of events 36 and 38.
class GameEventRecorder
{
public:
    GameEventRecorder();
    ~GameEventRecorder();
    GameEventRecorder(const GameEventRecorder&) = delete;
    GameEventRecorder& operator=(const GameEventRecorder&) = delete;

    std::vector<sCHAT_MSG> kChatLines;                     // event 35
    std::map<int, std::vector<std::vector<uint8_t>>> kStreams;  // events 36 and 38, by id

private:
    void OnChatLine(void* pPayload);
    void OnNotice(void* pPayload);
    void OnNoticeData(void* pPayload);

    std::unique_ptr<GameEventMng> m_pEvents;
};

class WindowsTest : public testing::Test {
protected:
    FakeUiHost m_kHost;
};

} // namespace test
