// The registration block: the mode table built from the battle table, the two steps of the registration
// screen (battle type, then mode), the partner's questions and the registration request with its checks.
#include "client/windows/event/battle/CBattleSystemContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsBattleTableMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTacticsMng.h"
#include "client/world/ICharacters.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"

#include <cwchar>
#include <iterator>

namespace {

// The upper end for NextMode. A mode must also exist in the table, so a type with fewer modes ends
// earlier.
constexpr uint32_t kLastMode = 6;
constexpr uint32_t kTypeLimit = 3; // battle types 1 (team) and 2 (defence); 0 is stored as it comes

// The columns of a base-set row's numbers.
enum eBaseColumn : int {
    // The values are positions in aNumber and have to follow the table's column order; columns 3
    // and 4 are not read here.
    COL_MIN_LEVEL = 0,
    COL_TICKETS = 1,
    COL_ENTRY_LIMIT = 2,
    COL_WIN_REWARD = 5,
    COL_LOSE_REWARD = 6,
};

// Needs g_pBattleTableMng to be set and does not test it; BuildModeTable, where the calls start,
// returns early without it. An unknown reward id gives an empty list.
std::vector<CBattleSystemContents::sReward> RewardList(int32_t nRewardID)
{
    std::vector<CBattleSystemContents::sReward> kList;
    const auto& kRewards = g_pBattleTableMng->GetRewardMap();
    const auto it = kRewards.find(nRewardID);
    if (it == kRewards.end())
        return kList;
    for (const CsBattleTableMng::sREWARD& kReward : it->second)
        kList.push_back({kReward.nFirst, static_cast<uint32_t>(kReward.nSecond)});
    return kList;
}

std::wstring MapName(uint32_t nMapID)
{
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
    // The length is bounded by the array, so a name that fills szName without a terminator is not
    // read past its end. An unknown map gives an empty name.
    return pMap != nullptr ? std::wstring(pMap->szName, wcsnlen(pMap->szName, std::size(pMap->szName))) : L"";
}

// Turns one table row into what the screen and the checks use. The row has no count of used
// entries; ApplyTypeCounts fills that in afterwards.
CBattleSystemContents::sModeInfo MakeModeInfo(const CsBattleTableMng::sBASE_SET& kRow)
{
    CBattleSystemContents::sModeInfo kInfo;
    kInfo.nMapID = kRow.nValue;
    kInfo.strMapName = MapName(kRow.nValue);
    kInfo.strPicture = kRow.kText;
    kInfo.nMinLevel = static_cast<uint32_t>(kRow.aNumber[COL_MIN_LEVEL]);
    kInfo.nTicketsNeeded = static_cast<uint32_t>(kRow.aNumber[COL_TICKETS]);
    kInfo.nEntryLimit = static_cast<uint32_t>(kRow.aNumber[COL_ENTRY_LIMIT]);
    kInfo.kWinRewards = RewardList(kRow.aNumber[COL_WIN_REWARD]);
    kInfo.kLoseRewards = RewardList(kRow.aNumber[COL_LOSE_REWARD]);
    return kInfo;
}

} // namespace

// The name comes from the tactics table, so a type without an entry there has an empty name.
std::wstring GetBattlePelkoName(uint32_t nPelkoType)
{
    const CsTacticsMng::sEXPLAIN* pEntry =
        g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(static_cast<int32_t>(nPelkoType)) : nullptr;
    return pEntry != nullptr ? std::wstring(pEntry->szName, wcsnlen(pEntry->szName, std::size(pEntry->szName))) : L"";
}

// --- the block ---

void CBattleSystemContents::sRegistScene::BuildModeTable()
{
    // Not emptied first: only Reset empties the table.
    if (g_pBattleTableMng == nullptr)
        return;
    // The table is keyed by battle type and then by mode, with nGroup as the mode. Several rows
    // can share a mode; the selection code takes the first of them.
    for (const auto& [nType, kRows] : g_pBattleTableMng->GetBaseSetMap()) {
        // The type gets its entry even when all its rows are skipped below, which is why
        // SelectType tests for an empty mode map.
        auto& kModes = kModeTable[nType];
        for (const CsBattleTableMng::sBASE_SET& kRow : kRows) {
            if (kRow.nFlag != 0)
                kModes[kRow.nGroup].push_back(MakeModeInfo(kRow));
        }
    }
}

// A record holds one count per battle type, so it goes into every row of all that type's modes: 2
// used entries in type 1 show as 2 in each of its modes. Before BuildModeTable there are no rows
// and the call changes nothing.
void CBattleSystemContents::sRegistScene::ApplyTypeCounts(const std::map<uint8_t, sTypeRecord>& kRecords)
{
    for (const auto& [nType, kRecord] : kRecords) {
        const auto it = kModeTable.find(nType);
        if (it == kModeTable.end())
            continue;
        for (auto& [nMode, kList] : it->second) {
            for (sModeInfo& kInfo : kList)
                kInfo.nEntriesUsed = kRecord.nEntriesUsed;
        }
    }
}

