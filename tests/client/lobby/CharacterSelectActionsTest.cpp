// Character selection: starting, deleting, the deletion date, the accepted selection, and the gate's answers
// arriving from a loopback gate server.
#include "CharacterSelectTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGate.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/option/COptionMng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/eGameEvent.h"

#include "support/net/LoopbackGameServer.h"
#include "support/net/lobby/LobbyTestSupport.h"
#include "support/net/lobby/NetworkTestSupport.h"

#include <cwchar>
#include <filesystem>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

// Drives the character selection through direct calls and fired game events, then reads back the
// message codes printed and closed, the observers' notifications and the flow on top. The fixture
// builds one list per test and lets the flow change run before it empties the message records, so
// a test sees only what its own steps caused. Tests that expect a packet start a loopback gate
// first, and the other tests of this fixture run without one. The last test goes the opposite way:
// the gate sends bytes, and the test pumps until the slots show the result.
class CharacterActionsTest : public CharacterSelectTest
{
protected:
    // Slots [character, empty open, empty locked].
    void SetUp() override
    {
        CharacterSelectTest::SetUp();
        // Set before the list is sent, because the slot records follow these counts: slots 0 and 1
        // come out open and slot 2 locked.
        SetServerSlots(2, 1);
        SendList({Character(0, 80001)});
        m_pFlows->Update();
        m_kMessages.kPrinted.clear();
        // The arriving list closes the waiting box, which leaves its code here. Both records start
        // empty so that exact comparisons hold only the codes of the test itself.
        m_kMessages.kClosed.clear();
    }
    // Stands in for the gate's answer to a delete request. The event gets a pointer to a local, so
    // the result can only be read while FireEvent runs; the callers rely on this and check the
    // effects straight afterwards.
    void Delete(uint32_t nResult, const std::string& strText = {})
    {
        sCHARACTER_DELETE_RESULT kResult;
        kResult.nResult = nResult;
        kResult.strText = strText;
        g_pGameEventMng->FireEvent(GE_CHARACTER_DELETE_RESULT, &kResult);
    }
};

// Counts game event 23.
struct EnterCounter
{
    void OnEnter(void*) { ++nCount; }
    int nCount = 0;
};

TEST_F(CharacterActionsTest, StartAsOneTable)
{
    struct sCASE
    {
        int nSlot;
        bool bAnswer;
        std::vector<int> kPrinted;
        int nTopFlow;
    };
    // The rows share one screen, so their order matters. Slot 1 is open and empty, and starting it
    // moves on to tamer creation. The last row expects the same flow only because nothing has
    // moved it back, not because slot 0 leads there.
    const std::vector<sCASE> kCases = {
        {-1, false, {CharacterSelectContents::kMsgStartNoSlot}, FLOW_CHARACTER_SELECT},
        {2, false, {CharacterSelectContents::kMsgLockedSlot}, FLOW_CHARACTER_SELECT},
        {1, true, {}, FLOW_CHARACTER_CREATE},
        {0, false, {}, FLOW_CHARACTER_CREATE}, // no gate client: no box, nothing sent
    };
    for (const sCASE& kCase : kCases) {
        m_kMessages.kPrinted.clear();
        Select()->SelectSlot(kCase.nSlot);
        EXPECT_EQ(kCase.bAnswer, Select()->StartSelected()) << "slot " << kCase.nSlot;
        EXPECT_EQ(kCase.kPrinted, m_kMessages.kPrinted) << "slot " << kCase.nSlot;
        EXPECT_EQ(kCase.nTopFlow, TopFlowAfterFrame()) << "slot " << kCase.nSlot;
    }
}

