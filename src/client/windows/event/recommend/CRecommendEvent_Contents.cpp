// The friend recommendation model's life, its queries and the requests of its windows.
#include "client/windows/event/recommend/CRecommendEvent_Contents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/WindowTypes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsEventTableMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/system/cCreateName.h"

namespace {

constexpr int kRegisteringFirst = 3;
constexpr int kRegisteringLast = 4;
// Goal states have ten slots, 0 to 9, but a reward can be requested only for 1 to 9.
constexpr int kFirstRewardGoal = 1;
constexpr int kLastRewardGoal = 9;

} // namespace

// Shorter names come back whole. The model cuts incoming names with this before it stores or
// compares them, so two copies of an overlong name still match.
std::wstring RecommendName(std::wstring_view strName)
{
    return std::wstring(strName.substr(0, CRecommendEvent_Contents::kNameLimit));
}

CRecommendEvent_Contents::CRecommendEvent_Contents()
{
    // Without the event manager the model still exists but hears none of the server's answers.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_INFO, this, &CRecommendEvent_Contents::OnInfo);
    g_pGameEventMng->AddEvent(EVENT_REQUEST_ANSWERED, this, &CRecommendEvent_Contents::OnRequestAnswered);
    g_pGameEventMng->AddEvent(EVENT_ADD_RESULT, this, &CRecommendEvent_Contents::OnAddResult);
    g_pGameEventMng->AddEvent(EVENT_REWARD_RESULT, this, &CRecommendEvent_Contents::OnRewardResult);
    g_pGameEventMng->AddEvent(EVENT_RENAME, this, &CRecommendEvent_Contents::OnRename);
    g_pGameEventMng->AddEvent(EVENT_REQUEST, this, &CRecommendEvent_Contents::OnRequest);
    g_pGameEventMng->AddEvent(EVENT_GOAL_REACHED, this, &CRecommendEvent_Contents::OnGoalReached);
    g_pGameEventMng->AddEvent(EVENT_STATE, this, &CRecommendEvent_Contents::OnState);
}

CRecommendEvent_Contents::~CRecommendEvent_Contents()
{
    // The subscriptions hold this object's address, so they must go before it does.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// --- life-cycle ---

void CRecommendEvent_Contents::OnGameEnter()
{
    // The answer arrives in OnInfo, which appends to the friend list without clearing it. The
    // Reset on leaving the game is what keeps the next entry from listing each friend twice.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendRecommendEvent_3129();
}

void CRecommendEvent_Contents::OnGameHide() { cCreateName::DeleteInstance(); }

void CRecommendEvent_Contents::OnGameLeave() { Reset(); }

void CRecommendEvent_Contents::Reset()
{
    cCreateName::DeleteInstance();
    m_nState = 0;
    m_nInfoReceived = 0;
    m_strSelected.clear();
    m_strRequester.clear();
    m_kFriends.clear();
    m_kGoals.clear();
}

// Rows by row id from 0 while ids exist up to the row count: even ids are kind 1's goals, odd ids kind
// 2's. A gap below the row count drops both lists.
void CRecommendEvent_Contents::LoadGoals()
{
    m_kGoals.clear();
    if (g_pEventTableMng == nullptr)
        return;
    // The lists are built aside and moved in only after the last row, so an early return leaves
    // the model with no goals and not with half of them.
    std::map<int, std::vector<sGOAL>> kGoals;
    const int nRows = static_cast<int>(g_pEventTableMng->GetFriendlyCount());
    for (int nRow = 0; nRow < nRows; ++nRow) {
        const CsEventTableMng::sFRIENDLY* pRow = g_pEventTableMng->GetFriendly(nRow);
        if (pRow == nullptr)
            return;
        sGOAL kGoal;
        kGoal.nGoal = pRow->nCol1;
        kGoal.nSecond = pRow->nCol7;
        kGoal.nType = pRow->nCol9;
        kGoal.nValue = pRow->nCol10;
        kGoals[nRow % 2 == 0 ? KIND_RECOMMENDED : KIND_RECOMMENDER].push_back(kGoal);
    }
    m_kGoals = std::move(kGoals);
}

// --- queries ---

bool CRecommendEvent_Contents::IsRegistering() const
{
    return m_nState >= kRegisteringFirst && m_nState <= kRegisteringLast;
}

void CRecommendEvent_Contents::SelectFriend(const std::wstring& strName) { m_strSelected = RecommendName(strName); }

// Looks at the name alone, so if one name is listed under both kinds, the earlier entry wins.
// FindFriendRecord tells the two apart.
bool CRecommendEvent_Contents::FindFriend(const std::wstring& strName, sFRIEND& kOut) const
{
    for (const sFRIEND& kFriend : m_kFriends) {
        if (kFriend.strName == strName) {
            kOut = kFriend;
            return true;
        }
    }
    return false;
}

// The pointer leads into m_kFriends and is good only until that vector grows or is cleared, so use
// it at once and don't keep it.
CRecommendEvent_Contents::sFRIEND* CRecommendEvent_Contents::FindFriendRecord(int nKind, const std::wstring& strName)
{
    for (sFRIEND& kFriend : m_kFriends) {
        if (kFriend.nKind == nKind && kFriend.strName == strName)
            return &kFriend;
    }
    return nullptr;
}

std::vector<CRecommendEvent_Contents::sGOAL> CRecommendEvent_Contents::GetGoals(int nKind) const
{
    // Uses find, so asking for an unknown kind adds no empty list to the map.
    const auto it = m_kGoals.find(nKind);
    return it != m_kGoals.end() ? it->second : std::vector<sGOAL>{};
}

bool CRecommendEvent_Contents::GetGoal(int nKind, int nPosition, sGOAL& kOut) const
{
    const auto it = m_kGoals.find(nKind);
    if (it == m_kGoals.end())
        return false;
    for (const sGOAL& kGoal : it->second) {
        // Matches the goal's number and not its place in the list: position 2 finds the goal
        // numbered 3 wherever its row stands.
        if (kGoal.nGoal == nPosition + 1) {
            kOut = kGoal;
            return true;
        }
    }
    return false;
}

// --- requests ---

void CRecommendEvent_Contents::RequestReward(int nGoal)
{
    // The empty entries carry an empty name: without a selection there is no friend to ask for.
    if (nGoal < kFirstRewardGoal || nGoal > kLastRewardGoal || m_strSelected.empty())
        return;
    // The selection is only a name, so the friend is looked up again at each request. This
    // supplies the kind the server needs, and a name no longer in the list sends nothing.
    sFRIEND kFriend;
    if (!FindFriend(m_strSelected, kFriend) || net::g_pGame == nullptr)
        return;
    net::g_pGame->SendRecommendEvent_3111(static_cast<uint8_t>(kFriend.nKind), static_cast<uint16_t>(nGoal),
                                          kFriend.strName.c_str());
}

void CRecommendEvent_Contents::OpenEvent()
{
    // Once an answered request or a completed registration has set the state to 0, a click opens
    // the event window alone.
    if (IsRegistering())
        cCreateName::NewInstance(kNamingPurpose, kNamingSubID, -1, -1);
    cGameInterface::OpenWindowSafe(WT_RECOMMEND_EVENT, 0, 0, true);
}
