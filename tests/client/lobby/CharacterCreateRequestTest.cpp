/*
 * Checks how the character creation contents judge names, send the name check and the creation
 * record, and react to the server's answers. The tests call the contents directly, without a
 * window, and choose a tamer and partner first where the rule under test comes after that choice.
 * Requests are judged by the frames the test's gate server receives. Answers are played in as game
 * events, and their outcome is read from printed codes, closed messages, kept names and the flow
 * on top.
 */
#include "CharacterCreateTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/ime/CIMEContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lobbytest {
namespace {

using Contents = CharacterCreateContents;

// The name a 1302 frame carries: a length byte, the bytes, a zero.
std::string NameOf(const std::vector<uint8_t>& kPayload)
{
    if (kPayload.empty() || kPayload.size() < 1u + kPayload[0])
        return "<none>";
    return std::string(kPayload.begin() + 1, kPayload.begin() + 1 + kPayload[0]);
}

uint32_t U32At(const std::vector<uint8_t>& kBytes, size_t nOffset)
{
    // Copied as bytes because the offsets used, 1 and 38, are not multiples of four. There is no
    // range check, so the caller asserts the record size first.
    uint32_t nValue = 0;
    std::memcpy(&nValue, kBytes.data() + nOffset, sizeof(nValue));
    return nValue;
}

class CharacterCreateRequestTest : public CharacterCreateTest
{
protected:
    // The payload is the address of the parameter and is gone once the call returns, so a handler
    // has to read it while the event is being fired.
    void Answer(int nEvent, uint32_t nResult) { g_pGameEventMng->FireEvent(nEvent, &nResult); }
    // The printed codes since the last call.
    std::vector<int> TakePrinted()
    {
        std::vector<int> kCodes = m_kMessages.kPrinted;
        m_kMessages.kPrinted.clear();
        return kCodes;
    }
};

// A tamer is chosen first, since without one the answer would be the nothing-chosen code. The rows
// show the limits: 13 characters and 2 are refused, 12 pass, and "ab c" has a permitted length but
// fails on its blank. The valid name stands last, so a frame sent for an earlier row would be
// received before it.
TEST_F(CharacterCreateRequestTest, NameRulesAsATable)
{
    auto pGate = StartGateServer();
    Choose();
    const struct
    {
        const wchar_t* szName;
        std::vector<int> kPrinted;
    } kCases[] = {
        {L"abcdefghijklm", {Contents::kMsgBadLength}}, // 13 characters
        {L"", {Contents::kMsgBadLength}},
        {L"ab", {Contents::kMsgBadLength}},
        {L"ab c", {Contents::kMsgBadText}},
        {L"\uD55C\uAE00\uC774\uB984", {Contents::kMsgBadText}}, // Hangul
        {L"myevil1", {Contents::kMsgBadText}},                   // a forbidden word
        {L"abc_DEF_1234", {}},
    };
    for (const auto& kCase : kCases) {
        Creation()->CheckTamerName(kCase.szName);
        EXPECT_EQ(kCase.kPrinted, TakePrinted()) << testing::PrintToString(std::wstring(kCase.szName));
    }
    EXPECT_EQ("abc_DEF_1234", NameOf(Received(*pGate, protocol::TypeNameCheck)))
        << "the first name check that went out is the valid one";
    EXPECT_EQ(L"abc_DEF_1234", Creation()->GetTamerName());
}

// The name itself is valid, so the missing tamer is what gets refused. No choice reads -1 before
// the first reset and 0 after one, and both must count as nothing chosen.
TEST_F(CharacterCreateRequestTest, NoTamerChosenPrints10027FreshAndAfterReset)
{
    auto pGate = StartGateServer();
    EXPECT_EQ(-1, Creation()->GetSelectedTamer());
    Creation()->CheckTamerName(L"Rin_01");
    EXPECT_EQ((std::vector<int>{Contents::kMsgNothingChosen}), TakePrinted());
    Creation()->Reset();
    EXPECT_EQ(0, Creation()->GetSelectedTamer());
    Creation()->CheckTamerName(L"Rin_01");
    EXPECT_EQ((std::vector<int>{Contents::kMsgNothingChosen}), TakePrinted());
    EXPECT_TRUE(Creation()->GetTamerName().empty());
}

TEST_F(CharacterCreateRequestTest, NameCheckAnswerOneOpensPartnerScreenOtherwise10022)
{
    m_pFlows->PushFlow(FLOW_CHARACTER_CREATE);
    ASSERT_EQ(FLOW_CHARACTER_CREATE, TopFlowAfterFrame());
    Answer(GE_NAME_CHECK_RESULT, 2);
    EXPECT_EQ((std::vector<int>{Contents::kMsgRefused}), TakePrinted());
    EXPECT_EQ(FLOW_CHARACTER_CREATE, TopFlowAfterFrame());
    Answer(GE_NAME_CHECK_RESULT, 1);
    EXPECT_EQ(FLOW_PELKO_CREATE, TopFlowAfterFrame());
    EXPECT_TRUE(TakePrinted().empty());
    g_pGameEventMng->FireEvent(GE_NAME_CHECK_RESULT, nullptr);
    EXPECT_TRUE(TakePrinted().empty()) << "a null payload is ignored";
}

// Slot 0 is taken, so the record must name slot 1. That the second press sent nothing shows in the
// next frame being the creation record.
TEST_F(CharacterCreateRequestTest, CreatePressedTwiceSendsOneCheckAndKeepsTheNameForTheRecord)
{
    auto pGate = StartGateServer();
    FillSlots({0});
    Choose();
    Creation()->CheckTamerName(L"Rin_01");
    Creation()->CheckTamerName(L"Rin_01");
    test::PeerFrame kFrame;
    ASSERT_TRUE(pGate->WaitForFrame(kFrame, kWaitMs));
    EXPECT_EQ(protocol::TypeNameCheck, kFrame.type);
    EXPECT_EQ("Rin_01", NameOf(kFrame.payload));
    EXPECT_EQ(L"Rin_01", Creation()->GetTamerName()) << "the check not sent keeps the name";
    Answer(GE_NAME_CHECK_RESULT, 1);

    ASSERT_TRUE(Creation()->CreateCharacter(L"Koro_01"));
    EXPECT_EQ((std::vector<int>{Contents::kMsgWaiting}), TakePrinted());
    ASSERT_TRUE(pGate->WaitForFrame(kFrame, kWaitMs));
    EXPECT_EQ(protocol::TypeCreate, kFrame.type) << "the second press sent no name check";
    const std::vector<uint8_t> kRecord = kFrame.payload;
    // The layout checked below: slot in byte 0, tamer in 1 to 4, its name in 5 to 37, partner in
    // 38 to 41, its name in 42 to 74, which makes 1 + 4 + 33 + 4 + 33 = 75.
    ASSERT_EQ(75u, kRecord.size());
    EXPECT_EQ(1, kRecord[0]) << "the first empty slot";
    EXPECT_EQ(static_cast<uint32_t>(kTamerRin), U32At(kRecord, 1));
    EXPECT_EQ("Rin_01", std::string(reinterpret_cast<const char*>(&kRecord[5])));
    EXPECT_EQ(static_cast<uint32_t>(kPartnerKoro), U32At(kRecord, 38));
    EXPECT_EQ("Koro_01", std::string(reinterpret_cast<const char*>(&kRecord[42])));
    // "Rin_01" ends at byte 10, so 11 to 37 must be zero; "Koro_01" ends at byte 48, so 49 to 74
    // must be.
    for (size_t i = 5 + 6; i < 38; ++i)
        EXPECT_EQ(0, kRecord[i]) << "byte " << i;
    for (size_t i = 42 + 7; i < 75; ++i)
        EXPECT_EQ(0, kRecord[i]) << "byte " << i;
}

TEST_F(CharacterCreateRequestTest, CreatingWithoutPartnerPrints10027AndSendsNothing)
{
    FillSlots({0});
    EXPECT_FALSE(Creation()->CreateCharacter(L"Koro_01"));
    EXPECT_EQ((std::vector<int>{Contents::kMsgNothingChosen}), TakePrinted()) << "fresh: -1";
    Creation()->Reset();
    EXPECT_FALSE(Creation()->CreateCharacter(L"Koro_01"));
    EXPECT_EQ((std::vector<int>{Contents::kMsgNothingChosen}), TakePrinted()) << "after a reset: 0";
}

TEST_F(CharacterCreateRequestTest, CreatingWithoutFreeSlotPrints10023)
{
    SetServerSlots(1, 0);
    FillSlots({0});
    Choose();
    EXPECT_FALSE(Creation()->CreateCharacter(L"Koro_01"));
    EXPECT_EQ((std::vector<int>{Contents::kMsgNoFreeSlot}), TakePrinted());
    EXPECT_TRUE(Creation()->GetPartnerName().empty()) << "nothing kept for a request not made";
}

TEST_F(CharacterCreateRequestTest, CreatingRefusesBadPartnerNames)
{
    FillSlots({0});
    Choose();
    EXPECT_FALSE(Creation()->CreateCharacter(L"ab"));
    EXPECT_EQ((std::vector<int>{Contents::kMsgBadLength}), TakePrinted());
}

TEST_F(CharacterCreateRequestTest, CreateAnswerZeroLeavesToCharacterSelection)
{
    const struct
    {
        std::vector<int> kStack;
    } kCases[] = {{{FLOW_CHARACTER_SELECT, FLOW_PELKO_CREATE}}, {{FLOW_PELKO_CREATE}}};
    for (const auto& kCase : kCases) {
        // Drops the stack left by the previous row, so the second row starts without a selection
        // screen underneath.
        m_pFlows->Release();
        for (const int nFlow : kCase.kStack) {
            m_pFlows->PushFlow(nFlow);
            TopFlowAfterFrame();
        }
        Choose();
        // Switched on beforehand so that finding it off proves the answer did it; the closed list
        // is cleared for the same reason.
        g_IMEContext.SetInputMode(true, 12, nullptr);
        m_kMessages.kClosed.clear();
        Answer(GE_CHARACTER_CREATE_RESULT, 0);
        EXPECT_FALSE(g_IMEContext.IsEditWantingIme()) << "the input method is off";
        EXPECT_TRUE(Closed(Contents::kMsgWaiting));
        EXPECT_EQ(0, Creation()->GetSelectedTamer()) << "reset";
        EXPECT_EQ(FLOW_CHARACTER_SELECT, TopFlowAfterFrame());
        EXPECT_EQ(1, m_pFlows->GetFlowCount());
    }
}

TEST_F(CharacterCreateRequestTest, CreateAnswersOtherThanZero)
{
    const struct
    {
        uint32_t nResult;
        std::vector<int> kPrinted;
    } kCases[] = {{9, {Contents::kMsgRefused}}, {10, {Contents::kMsgResult10}}, {7, {}}};
    for (const auto& kCase : kCases) {
        m_kMessages.kClosed.clear();
        Answer(GE_CHARACTER_CREATE_RESULT, kCase.nResult);
        EXPECT_EQ(kCase.kPrinted, TakePrinted()) << kCase.nResult;
        EXPECT_TRUE(Closed(Contents::kMsgWaiting)) << kCase.nResult;
    }
    // Result 7 printed nothing, so the arguments recorded last still belong to the message for
    // result 10.
    EXPECT_EQ(nullptr, m_kMessages.kLastArguments[0]) << "10025 with every argument 0";
}

} // namespace
} // namespace lobbytest