// The counterpart of the table's last row: the same slot 0 answers true once a gate client exists.
TEST_F(CharacterActionsTest, StartingACharacterShowsTheWaitingBoxAndSendsItsSlot)
{
    auto pGate = StartGateServer();
    Select()->SelectSlot(0);
    EXPECT_TRUE(Select()->StartSelected());
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgWaiting}), m_kMessages.kPrinted);
    test::PeerFrame kFrame;
    // An assertion, because the payload read below means nothing if no frame came within the wait.
    ASSERT_TRUE(pGate->WaitForFrameOfType(protocol::TypeTamerSelect, kFrame, kWaitMs));
    test::PayloadReader kReader(kFrame.payload);
    // The slot index is the first 32-bit number of the payload.
    EXPECT_EQ(0u, kReader.U32());
}

TEST_F(CharacterActionsTest, CreateWithoutAFreeOpenSlotPrints10023)
{
    // This list replaces the one from the fixture. With slots 0 and 1 taken, only the locked slot
    // 2 is empty, and that does not count as free.
    SendList({Character(0, 80001), Character(1, 80002, L"Ann")});
    EXPECT_FALSE(Select()->GoToCreate());
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgNoFreeSlot}), m_kMessages.kPrinted);
}

TEST_F(CharacterActionsTest, DeleteRequestsWithoutTextRecordOrCharacterSendNothing)
{
    EXPECT_FALSE(Select()->RequestDelete(nullptr));
    Select()->SelectSlot(-1);
    EXPECT_FALSE(Select()->RequestDelete(L"word"));
    // Exactly one code after two refusals: the missing selection prints, while the null text
    // before it was refused silently.
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgDeleteNoSlot}), m_kMessages.kPrinted);
    m_kMessages.kPrinted.clear();
    // Slot 1 has a record but no character. That is refused without a message, unlike having no
    // slot selected.
    Select()->SelectSlot(1);
    EXPECT_FALSE(Select()->RequestDelete(L"word")) << "an empty slot";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(CharacterActionsTest, DeletingACharacterSendsItsSlotWithTheTextOrItsDigest)
{
    struct sCASE
    {
        int nKind;
        bool bPlainText;
    };
    // Kind 1 sends the text itself, kind 3 its digest.
    for (const sCASE& kCase : {sCASE{1, true}, sCASE{3, false}}) {
        m_pConfig->SetPasswordKind(kCase.nKind);
        auto pGate = StartGateServer();
        Select()->SelectSlot(0);
        EXPECT_TRUE(Select()->RequestDelete(L"Delete"));
        test::PeerFrame kFrame;
        ASSERT_TRUE(pGate->WaitForFrameOfType(protocol::TypeDeleteCharacter, kFrame, kWaitMs));
        test::PayloadReader kReader(kFrame.payload);
        EXPECT_EQ(0u, kReader.U32());
        // Skips the four bytes of the slot index. The rest is searched rather than compared whole,
        // so the check does not depend on how the text is framed.
        const std::string strRest(kFrame.payload.begin() + 4, kFrame.payload.end());
        EXPECT_EQ(kCase.bPlainText, strRest.find("Delete") != std::string::npos) << "kind " << kCase.nKind;
        // Both forms are checked in both rows, so kind 3 fails if the plain text travels along
        // with the digest, and kind 1 fails if a digest is added.
        EXPECT_EQ(!kCase.bPlainText, strRest.find("f2a6c498fb90ee345d997f888fce3b18") != std::string::npos)
            << "kind " << kCase.nKind << ": the MD5 digest of \"Delete\"";
        // Clears this round's network state, so the next kind is sent through a gate of its own.
        nettest::ResetNetwork();
    }
}

