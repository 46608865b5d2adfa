// The achievement model's events, its two sets, the flag-granted achievements and completing one.
#include "client/windows/character/AchieveContents.h"

#include "base/StringFormat.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/cData_Quest.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the achievement records in two sets, open and completed, and moves them between the two.
// Entering the game rebuilds both sets from the achievement table and the player's quest bits,
// after which the server's flag word settles four ids on its own. Later completions arrive as
// check events, pass through the condition rules and end in CompleteAchieve, which informs the
// server before it changes local state. The sets hold plain pointers to table records, so they
// must not outlive the table's contents.
constexpr size_t kBannerUnits = 260; // the banner text's buffer, its terminator included

template <class T> T Read(const void* pPayload)
{
    // Copying the bytes avoids reading an untyped payload through a cast pointer; the poster must
    // supply at least sizeof(T) bytes.
    T kValue{};
    std::memcpy(&kValue, pPayload, sizeof(kValue));
    return kValue;
}

// The player's quest progress, or null before the player data exist.
nQuest::cInfo* QuestProgress()
{
    return g_pDataMng != nullptr ? &g_pDataMng->GetQuest().GetInfo() : nullptr;
}

// 3 when the quest's completed bit is set, else 1 (also without player data).
int32_t QuestState(int32_t nID)
{
    const nQuest::cInfo* pInfo = QuestProgress();
    return pInfo != nullptr ? nQuest::TestCompletedBit(*pInfo, nID) : nQuest::STATE_AVAILABLE;
}

void MarkQuestCompleted(int32_t nID)
{
    if (nQuest::cInfo* pInfo = QuestProgress())
        pInfo->MarkCompleted(nID);
}

} // namespace

AchieveContents::AchieveContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    // The object itself is the owner key, so the destructor can drop all four subscriptions with
    // one RemoveOwnerEvents call.
    g_pGameEventMng->AddEvent(EVENT_SET_DISP_TITLE, this, &AchieveContents::OnSetDispTitle);
    g_pGameEventMng->AddEvent(EVENT_SET_FLAGS, this, &AchieveContents::OnSetFlags);
    g_pGameEventMng->AddEvent(EVENT_CHECK, this, &AchieveContents::OnCheck);
    g_pGameEventMng->AddEvent(EVENT_GET_DISP_TITLE, this, &AchieveContents::OnGetDispTitle);
}

