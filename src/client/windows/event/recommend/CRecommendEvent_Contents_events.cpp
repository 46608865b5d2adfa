// The friend recommendation model's answers to the server (events 75-82, fired by the handlers of
// packets 3108-3112, 3129 and 3130) and to box 30492.
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"

#include "client/network/EventPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"

#include "net/NetAssert.h"

#include <cstring>

namespace {

constexpr uint8_t kInfoReceived = 1;
enum eANSWER : uint16_t { ANSWER_DECLINE = 0, ANSWER_ACCEPT = 1 };
constexpr uint16_t kAnswerAdded = 100;
constexpr uint8_t kRewardRefused = 9;
constexpr uint8_t kRewardGiven = 101;
constexpr uint8_t kEventEnded = 0;

constexpr int kMsgFailed = 30491;
constexpr int kMsgAdded = 30494;
constexpr int kMsgRewardRefused = 30497;
// Also the base for the numbered messages: OnGoalReached adds the goal number to it.
constexpr int kMsgGoalReached = 30806;

// The answer codes of a registration (3109) and the message each prints with the name.
struct sANSWER_MESSAGE
{
    uint16_t nAnswer;
    int nMessage;
};
// Several codes share one message. Code 100, the success, is left out on purpose of this search,
// because OnAddResult has to store the friend as well as print.
constexpr sANSWER_MESSAGE kAnswerMessages[] = {
    {0, kMsgFailed}, {5, kMsgFailed}, {1, 30495}, {7, 30495}, {2, 30493}, {3, 30068},
    {9, 30068},      {99, 30068},     {4, 30496}, {10, 30496}, {6, 30498},
};

// Takes the name by value so that data() gives a writable buffer, and whatever is done with it
// can't reach the caller's string.
void PrintWithName(int nMessage, std::wstring strName)
{
    PrintMessageByCode(nMessage, strName.data());
}

} // namespace

void CRecommendEvent_Contents::OnInfo(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kList = *static_cast<const net::sRECOMMEND_LIST*>(pPayload);
    // Any other mode clears only the flag. Friends, goals and state stay as they were, and the
    // button isn't opened.
    if (kList.nMode != kInfoReceived) {
        m_nInfoReceived = 0;
        return;
    }
    // Empty entries are stored too, so the records keep the order of the server's list. Their
    // kind, neither 1 nor 2, marks them as empty.
    for (const net::sRECOMMEND_ENTRY& kEntry : kList.kEntries) {
        sFRIEND kFriend;
        kFriend.nKind = kEntry.nSlotState;
        kFriend.strName = RecommendName(kEntry.strName);
        // The handler hands the ten goal bytes on as the three numbers they were read into.
        std::memcpy(&kFriend.aGoalStates[0], &kEntry.nFirst, sizeof(kEntry.nFirst));
        // Offsets 0, 4 and 8 put the bytes of the three numbers back to back, so the state in slot
        // 5 is the second byte of nSecond.
        std::memcpy(&kFriend.aGoalStates[4], &kEntry.nSecond, sizeof(kEntry.nSecond));
        std::memcpy(&kFriend.aGoalStates[8], &kEntry.nThird, sizeof(kEntry.nThird));
        m_kFriends.push_back(kFriend);
    }
    // Goals, flag and state are all in place before the window opens, so anything that reads the
    // model from then on finds it complete.
    LoadGoals();
    m_nInfoReceived = 1;
    m_nState = kList.nValue;
    cGameInterface::OpenWindowSafe(WT_RECOMMEND_EVENT_BUTTON, 0, 0, true);
}

void CRecommendEvent_Contents::OnRequest(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The box's result carries no name, so the name is kept here for OnRequestAnswered to send
    // back.
    m_strRequester = RecommendName(static_cast<const wchar_t*>(pPayload));
    PrintWithName(kMsgRequest, m_strRequester);
}

// Both rows of box 30492 hand its result on: 0 the box went without an answer (the request is declined,
// the registration goes on), 1 OK, 2 Cancel or the count-down's end. The box's opening fires no result.
void CRecommendEvent_Contents::OnRequestAnswered(void* pPayload)
{
    if (pPayload == nullptr || m_strRequester.empty())
        return;
    int32_t nResult = 0;
    std::memcpy(&nResult, pPayload, sizeof(nResult));
    uint16_t nAnswer = ANSWER_DECLINE;
    switch (nResult) {
    case cMessageBox::RESULT_OPEN:
        break;
    case cMessageBox::RESULT_OK:
        // Both OK and Cancel end the registration at once, without waiting for the server's reply.
        // From then on IsRegistering is false and OpenEvent no longer brings up the naming dialog.
        m_nState = 0;
        nAnswer = ANSWER_ACCEPT;
        break;
    case cMessageBox::RESULT_CANCEL:
        m_nState = 0;
        break;
    // Other results send nothing and leave the registration as it is.
    default:
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendRecommendEvent_3109(nAnswer, m_strRequester.c_str());
}

void CRecommendEvent_Contents::OnAddResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const net::sRECOMMEND_ANSWER*>(pPayload);
    const std::wstring strName = RecommendName(kAnswer.strName);
    for (const sANSWER_MESSAGE& kRow : kAnswerMessages) {
        if (kRow.nAnswer == kAnswer.nAnswer) {
            PrintWithName(kRow.nMessage, strName);
            return;
        }
    }
    if (kAnswer.nAnswer == kAnswerAdded) {
        // A record of another kind would count as an empty entry, so none is added.
        if (kAnswer.nKind != KIND_RECOMMENDED && kAnswer.nKind != KIND_RECOMMENDER)
            return;
        PrintWithName(kMsgAdded, strName);
        sFRIEND kFriend;
        kFriend.nKind = kAnswer.nKind;
        kFriend.strName = strName;
        // The new friend starts with every goal state at 0, which is GOAL_RUNNING. It is added
        // before the window opens so that the window can already list it.
        m_kFriends.push_back(kFriend);
        cGameInterface::OpenWindowSafe(WT_RECOMMEND_EVENT, 0, 0, true);
        m_nState = 0;
        return;
    }
    // The server's code never stops the program with a box: the report goes to the log.
    LogAssertReport("CRecommendEvent_Contents::RecvFriendlyAddAnswerInfo", "false", "친구 초대 관련 오류 nAnswer:%d",
                    static_cast<int>(kAnswer.nAnswer));
}