TEST_F(CharacterActionsTest, ResultOneForgetsTheCharacterAndEndsTheSelection)
{
    // The remembered slot equals the one deleted below, which is the case where it must fall back
    // to -1.
    m_pResist->m_AccountS.nLastSlot = 0;
    Select()->SelectSlot(0);
    std::vector<std::pair<int, int>> kNotes;
    struct Window : IUIContentObserver<CharacterSelectContents>
    {
        std::vector<std::pair<int, int>>* pNotes;
        void Notify(const int& nID, ContentsStream& kStream) override
        {
            // Neither a slot nor the -1 of an ended selection, so a value that the stream did not
            // supply stands out in the notes.
            int32_t nValue = -99;
            kStream.ReadInt(nValue);
            pNotes->push_back({nID, nValue});
        }
    } kWindow;
    kWindow.pNotes = &kNotes;
    // Registered after SelectSlot(0), so the notes hold only what the deletion causes.
    Select()->AddObserver(CharacterSelectContents::NOTIFY_DELETED, &kWindow);
    Select()->AddObserver(CharacterSelectContents::NOTIFY_SELECTION, &kWindow);
    Delete(1);
    // The window is a local object and has to be unregistered before it goes out of scope.
    Select()->RemoveObserver(&kWindow);
    const CharacterSelectContents::sSlotInfo* pSlot = Select()->FindSlot(0);
    // Deleting empties the record but does not remove it: the slot can still be found, with its
    // number and its open state unchanged.
    ASSERT_NE(nullptr, pSlot);
    EXPECT_FALSE(pSlot->HasCharacter());
    EXPECT_EQ(0, pSlot->nSlot);
    EXPECT_EQ(0, pSlot->bLocked);
    EXPECT_EQ(nullptr, pSlot->pTamer);
    EXPECT_EQ(0, m_pCharMng->TempChars().GetCount()) << "the models went back to the manager";
    EXPECT_EQ(-1, m_pResist->m_AccountS.nLastSlot);
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgDeleted}), m_kMessages.kPrinted);
    // The order is part of the check: the window first hears which slot was deleted, then that
    // nothing is selected.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{CharacterSelectContents::NOTIFY_DELETED, 0},
                                                 {CharacterSelectContents::NOTIFY_SELECTION, -1}}),
              kNotes);
    EXPECT_EQ(-1, Select()->GetSelectedSlot());
}

TEST_F(CharacterActionsTest, ResultOneKeepsAnotherRememberedSlot)
{
    // Slot 1 is remembered while slot 0 is deleted, so the value must stay. Only a match with the
    // deleted slot resets it.
    m_pResist->m_AccountS.nLastSlot = 1;
    Select()->SelectSlot(0);
    Delete(1);
    EXPECT_EQ(1, m_pResist->m_AccountS.nLastSlot);
}

TEST_F(CharacterActionsTest, RefusalsPrintTheMessageOfThePasswordKind)
{
    // For result 2 the password kind picks the message. Kind 5 has none and prints nothing.
    const std::vector<std::pair<int, std::vector<int>>> kCases = {
        {3, {10043}}, {2, {10044}}, {1, {10045}}, {4, {10046}}, {5, {}}};
    for (const auto& [nKind, kPrinted] : kCases) {
        m_kMessages.kPrinted.clear();
        m_pConfig->SetPasswordKind(nKind);
        Delete(2);
        EXPECT_EQ(kPrinted, m_kMessages.kPrinted) << "kind " << nKind;
    }
    m_kMessages.kPrinted.clear();
    // The kind is still 5 from the last row, which printed nothing for result 2, so the message
    // for result 0 does not come from the kind.
    Delete(0);
    EXPECT_EQ((std::vector<int>{10043}), m_kMessages.kPrinted) << "result 0";
    m_kMessages.kPrinted.clear();
    Delete(9);
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "another result";
}