AchieveContents::~AchieveContents()
{
    m_pArchive.reset();
    m_mapComplete.clear();
    m_listProgress.clear();
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

bool AchieveContents::ConnectContents(ContentsSystem* pRegistry)
{
    // The new adapter stays in place even when binding fails, so a non-null m_pArchive does not
    // prove that an archive is bound.
    m_pArchive = std::make_unique<AdaptPelkoArchiveSystem>();
    return pRegistry != nullptr && m_pArchive->SetContents(pRegistry->GetContents(CONTENTS_PELKO_ARCHIVE));
}

// ---------------------------------------------------------------- events

void AchieveContents::OnSetDispTitle(void* pPayload)
{
    if (pPayload != nullptr)
        m_nDispTitle = Read<int32_t>(pPayload);
}

void AchieveContents::OnGetDispTitle(void* pPayload)
{
    if (pPayload != nullptr)
        std::memcpy(pPayload, &m_nDispTitle, sizeof(m_nDispTitle));
}

void AchieveContents::OnSetFlags(void* pPayload)
{
    // Storing the word moves no achievement; the sets and the title follow it the next time
    // ApplyFlagAchieves runs.
    if (pPayload != nullptr)
        m_nFlags = Read<uint32_t>(pPayload);
}

void AchieveContents::OnCheck(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto kCheck = Read<sACHIEVE_CHECK>(pPayload);
    CheckAchieve(kCheck.nType, kCheck.nKind, kCheck.nKey);
}

// ---------------------------------------------------------------- the sets

void AchieveContents::RebuildLists()
{
    m_mapComplete.clear();
    m_listProgress.clear();
    if (g_pAchieveMng != nullptr) {
        for (const auto& [nID, pInfo] : g_pAchieveMng->GetAchieveMap()) {
            const auto nQuestID = static_cast<int32_t>(nID);
            // The quest bit is ignored for these ids: they start as open and ApplyFlagAchieves
            // then promotes those the flags grant. With 1501's quest bit set but flag 0x2 clear,
            // 1501 stays open.
            if (nQuestID >= kFlagFirst && nQuestID <= kFlagLast)
                m_listProgress.push_back(pInfo.get());
            else if (QuestState(nQuestID) == nQuest::STATE_COMPLETED)
                m_mapComplete[nID] = pInfo.get();
            else
                m_listProgress.push_back(pInfo.get());
        }
    }
    ApplyFlagAchieves();
}

// Flags 0x5 grant 1502 and 1503 but not 1501, and so not 1500, which needs all three parts. Flags
// 0xB grant all four, since either 0x4 or 0x8 serves for the third part.
bool AchieveContents::IsFlagAchieved(int32_t nID) const
{
    const bool f1 = (m_nFlags & 0x1u) != 0;
    const bool f2 = (m_nFlags & 0x2u) != 0;
    const bool f4or8 = (m_nFlags & 0xCu) != 0;
    switch (nID) {
    case 1500: return f1 && f2 && f4or8;
    case 1501: return f2;
    case 1502: return f4or8;
    case 1503: return f1;
    default: return false;
    }
}

void AchieveContents::DropInvalidTitle()
{
    // Titles outside 1500-1503, including 0 for none, are left alone. With title 1501 and flags
    // 0x1 the title is dropped, on the server as well when a game client exists.
    if (m_nDispTitle < kFlagFirst || m_nDispTitle > kFlagLast || IsFlagAchieved(m_nDispTitle))
        return;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendAchieve_15(0);
    m_nDispTitle = 0;
}

bool AchieveContents::MoveToComplete(const sINFO& kInfo)
{
    // The search compares addresses, so kInfo must be the table's own record; a copy with the same
    // id would not be found.
    const auto it = std::find(m_listProgress.begin(), m_listProgress.end(), &kInfo);
    if (it == m_listProgress.end())
        return false;
    m_listProgress.erase(it);
    m_mapComplete[kInfo.nID] = &kInfo;
    return true;
}

void AchieveContents::ApplyFlagAchieves()
{
    DropInvalidTitle();
    if (g_pAchieveMng == nullptr)
        return;
    for (const int32_t nID : {1501, 1502, 1503, 1500}) {
        const sINFO* pInfo = g_pAchieveMng->FindAchieve(static_cast<uint32_t>(nID));
        if (pInfo == nullptr)
            continue;
        if (IsFlagAchieved(nID)) {
            // The quest bit limits the packet to the first grant. If the flag is later lost and
            // regained, the bit is still set and the record just moves back. No banner is shown on
            // this path.
            if (QuestState(nID) == nQuest::STATE_AVAILABLE) {
                if (net::g_pGame != nullptr)
                    net::g_pGame->SendAchieve_11007(static_cast<uint32_t>(nID));
                MarkQuestCompleted(nID);
            }
            MoveToComplete(*pInfo);
        } else if (m_mapComplete.erase(pInfo->nID) != 0) {
            m_listProgress.push_back(pInfo);
        }
    }
}

void AchieveContents::CompleteAchieve(const sINFO& kInfo)
{
    // Offline the server never learns the completion and the next log-in would take it back.
    if (net::g_pGame == nullptr)
        return;
    net::g_pGame->SendAchieve_11007(kInfo.nID);
    MarkQuestCompleted(static_cast<int32_t>(kInfo.nID));
    MoveToComplete(kInfo);
    AnnounceAchieve(kInfo);
}

void AchieveContents::AnnounceAchieve(const sINFO& kInfo)
{
    std::wstring strName = HudRecords::AchieveName(kInfo);
    std::wstring strBanner;
    FormatW(strBanner, TranslateKorToEng(L"%s 업적 달성"), strName.c_str());
    // A text of 300 units is cut to 259, leaving room for the terminator; the message below still
    // gets the full name.
    if (strBanner.size() >= kBannerUnits)
        strBanner.resize(kBannerUnits - 1);
    if (g_pAchieveBannerList != nullptr)
        g_pAchieveBannerList->AddBanner(strBanner);
    PrintMessageByCode(kMsgAchieved, strName.data());
    // The sets have already changed here and an open achievement window reads them in place; it is
    // closed, not refreshed.
    if (cGameInterface::IsShowWindowSafe(kWindowType))
        g_pGameIF->CloseWindow(kWindowType);
}