// Takes the first mode the table holds for the type, which need not be mode 1, and that mode's
// first row. All tests come before the first assignment, so a false result leaves the selection as
// it was.
bool CBattleSystemContents::sRegistScene::SelectType(uint32_t nNewType)
{
    const auto it = kModeTable.find(static_cast<int32_t>(nNewType));
    if (it == kModeTable.end() || it->second.empty() || it->second.begin()->second.empty())
        return false;
    const auto& [nFirstMode, kList] = *it->second.begin();
    nType = nNewType;
    nMode = static_cast<uint32_t>(nFirstMode);
    // Points into kModeTable and is valid only while that list keeps its elements; adding rows or
    // clearing the table means it has to be set anew.
    pModeInfo = &kList.front();
    nMapID = pModeInfo->nMapID;
    ShowOwnPartner();
    return true;
}

// Moves to exactly the candidate and does not look past a gap: with modes 1, 2 and 4, stepping on
// from 2 asks for 3, fails and stays at 2.
bool CBattleSystemContents::sRegistScene::StepMode(uint32_t nCandidate)
{
    const auto itType = kModeTable.find(static_cast<int32_t>(nType));
    if (itType == kModeTable.end())
        return false;
    const auto itMode = itType->second.find(static_cast<int32_t>(nCandidate));
    if (itMode == itType->second.end() || itMode->second.empty())
        return false;
    nMode = nCandidate;
    pModeInfo = &itMode->second.front();
    nMapID = pModeInfo->nMapID;
    return true;
}

bool CBattleSystemContents::sRegistScene::PrevMode()
{
    // The first test also keeps nMode - 1 from wrapping round when nMode is 0.
    return nMode > 1 && StepMode(nMode - 1);
}

bool CBattleSystemContents::sRegistScene::NextMode()
{
    // From mode 5 the step to 6 is still tried; at 6 the sum is 7 and StepMode is not asked.
    return nMode + 1 <= kLastMode && StepMode(nMode + 1);
}

// Returns the whole block to its starting state, type 1 and mode 1. The characters are deleted
// through the manager before each map is cleared, because the map holds the pointers needed for
// that.
void CBattleSystemContents::sRegistScene::Reset()
{
    kRoom.Release();
    kBoxPos = NiPoint3(0.0f, 0.0f, 0.0f);
    fBoxSize = 0.0f;
    for (PreviewMap* pMap : {&kEnterable, &kOwnPartner}) {
        for (auto& [nPelkoType, kPreview] : *pMap) {
            if (g_pCharMng != nullptr && kPreview.pObject != nullptr)
                g_pCharMng->DeleteTempChar(kPreview.pObject);
        }
        pMap->clear();
    }
    // pShown only borrows a character from kOwnPartner, which was deleted in the loop above.
    pShown = nullptr;
    nNpcID = 0;
    kModeTable.clear();
    // The row it pointed to went with the table.
    pModeInfo = nullptr;
    nMapID = 0;
    nStep = 0;
    nType = 1;
    nMode = 1;
}

// --- the screen's steps ---

void CBattleSystemContents::GetBattleTypes(std::list<uint32_t>& kTypes) const
{
    kTypes.clear();
    for (const auto& [nType, kModes] : m_kRegist.kModeTable)
        kTypes.push_back(static_cast<uint32_t>(nType));
}

// A type of 3 or more is ignored and the old one stays. Only the number is stored here; NextStep
// looks up its mode through SelectType.
void CBattleSystemContents::SetBattleType(uint32_t nType)
{
    if (nType < kTypeLimit)
        m_kRegist.nType = nType;
}

void CBattleSystemContents::NextStep()
{
    if (m_kRegist.nStep != 0)
        return;
    m_kRegist.nStep = 1;
    // The result is not tested: a type without modes still moves to step 1, keeping the null
    // pModeInfo that Reset or PrevStep left, and CheckRegister then refuses.
    m_kRegist.SelectType(m_kRegist.nType);
    ContentsStream kStream;
    kStream.WriteInt(1);
    NotifyWith(BN_STEP_CHANGED, kStream);
}

// Going back drops the choice, type included: after type 2 the screen is at type 1 again. The
// room, the previews and the mode table stay, so NextStep can select again without loading.
void CBattleSystemContents::PrevStep()
{
    if (m_kRegist.nStep != 1)
        return;
    m_kRegist.nType = 1;
    m_kRegist.nMode = 1;
    m_kRegist.pModeInfo = nullptr;
    m_kRegist.nMapID = 0;
    m_kRegist.nStep = 0;
    m_kRegist.pShown = nullptr;
    ContentsStream kStream;
    kStream.WriteInt(0);
    NotifyWith(BN_STEP_CHANGED, kStream);
}

