#pragma once
// The set-up of the chat model's tests: a live game connection (the loopback server records what is
// sent), a test window as the application window (the input line is a real EDIT child of it), the client
// clock in the test's hand, the contents registry holding the chat, the friend list and the party, the
// player's tamer "Myself" (level 30) and other speakers placed in the character manager by the tests, the
// game input with its bindings, and records of what the chat notified and printed.

#include "client/object/CsC_AvObject.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cGameInput.h"
#include "client/windows/social/ChatContents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeInterfaceHost.h"
#include "support/net/game/GameConnection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace test {

// Another player's tamer that speaks.
class ChatSpeaker : public CsC_AvObject
{
public:
    explicit ChatSpeaker(const wchar_t* szName) : m_strName(szName) {}
    const wchar_t* GetName() override { return m_strName.c_str(); }
    int32_t GetClassID() const override { return 14; }
    int32_t GetID() override { return static_cast<int32_t>(0x2000u | (m_nIDX & 0xFFFu)); }

private:
    std::wstring m_strName;
};

// The player's own tamer, named without a label.
class ChatOwnTamer : public CTamerUser
{
public:
    const wchar_t* GetName() override { return L"Myself"; }
    void SetRiding(bool bRiding) { m_nRideState = bRiding ? RIDE_ON : RIDE_OFF; }
};

// One notification: its id and the stream's bytes.
struct ChatNote
{
    int nID;
    std::vector<uint8_t> kBytes;
};

// A chat line as notification 3342 carries it.
struct ChatLine
{
    uint8_t nShadow = 0;
    int32_t nWidth = 0;
    float afColour[3] = {};
    int32_t nKind = 0;
    int32_t nExtra = 0;
    std::wstring strText;
};

class ChatObserver : public IUIContentObserver<ChatContents>
{
public:
    explicit ChatObserver(ChatContents& kModel);
    ~ChatObserver() override;
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;
    std::vector<int> Ids() const;
    // The 3342 lines (or those of another id carrying a line).
    std::vector<ChatLine> Lines(int nID = ChatContents::NOTIFY_LINE) const;
    std::vector<std::wstring> Texts(int nID = ChatContents::NOTIFY_LINE) const;

    std::vector<ChatNote> kSeen;

private:
    ChatContents& m_kModel;
};

class ChatConnection final : public ReadyGameConnectionTest
{
public:
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using GameConnectionTest::Deliver;
    using GameConnectionTest::ExpectNext;
    using GameConnectionTest::ExpectNothingBeforeMarker;
    using GameConnectionTest::printed;
    using ReadyGameConnectionTest::lines;

private:
    void TestBody() override {}
};

class ChatTest : public testing::Test
{
protected:
    static constexpr uint32_t kOwnTamerIndex = 1;
    static constexpr uint32_t kStartTick = 1000000;

    void SetUp() override;
    void TearDown() override;

    // Game event 35 with speaker id, kind, text and extra value.
    static void FireLine(int32_t nSpeaker, int32_t nKind, const std::wstring& strText, int32_t nExtra = 0);
    static void Fire(int nEvent, void* pPayload = nullptr);
    // Types the text into the line (activating it first) and presses Enter.
    void TypeAndEnter(const std::wstring& strText);
    // A tamer at table index nIndex (object id 0x2000 | nIndex) in the character manager.
    ChatSpeaker& PlaceSpeaker(uint32_t nIndex, const wchar_t* szName);
    std::vector<int>& Printed() { return m_kNet.printed->kPrinted; }
    // The codes printed with their first argument as a number (-1 without one).
    std::vector<std::pair<int, int32_t>> kPrintedValues;
    // Game events fired by the chat and seen by the test: the id and the text it carried.
    std::vector<std::pair<int, std::wstring>> kFired;
    std::vector<int32_t> kFiredIds; // event 174's object ids

    ChatConnection m_kNet;
    std::unique_ptr<FakeClientClock> m_pClock;
    std::unique_ptr<FakeInterfaceHost> m_pInterface;
    ChatContents* m_pChat = nullptr; // the registry's
    std::unique_ptr<ChatObserver> m_pSeen;
    CCharMng m_kCharacters;
    ChatOwnTamer m_kOwnTamer;
    sMACRO_KEY m_kBindings{};
    std::unique_ptr<cGameInput> m_pInput;
    std::unique_ptr<CDataMng> m_pData;
    HWND m_hWindow = nullptr;

    // The events the chat fires that the test watches (134: the friend and block adds).
    static constexpr int kNamedEvents[] = {ChatContents::kEventTradeByName, ChatContents::kEventInviteByName,
                                           ChatContents::kEventInviteTarget, ChatContents::kEventLeaveParty,
                                           ChatContents::kEventGuildInvite, 134};

private:
    void OnNamed(int nEvent, void* pPayload);
    template <int nEvent> void OnNamedEvent(void* pPayload) { OnNamed(nEvent, pPayload); }

    std::unique_ptr<ContentsSystem> m_pRegistry;
    std::map<uint32_t, std::unique_ptr<ChatSpeaker>> m_kPlaced;
    CCharMng* m_pSavedCharacters = nullptr;
    CDataMng* m_pSavedData = nullptr;
    void* m_pSavedAppWindow = nullptr;
};

} // namespace test