TEST_F(CharacterActionsTest, TheDeletionDateIsTheServersDatePlusAWeek)
{
    // Seven days are added and carried over by the length of the month: 25 + 7 = 32, less the 29
    // days of February 2024, gives March 3, and December 28 gives 35 - 31 = January 4 of the next
    // year. Leading zeros go from month and day. Without a time, the space after the date remains.
    const std::vector<std::pair<std::string, std::wstring>> kCases = {
        {"2024-02-25 10:00", L"2024/3/3 10:00"}, {"2023-12-28 09:00", L"2024/1/4 09:00"},
        {"2023-04-25 08:00", L"2023/5/2 08:00"}, {"2024-13-01 07:00", L"2024/13/1 07:00"},
        {"2024-02-25", L"2024/3/3 "},           {"2100-02-25 06:00", L"2100/3/3 06:00"},
        {"2024-01-10 05:00", L"2024/1/17 05:00"}};
    std::wstring strShown;
    m_kMessages.kOnPrint = [&](int nCode, void* P1) {
        // The code is tested before the cast, so that the parameter of some other message is not
        // read as wide text.
        if (nCode == CharacterSelectContents::kMsgDeleteDate && P1 != nullptr)
            strShown = static_cast<const wchar_t*>(P1);
    };
    for (const auto& [strText, strExpected] : kCases) {
        // Emptied for each row, so a row that prints nothing fails instead of matching the date
        // before it.
        strShown.clear();
        Delete(3, strText);
        EXPECT_EQ(strExpected, strShown) << strText;
    }
    m_kMessages.kPrinted.clear();
    Delete(3, "");
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "an empty date shows nothing";
}

TEST_F(CharacterActionsTest, AnAcceptedSelectionRemembersTheSlotAndEntersTheGameServerOnce)
{
    EnterCounter kCounter;
    g_pGameEventMng->AddEvent(GE_GAME_SERVER_ENTER, &kCounter, &EnterCounter::OnEnter);
    // Nothing here asks it to load, so the option found below must have come in through the
    // accepted selection.
    COptionMng kOptions;
    // The option file lives in the character's folder below the account's and the server's.
    wcsncpy(m_pResist->m_szAccountName, L"acct", 5);
    // The count of 6 covers the five letters and the terminator, which wcsncpy would not write
    // with a count of 5.
    wcsncpy(m_pResist->m_szServerName, L"Alpha", 6);
    struct sCASE
    {
        int nMapID;
        bool bNewPlayer;
    };
    // Map 0 marks a character that has not entered the game yet, so it counts as a new player; one
    // with a real map does not.
    for (const sCASE& kCase : {sCASE{0, true}, sCASE{kTownMap, false}}) {
        SendList({Character(0, 80001, L"Rin", kPlainPelko, kCase.nMapID)});
        kCounter.nCount = 0;
        // Starts as the opposite of the expected value, so each row passes only if the selection
        // writes the flag. The build flag and the current server are preset to wrong values for
        // the same reason.
        g_bNewPlayerEntry = !kCase.bNewPlayer;
        g_bFirstBuild = false;
        m_pConfig->SetCurrentServer(0, L"");
        m_kMessages.kClosed.clear();
        // The success event carries no data, so the slot to remember and the character's name come
        // from this selection.
        Select()->SelectSlot(0);
        g_pGameEventMng->FireEvent(GE_TAMER_SELECT_SUCCESS, nullptr);
        EXPECT_EQ(0, m_pResist->m_AccountS.nLastSlot);
        EXPECT_TRUE(m_pResist->m_bCharacterLoaded) << "the character's settings";
        EXPECT_STREQ(L"Rin", m_pResist->m_szCharacterName);
        EXPECT_NE(nullptr, kOptions.GetOption(COptionMng::OPTION_CHAT_MAIN, true)) << "\"OPTION.info\" was loaded";
        EXPECT_EQ(kCase.bNewPlayer, g_bNewPlayerEntry) << "map " << kCase.nMapID;
        EXPECT_TRUE(g_bFirstBuild);
        EXPECT_EQ(kServerID, m_pConfig->GetCurrentServerID());
        EXPECT_STREQ(L"Alpha", m_pConfig->GetCurrentServerName());
        EXPECT_EQ(1, kCounter.nCount);
        EXPECT_EQ((std::vector<int>{CharacterSelectContents::kMsgWaiting}), m_kMessages.kClosed);
    }
    // The counter is a local, so its handler must go before the test returns. The two flags below
    // are globals and would otherwise carry over into later tests.
    g_pGameEventMng->RemoveOwnerEvents(&kCounter);
    g_bNewPlayerEntry = false;
    g_bFirstBuild = false;
}

