/*
 * Builds the surroundings a chat model needs, drives the model and records what it does. SetUp
 * puts the test's own window, characters and data behind the global pointers, then creates the
 * contents and connects them; TearDown ends the users of these objects first and then puts the
 * saved pointers back. Tests act on the model through game events or typed lines. What comes out
 * is kept in two places: ChatObserver stores each notification as raw bytes and decodes them on
 * request, while OnNamed notes the game events the chat fires.
 */
#include "ChatTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/world/playerdata/cData_ServerSync.h"
#include "support/client/FakeContentsFactory.h"
#include "support/client/FakePartyContents.h"

#include <cstring>

namespace test {
namespace {

// Each call makes a new object for the caller to own. An id outside the three gives null.
IUIContentBase* MakeContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_CHAT: return new ChatContents;
    case CONTENTS_FRIEND_LIST: return new cFriendListContents;
    case CONTENTS_PARTY: return new FakePartyContents; // never a party
    default: return nullptr;
    }
}

float FloatAt(const std::vector<uint8_t>& kBytes, size_t nOffset)
{
    // A value that would reach past the end gives 0 instead of a read outside the buffer. memcpy
    // is used because the offsets, such as 5, are not aligned for a float.
    float fValue = 0.0f;
    if (nOffset + sizeof(fValue) <= kBytes.size())
        std::memcpy(&fValue, kBytes.data() + nOffset, sizeof(fValue));
    return fValue;
}

} // namespace

ChatObserver::ChatObserver(ChatContents& kModel) : m_kModel(kModel)
{
    // An id missing from this list never reaches kSeen, so a test waiting for a new notification
    // needs it added here.
    for (int nID : {ChatContents::NOTIFY_MODE, ChatContents::NOTIFY_MODE_LOOK, ChatContents::NOTIFY_MODE_DONE,
                    ChatContents::NOTIFY_LINE, ChatContents::NOTIFY_EDIT_STATE, ChatContents::NOTIFY_EMOTION,
                    ChatContents::NOTIFY_FILTER, ChatContents::NOTIFY_OWN_LINE, ChatContents::NOTIFY_NOTICE,
                    ChatContents::NOTIFY_NOTICE_DATA, ChatContents::NOTIFY_BATTLE_LOG})
        m_kModel.AddObserver(nID, this);
}

ChatObserver::~ChatObserver()
{
    // Uses the model, so the observer has to be destroyed while the model is still alive.
    m_kModel.RemoveObserver(this);
}

void ChatObserver::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // The bytes are copied from the start up to the write position, so the record outlives the
    // stream and leaves its read position alone.
    kSeen.push_back({nNotifyID, std::vector<uint8_t>(kStream.GetData(), kStream.GetData() + kStream.GetWritePos())});
}

std::vector<int> ChatObserver::Ids() const
{
    std::vector<int> kIds;
    for (const ChatNote& kNote : kSeen)
        kIds.push_back(kNote.nID);
    return kIds;
}

std::vector<ChatLine> ChatObserver::Lines(int nID) const
{
    std::vector<ChatLine> kLines;
    for (const ChatNote& kNote : kSeen) {
        // The fixed part takes 25 bytes: shadow at 0, width at 1, three colour floats at 5, 9 and
        // 13, kind at 17 and extra at 21. Anything shorter cannot be a line and is skipped.
        if (kNote.nID != nID || kNote.kBytes.size() < 25)
            continue;
        ChatLine kLine;
        kLine.nShadow = kNote.kBytes[0];
        std::memcpy(&kLine.nWidth, kNote.kBytes.data() + 1, 4);
        for (size_t i = 0; i < 3; ++i)
            kLine.afColour[i] = FloatAt(kNote.kBytes, 5 + 4 * i);
        std::memcpy(&kLine.nKind, kNote.kBytes.data() + 17, 4);
        std::memcpy(&kLine.nExtra, kNote.kBytes.data() + 21, 4);
        // The bytes go back into a stream so that its own ReadWString decodes the text, which
        // starts right after the fixed part at 25.
        ContentsStream kStream;
        for (uint8_t n : kNote.kBytes)
            kStream.WriteByte(n);
        kStream.SetReadPos(25);
        kStream.ReadWString(kLine.strText);
        kLines.push_back(kLine);
    }
    return kLines;
}

