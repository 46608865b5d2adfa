#pragma once
// The friend recommendation event's model (content 16): a tamer names the friend who brought him in;
// both sides then have goals (the recommended friend reaching a level, entering a region, completing
// achievements) whose rewards each side claims. It holds the event state, the linked friends with
// their goal states and the goals of the event table's "FriendlyEvent" rows, answers the server's
// events 75-82, sends the requests, and tells its windows (cRecommendEvent, CRecommendEventButton)
// when a goal state (notification 0) or a friend's name (notification 1) changes.
//
// Files: CRecommendEvent_Contents.cpp (life, queries, requests), CRecommendEvent_Contents_events.cpp
// (the server's answers). One instance, made by the contents registry. Main thread only.

#include "client/shell/contents/IUIContentSubject.h"
#include "client/shell/contents/eContentsID.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CRecommendEvent_Contents : public IUIContentSubject<CRecommendEvent_Contents>
{
public:
    static constexpr int kContentsID = CONTENTS_RECOMMEND_EVENT;

    // The game events it answers.
    enum eEVENT : int {
        EVENT_INFO = 75,             // net::sRECOMMEND_LIST (3129)
        EVENT_REQUEST_ANSWERED = 76, // int32_t*: the result of box 30492 (null when the box opens)
        EVENT_ADD_RESULT = 77,       // net::sRECOMMEND_ANSWER (3109)
        EVENT_REWARD_RESULT = 78,    // net::sRECOMMEND_SLOT (3111)
        EVENT_RENAME = 79,           // ContentsStream: uint8 kind, old name, new name (3130)
        EVENT_REQUEST = 80,          // const wchar_t*: the asking tamer's name (3108)
        EVENT_GOAL_REACHED = 81,     // net::sRECOMMEND_ANSWER: kind, goal number, name (3110)
        EVENT_STATE = 82,            // uint8_t: 0 ends the event (3112)
    };
    // The notifications its windows observe.
    enum eNOTIFY : int {
        NOTIFY_GOAL_STATE = 0, // int goal number, int state, int kind, wide name
        NOTIFY_RENAME = 1,     // wide old name, wide new name
    };
    // Friend kinds: a friend the player recommended, the friend who recommended the player.
    enum eKIND : int { KIND_RECOMMENDED = 1, KIND_RECOMMENDER = 2 };
    enum eGOAL_STATE : uint8_t { GOAL_RUNNING = 0, GOAL_READY = 1, GOAL_RECEIVED = 2 };
    enum eGOAL_TYPE : int { GOAL_LEVEL = 1, GOAL_REGION = 2, GOAL_ACHIEVEMENTS = 3 };

    static constexpr int kGoalSlots = 10;
    static constexpr size_t kNameLimit = 32; // characters kept of any name
    static constexpr int kNamingPurpose = 125;
    static constexpr int kNamingSubID = 1;
    static constexpr int kMsgRequest = 30492;

    struct sFRIEND
    {
        std::wstring strName;
        int nKind = 0; // other than 1 and 2: an empty entry, never shown
        std::array<uint8_t, kGoalSlots> aGoalStates{};
    };
    struct sGOAL
    {
        int nGoal = 0; // 1..; the goal's position + 1
        int nSecond = 0;
        int nType = 0; // eGOAL_TYPE
        int nValue = 0;
    };

    CRecommendEvent_Contents();           // subscribes to its game events
    ~CRecommendEvent_Contents() override; // removes them

    // --- IUIContentBase ---
    int GetContentsID() const override { return kContentsID; }
    bool Initialize() override { return true; }
    void Uninitialize() override { Reset(); } // shutdown
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override; // pausing: the naming dialog goes
    void OnGameEnter() override; // asks for the event information (3129)
    void OnGameLeave() override; // the naming dialog goes, the model empties

    // Deletes the naming dialog and empties the state, the flag, the selection, friends and goals.
    void Reset();

    // --- queries of the windows ---
    int GetState() const { return m_nState; }
    bool IsInfoReceived() const { return m_nInfoReceived != 0; }
    // The state is 3 or 4: the player may still name his recommender.
    bool IsRegistering() const;
    void SelectFriend(const std::wstring& strName);
    const std::wstring& GetSelectedFriend() const { return m_strSelected; }
    const std::vector<sFRIEND>& GetFriends() const { return m_kFriends; }
    // The first friend of the name; false (kOut unchanged) when none.
    bool FindFriend(const std::wstring& strName, sFRIEND& kOut) const;
    // The goal list of the kind (empty for an unknown kind).
    std::vector<sGOAL> GetGoals(int nKind) const;
    // The goal of the kind whose number is nPosition + 1; false when there is none.
    bool GetGoal(int nKind, int nPosition, sGOAL& kOut) const;

    // --- requests ---
    // The selected friend's reward of goal 1..9 (3111); nothing for other numbers or without a friend.
    void RequestReward(int nGoal);
    // The event button: the naming dialog while registering, then the event window.
    void OpenEvent();

private:
    void OnInfo(void* pPayload);
    void OnRequestAnswered(void* pPayload);
    void OnAddResult(void* pPayload);
    void OnRewardResult(void* pPayload);
    void OnRename(void* pPayload);
    void OnRequest(void* pPayload);
    void OnGoalReached(void* pPayload);
    void OnState(void* pPayload);

    void LoadGoals();
    // Sets the goal state of the first friend of the kind and name and notifies 0 (also for a goal
    // outside 0..9, which changes no byte).
    void UpdateGoalState(uint8_t nState, int nKind, int nGoal, const std::wstring& strName);
    sFRIEND* FindFriendRecord(int nKind, const std::wstring& strName);

    int m_nState = 0;
    int m_nInfoReceived = 0;
    std::wstring m_strSelected;
    std::wstring m_strRequester; // the name of the pending request (box 30492)
    std::vector<sFRIEND> m_kFriends;
    std::map<int, std::vector<sGOAL>> m_kGoals;
};

// The name cut to the model's limit.
std::wstring RecommendName(std::wstring_view strName);