TEST_F(CharacterActionsTest, TheDeleteConfirmationAsksTheWindowForThePopup)
{
    std::vector<int> kNotes;
    struct Window : IUIContentObserver<CharacterSelectContents>
    {
        std::vector<int>* pNotes;
        void Notify(const int& nID, ContentsStream&) override { pNotes->push_back(nID); }
    } kWindow;
    kWindow.pNotes = &kNotes;
    Select()->AddObserver(CharacterSelectContents::NOTIFY_DELETE_QUESTION, &kWindow);
    // The event only makes the content notify its window; showing the popup is left to the
    // observer.
    g_pGameEventMng->FireEvent(GE_DELETE_CONFIRM, nullptr);
    Select()->RemoveObserver(&kWindow);
    EXPECT_EQ((std::vector<int>{CharacterSelectContents::NOTIFY_DELETE_QUESTION}), kNotes);
}

} // namespace
} // namespace lobbytest

namespace lobbytest {
namespace {

using CharacterGateTest = CharacterSelectTest;

// Builds one entry of the gate's character list. Slot, tamer type and name vary, while map, levels
// and partner are fixed, so the checks can rely on the map name "Town".
nettest::WireCharacter WireTamer(uint8_t nSlot, uint32_t nTamerType, const std::string& strName)
{
    nettest::WireCharacter kCharacter;
    kCharacter.slot = nSlot;
    kCharacter.mapID = kTownMap;
    kCharacter.tamerType = nTamerType;
    kCharacter.tamerLevel = 30;
    kCharacter.tamerName = strName;
    kCharacter.partnerType = kPlainPelko;
    kCharacter.partnerLevel = 20;
    kCharacter.partnerName = "Pip";
    return kCharacter;
}

TEST_F(CharacterGateTest, TheGatesAnswersReachTheScreen)
{
    SetServerSlots(3, 0);
    auto pGate = StartGateServer();
    test::ByteWriter kList;
    WireTamer(0, 80002, "Rin").Write(kList);
    // Slot 1 is left out: an entry is placed by the slot number it carries, not by its position in
    // the list.
    WireTamer(2, 80005, "Kai").Write(kList);
    // The end mark follows the last entry in place of another slot number.
    kList.U8(protocol::CharacterListEnd);
    ASSERT_TRUE(pGate->SendBurst({nettest::Frame(protocol::TypeCharacterList, kList)}));
    // The bytes arrive through a real socket, so the test pumps until the effect shows. The
    // assertion stops the test before the lookups below use slots that were never filled.
    ASSERT_TRUE(PumpUntil([&] { return Select()->HasAnyCharacter(); }));
    EXPECT_EQ(L"Kai", Select()->FindSlot(2)->strTamerName);
    EXPECT_EQ(4, Select()->FindSlot(2)->nIconIndex);
    EXPECT_EQ(L"Town", Select()->FindSlot(0)->strMapName);
    EXPECT_EQ(FLOW_CHARACTER_SELECT, TopFlowAfterFrame());

    // The delete answer below holds just the result 1 and no slot, so the character that goes is
    // the one selected here.
    Select()->SelectSlot(2);
    ASSERT_TRUE(pGate->SendBurst({nettest::Frame(protocol::TypeDeleteCharacter, test::ByteWriter().U32(1))}));
    ASSERT_TRUE(PumpUntil([&] { return !Select()->FindSlot(2)->HasCharacter(); }));
    EXPECT_TRUE(WasPrinted(CharacterSelectContents::kMsgDeleted));
}

} // namespace
} // namespace lobbytest