// Nothing comes before step 0, so cancelling there leaves the screen; from step 1 it goes back one
// step.
void CBattleSystemContents::CancelStep()
{
    if (m_kRegist.nStep == 0)
        LeaveRegister();
    else if (m_kRegist.nStep == 1)
        PrevStep();
}

void CBattleSystemContents::PrevMode()
{
    // Listeners hear of it only when the mode did change; at the first mode nothing is sent.
    if (m_kRegist.PrevMode())
        NotifyEmpty(BN_MODE_CHANGED);
}

void CBattleSystemContents::NextMode()
{
    if (m_kRegist.NextMode())
        NotifyEmpty(BN_MODE_CHANGED);
}

// --- the partner ---

uint32_t CBattleSystemContents::GetPartnerLevel() const
{
    const CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
    const CsC_AvObject::sBASE_STAT* pStat = pPartner != nullptr ? pPartner->GetBaseStat() : nullptr;
    return pStat != nullptr ? static_cast<uint32_t>(pStat->m_nLevel) : 0;
}

uint32_t CBattleSystemContents::PartnerTypeOf(const CsC_AvObject* pPartner)
{
    // The const_cast only serves the parameter of AsPelko; the partner is read here, not changed.
    const CPelko* pPelko = AsPelko(const_cast<CsC_AvObject*>(pPartner));
    const CsPelkoMng::sINFO* pInfo = pPelko != nullptr ? pPelko->GetTableInfo() : nullptr;
    // 0 stands for no known type, for instance when the object has no table info.
    return pInfo != nullptr ? pInfo->nId : 0;
}

uint32_t CBattleSystemContents::GetPartnerTypeId() const
{
    return PartnerTypeOf(GetCharacters().GetPlayerPartner());
}

std::wstring CBattleSystemContents::GetPartnerName() const
{
    return GetBattlePelkoName(GetPartnerTypeId());
}

bool CBattleSystemContents::IsPartnerLevelEnough() const
{
    return m_kRegist.IsLevelEnough(GetPartnerLevel());
}

bool CBattleSystemContents::IsPartnerEnterable() const
{
    return m_kRegist.IsEnterable(GetPartnerTypeId());
}

// Covers the last two checks of CheckRegister but prints no message, so a screen can ask at any
// time.
bool CBattleSystemContents::CanPartnerEnter() const
{
    return IsPartnerEnterable() && IsPartnerLevelEnough();
}

// --- the request ---

bool CBattleSystemContents::CheckRegister() const
{
    // The first failing check decides the message, so the order counts: registration, party,
    // invitations, tickets, entries, level, type. Only a missing party object refuses without a
    // message.
    const auto Refuse = [](int nCode) {
        PrintMessageByCode(nCode);
        return false;
    };
    if (m_kMatch.bRegistered)
        return Refuse(MSG_REGISTERED);
    if (m_pParty == nullptr)
        return false;
    if (m_pParty->IsInParty())
        return Refuse(MSG_IN_PARTY);
    if (m_pParty->HasSentInvitations())
        return Refuse(MSG_INVITING);
    const sModeInfo* pInfo = m_kRegist.pModeInfo;
    // Without a selected mode there is no price to compare, so that case shares the ticket
    // message. Holding exactly the number needed is enough: 3 needed and 3 held passes.
    if (pInfo == nullptr || pInfo->nTicketsNeeded > GetTicketCount())
        return Refuse(MSG_NO_TICKETS);
    if (!pInfo->HasEntriesLeft())
        return Refuse(MSG_NO_ENTRIES);
    if (!IsPartnerLevelEnough())
        return Refuse(MSG_LEVEL_TOO_LOW);
    if (!IsPartnerEnterable())
        return Refuse(MSG_NOT_ENTERABLE);
    return true;
}

bool CBattleSystemContents::RequestRegister()
{
    // A box asking something else stays in charge: the button does nothing at all.
    if (GetMessageBoxes().GetMessageBoxCount() > 1)
        return false;
    return CheckRegister() && SendRegister();
}

// True means only that the request was handed to the network. bRegistered is set later, when
// OnRegistResult gets the server's reply.
bool CBattleSystemContents::SendRegister()
{
    if (net::g_pGame == nullptr)
        return false;
    net::g_pGame->SendBattle_30002(static_cast<uint8_t>(m_kRegist.nType), static_cast<uint8_t>(m_kRegist.nMode),
                                   m_kRegist.nNpcID, m_kRegist.nMapID);
    return true;
}