void CRecommendEvent_Contents::OnGoalReached(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kReached = *static_cast<const net::sRECOMMEND_ANSWER*>(pPayload);
    const std::wstring strName = RecommendName(kReached.strName);
    // In this packet nAnswer holds the goal number. For kind 1 the message is 30806 without a
    // name; otherwise goal 3 gives 30806 + 3 = 30809 with the friend's name. Goal 0 of another
    // kind prints nothing, but its state is still updated below.
    if (kReached.nKind == KIND_RECOMMENDED)
        PrintMessageByCode(kMsgGoalReached);
    else if (kReached.nAnswer != 0)
        PrintWithName(kMsgGoalReached + kReached.nAnswer, strName);
    UpdateGoalState(GOAL_READY, kReached.nKind, kReached.nAnswer, strName);
}

void CRecommendEvent_Contents::OnRewardResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kSlot = *static_cast<const net::sRECOMMEND_SLOT*>(pPayload);
    const std::wstring strName = RecommendName(kSlot.strName);
    // Only 101 changes a goal state. Code 9 has its own message, and every other code prints the
    // general failure.
    if (kSlot.nResult == kRewardRefused)
        PrintWithName(kMsgRewardRefused, strName);
    else if (kSlot.nResult == kRewardGiven)
        UpdateGoalState(GOAL_RECEIVED, kSlot.nKind, kSlot.nSlot, strName);
    else
        PrintWithName(kMsgFailed, strName);
}

void CRecommendEvent_Contents::UpdateGoalState(uint8_t nState, int nKind, int nGoal, const std::wstring& strName)
{
    sFRIEND* pFriend = FindFriendRecord(nKind, strName);
    // For an unknown friend neither the state nor the windows change.
    if (pFriend == nullptr)
        return;
    // The goal number is itself the index, so goal 1 is in slot 1, unlike the position used by
    // GetGoal. The number comes from the server, and this test keeps the write inside the ten
    // slots.
    if (nGoal >= 0 && nGoal < kGoalSlots)
        pFriend->aGoalStates[nGoal] = nState;
    // Observers have to read the values in the order written here: goal, state, kind, name.
    ContentsStream kStream;
    kStream.WriteInt(nGoal);
    kStream.WriteInt(nState);
    kStream.WriteInt(nKind);
    kStream.WriteWString(strName);
    Notify(NOTIFY_GOAL_STATE, kStream, &IUIContentObserver<CRecommendEvent_Contents>::Notify);
}

void CRecommendEvent_Contents::OnRename(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kStream = *static_cast<ContentsStream*>(pPayload);
    // The kind is read straight from the first byte, so there must be at least one. The two names
    // follow from position 1.
    if (kStream.GetSize() == 0)
        return;
    kStream.SetReadPos(0);
    const int nKind = kStream.GetData()[0];
    kStream.SetReadPos(1);
    std::wstring strOld;
    std::wstring strNew;
    if (!kStream.ReadWString(strOld) || !kStream.ReadWString(strNew))
        return;
    // Stored names are already cut, so an uncut old name longer than the limit would find no
    // friend.
    strOld = RecommendName(strOld);
    strNew = RecommendName(strNew);
    sFRIEND* pFriend = FindFriendRecord(nKind, strOld);
    if (pFriend == nullptr)
        return;
    pFriend->strName = strNew;
    ContentsStream kNotice;
    kNotice.WriteWString(strOld);
    kNotice.WriteWString(strNew);
    Notify(NOTIFY_RENAME, kNotice, &IUIContentObserver<CRecommendEvent_Contents>::Notify);
    // The selection is held by name, so it has to follow the change or RequestReward would no
    // longer find the friend. Observers are told first, and during the notification
    // GetSelectedFriend still returns the old name.
    if (m_strSelected == strOld)
        m_strSelected = strNew;
}

void CRecommendEvent_Contents::OnState(void* pPayload)
{
    // Only the value 0 is acted on; any other state leaves the model and the button alone.
    if (pPayload == nullptr || *static_cast<const uint8_t*>(pPayload) != kEventEnded)
        return;
    m_nState = 0;
    Reset();
    cGameInterface::CloseWindowSafe(WT_RECOMMEND_EVENT_BUTTON);
}