std::vector<std::wstring> ChatObserver::Texts(int nID) const
{
    std::vector<std::wstring> kTexts;
    for (const ChatLine& kLine : Lines(nID))
        kTexts.push_back(kLine.strText);
    return kTexts;
}

void ChatTest::SetUp()
{
    // The connection comes first because the print hook below is set on an object it owns.
    m_kNet.Start();
    m_pClock = std::make_unique<FakeClientClock>(kStartTick);
    m_pInterface = std::make_unique<FakeInterfaceHost>();
    // The first argument is read during the call, as only its address is passed on. A code printed
    // without one is noted as -1.
    m_kNet.printed->kOnPrintAll = [this](int nCode, const std::array<void*, 5>& kArgs) {
        kPrintedValues.emplace_back(nCode, kArgs[0] != nullptr ? *static_cast<const int32_t*>(kArgs[0]) : -1);
    };
    m_hWindow = CreateWindowExW(0, L"STATIC", L"chat test", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(m_hWindow, nullptr);
    m_pSavedAppWindow = g_hAppWindow;
    g_hAppWindow = m_hWindow;

    m_pSavedCharacters = g_pCharMng;
    m_kCharacters.InitTables();
    g_pCharMng = &m_kCharacters;
    m_kOwnTamer.m_nIDX = kOwnTamerIndex;
    m_kOwnTamer.m_pBaseStat = new CTamerUser::sUSER_STAT(&m_kOwnTamer);
    m_kOwnTamer.m_pBaseStat->m_nLevel = 30;
    m_kCharacters.AddTamer(kOwnTamerIndex, &m_kOwnTamer);
    m_kCharacters.SetMyTamer(&m_kOwnTamer);

    m_pSavedData = g_pDataMng;
    m_pData = std::make_unique<CDataMng>();
    g_pDataMng = m_pData.get();

    m_kBindings.SetDefaults();
    m_pInput = std::make_unique<cGameInput>();
    m_pInput->SetBindings(&m_kBindings);

    // Written out one by one because the event id is a template argument and must be a
    // compile-time constant. The manager passes on only the payload, so the handler knows its
    // event from that argument. A new entry in kNamedEvents needs its own line here.
    g_pGameEventMng->AddEvent(kNamedEvents[0], this, &ChatTest::OnNamedEvent<kNamedEvents[0]>);
    g_pGameEventMng->AddEvent(kNamedEvents[1], this, &ChatTest::OnNamedEvent<kNamedEvents[1]>);
    g_pGameEventMng->AddEvent(kNamedEvents[2], this, &ChatTest::OnNamedEvent<kNamedEvents[2]>);
    g_pGameEventMng->AddEvent(kNamedEvents[3], this, &ChatTest::OnNamedEvent<kNamedEvents[3]>);
    g_pGameEventMng->AddEvent(kNamedEvents[4], this, &ChatTest::OnNamedEvent<kNamedEvents[4]>);
    g_pGameEventMng->AddEvent(kNamedEvents[5], this, &ChatTest::OnNamedEvent<kNamedEvents[5]>);

    // The fake factory only has to live while the contents are created and connected, and is
    // dropped right after. ConnectAll waits until all three exist.
    auto pFakeContents = std::make_unique<FakeContentsFactory>(&MakeContents);
    m_pRegistry = std::make_unique<ContentsSystem>();
    for (const int nID : {CONTENTS_CHAT, CONTENTS_FRIEND_LIST, CONTENTS_PARTY})
        m_pRegistry->CreateContents(nID);
    m_pRegistry->ConnectAll();
    pFakeContents.reset();
    m_pChat = dynamic_cast<ChatContents*>(m_pRegistry->GetContents(CONTENTS_CHAT));
    ASSERT_NE(m_pChat, nullptr);
    m_pChat->OnGameEnter();
    m_pChat->ResetChatState();
    // Made last, so the notifications from entering the game and resetting the state are not in
    // the record and each test starts with an empty one.
    m_pSeen = std::make_unique<ChatObserver>(*m_pChat);
}

void ChatTest::TearDown()
{
    // The observer goes before the registry, since its destructor calls the model that the
    // registry owns.
    m_pSeen.reset();
    m_pRegistry.reset();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    m_pInput.reset();
    // The global is pointed away before the data it named is destroyed.
    g_pDataMng = m_pSavedData;
    m_pData.reset();
    // The speakers belong to m_kPlaced and the own tamer is a member of the fixture. They are
    // taken out of the table before they are destroyed and before Clear runs, so Clear does not
    // meet them.
    for (const auto& [nIndex, pSpeaker] : m_kPlaced)
        m_kCharacters.Tamers().Remove(nIndex);
    m_kPlaced.clear();
    m_kCharacters.Tamers().Remove(kOwnTamerIndex);
    m_kCharacters.SetMyTamer(nullptr);
    m_kCharacters.Clear();
    g_pCharMng = m_pSavedCharacters;
    g_hAppWindow = m_pSavedAppWindow;
    if (m_hWindow != nullptr)
        DestroyWindow(m_hWindow);
    m_pInterface.reset();
    m_pClock.reset();
    m_kNet.Stop();
}

void ChatTest::OnNamed(int nEvent, void* pPayload)
{
    // The payload's type depends on the event: an object id here, a friend record for 134 and a
    // text for the rest. The id goes to kFiredIds, and an entry with no text goes to kFired so
    // that the order of events is still complete there.
    if (nEvent == ChatContents::kEventInviteTarget) {
        kFiredIds.push_back(pPayload != nullptr ? *static_cast<const int32_t*>(pPayload) : -1);
        kFired.emplace_back(nEvent, L"");
    } else if (nEvent == 134) {
        const auto* pAdd = static_cast<const cData_ServerSync::sFRIEND_ADD*>(pPayload);
        // One event serves two commands, so it is noted under two numbers: 27 when nFriend is 1,
        // otherwise 28. A null payload counts as 28 with no text.
        kFired.emplace_back(pAdd != nullptr && pAdd->nFriend == 1 ? 27 : 28, pAdd != nullptr ? pAdd->strName : L"");
    } else {
        const auto* pText = static_cast<const std::wstring*>(pPayload);
        kFired.emplace_back(nEvent, pText != nullptr ? *pText : L"");
    }
}

void ChatTest::FireLine(int32_t nSpeaker, int32_t nKind, const std::wstring& strText, int32_t nExtra)
{
    sCHAT_MSG kLine(nSpeaker, nKind, strText);
    // The extra value travels in the message's flag field, which the constructor does not take
    // here.
    kLine.nFlag = nExtra;
    Fire(ChatContents::EVENT_LINE, &kLine);
}

void ChatTest::Fire(int nEvent, void* pPayload)
{
    g_pGameEventMng->FireEvent(nEvent, pPayload);
}

void ChatTest::TypeAndEnter(const std::wstring& strText)
{
    // Enter opens an inactive line and sends an active one. Opening it first makes the last Enter
    // the one that sends, whichever state the line was in.
    if (!m_pChat->IsEditActive())
        m_pChat->OnEnterKey();
    m_pChat->SetEditText(strText.c_str());
    m_pChat->OnEnterKey();
}

ChatSpeaker& ChatTest::PlaceSpeaker(uint32_t nIndex, const wchar_t* szName)
{
    auto pSpeaker = std::make_unique<ChatSpeaker>(szName);
    pSpeaker->m_nIDX = nIndex;
    pSpeaker->m_bVisible = 1;
    m_kCharacters.AddTamer(nIndex, pSpeaker.get());
    ChatSpeaker& kPlaced = *pSpeaker;
    // The table holds a plain pointer and m_kPlaced owns the speaker, so the returned reference
    // stays valid until TearDown. Use an index once per test, and not 1, which is the player's
    // own: placing a second speaker at an index destroys the first.
    m_kPlaced[nIndex] = std::move(pSpeaker);
    return kPlaced;
}

} // namespace test
