// The full re-check of the achievements: after the server's partner storage list has come (or could not
// come), every condition that the player's current state decides is evaluated once.
#include "client/windows/character/AchieveContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptPelkoArchiveSystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsQuestMng.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/playerdata/cData_Equip.h"
#include "client/world/quest/cData_Quest.h"
#include "client/world/playerdata/cData_ServerSync.h"
#include "client/world/playerdata/cData_Tactics.h"
#include "client/world/playerdata/sCHAR_INFO.h"

#include <array>
#include <windows.h>

namespace {

// Replays the player's current state as a series of reports to CheckAchieve, so conditions met
// without a report can still complete. RecheckAll notes the time, holds the main thread while it
// waits for the storage list, then runs the evaluation. During the wait it pumps window messages
// and the network itself. Partners come from three sources, the one in use, the reserve and the
// archive; the archived ones are reported for being stored but not for level or slots. Callers ask
// CanRecheck first, since RecheckAll does not test the interval.
constexpr int32_t kFirstSlot = 1;  // the evolution slots the re-check walks
constexpr int32_t kLastSlot = 16;
constexpr int32_t kReservedSixType = 6;   // evolution types of a reserved partner's forms
constexpr int32_t kReservedSevenType = 7;
constexpr DWORD kIdlePause = 9;           // milliseconds, while the game window is not active

CPelkoUser* PlayerPartner()
{
    // The cast also yields null when the object in place 0 is of another class, so callers handle
    // one case for both.
    return g_pCharMng != nullptr ? dynamic_cast<CPelkoUser*>(g_pCharMng->GetMyPelko(0)) : nullptr;
}

// The partner in use's slot flag words as one array.
std::array<sEVOLUTION_SLOT, sCHAR_INFO::kEvolutionSlots> PartnerSlots(const CPelkoUser& kPartner)
{
    std::array<sEVOLUTION_SLOT, sCHAR_INFO::kEvolutionSlots> akSlots{};
    // A slot the partner does not report keeps its default record, which leaves the array index
    // equal to the slot number.
    for (int32_t i = 0; i < sCHAR_INFO::kEvolutionSlots; ++i) {
        if (const sEVOLUTION_SLOT* pSlot = kPartner.GetEvolSlot(i))
            akSlots[static_cast<size_t>(i)] = *pSlot;
    }
    return akSlots;
}

// A slot of the tree that carries both the opened bit and the second mark.
bool HasMarkedSlot(const CsEvolutionMng::sEVO_INFO* pTree, const sEVOLUTION_SLOT* pSlots)
{
    if (pTree == nullptr)
        return false;
    // pSlots is indexed directly by slot number, so it must reach index 16. Both bits have to be
    // on the same slot; one bit on each of two slots does not count.
    for (int32_t nSlot = kFirstSlot; nSlot <= kLastSlot; ++nSlot) {
        constexpr uint32_t kBoth = CharacterRecords::kSlotOpened | CharacterRecords::kSlotSecondMark;
        if (pTree->FindSlotByTarget(nSlot) != nullptr && (pSlots[nSlot].nFlags & kBoth) == kBoth)
            return true;
    }
    return false;
}

// The player's reserve partners that hold one (cData_Tactics).
template <class Visit> void ForEachStoredPartner(Visit&& kVisit)
{
    if (g_pDataMng == nullptr)
        return;
    for (int32_t i = 0; i < cData_Tactics::kRecordCount; ++i) {
        const sCHAR_INFO* pRecord = g_pDataMng->GetTactics().GetRecord(i);
        if (pRecord != nullptr && CharacterRecords::PartnerModel(*pRecord) != 0)
            kVisit(*pRecord);
    }
}

const CsEvolutionMng::sEVO_INFO* TreeOf(const sCHAR_INFO& kRecord)
{
    // A null tree does not stop the caller: the partner's level is still reported, but no slot
    // then counts as openable.
    return g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(static_cast<int32_t>(kRecord.nBaseEvoUnit))
                                      : nullptr;
}

bool IsGameConnected()
{
    return net::g_pGame != nullptr && net::g_pGame->IsRunning();
}

} // namespace

bool AchieveContents::CanRecheck() const
{
    // The initial time lies so far in the past that the first re-check is allowed at once. After
    // one at 100.0 the next is allowed from 130.0.
    return g_dGameTime - m_fLastCheckTime >= m_fCheckInterval;
}

void AchieveContents::RecheckAll()
{
    // Stamped before the wait, so code that runs from the messages dispatched there already sees
    // the new time. A re-check abandoned by a quit uses up the interval too.
    m_fLastCheckTime = g_dGameTime;
    if (!WaitForStorageList())
        return;
    EvaluateAll();
}

bool AchieveContents::WaitForStorageList()
{
    if (g_pDataMng == nullptr)
        return true;
    cData_ServerSync& kSync = g_pDataMng->GetServerSync();
    int32_t nZero = 0;
    // The loop ends as soon as the pending count is 0, so the wait has to be registered before the
    // loop starts.
    kSync.AddWait(cData_ServerSync::CARE_SLOTS, 0, &nZero);
    // A server that never answers must not hold the client here: the wait also ends when the game
    // connection is gone and after a time limit, and the checks then use the archive as it stands.
    const uint32_t uStart = GetClientTick();
    MSG kMessage{};
    for (;;) {
        // Queued window messages are drained first; the network step and the exit tests are
        // reached when the queue is empty.
        if (PeekMessageW(&kMessage, nullptr, 0, 0, PM_REMOVE)) {
            if (kMessage.message == WM_QUIT) {
                // The main loop must still see the quit to end the program.
                PostQuitMessage(static_cast<int>(kMessage.wParam));
                return false;
            }
            TranslateMessage(&kMessage);
            DispatchMessageW(&kMessage);
            continue;
        }
        // The main loop does not run while this function holds its thread, so network traffic has
        // to be driven from here for the list to arrive.
        net::update();
        // The unsigned difference survives a wrap of the tick counter: a start at 0xFFFFFFF0 and a
        // reading of 0x10 give 32 milliseconds.
        if (kSync.GetPendingCount(cData_ServerSync::CARE_SLOTS) == 0 || !IsGameConnected() ||
            GetClientTick() - uStart >= kRecheckWaitLimit)
            return true;
        if (g_bAppActive == 0)
            Sleep(kIdlePause);
    }
}

void AchieveContents::CheckPartnerSlots(const CsEvolutionMng::sEVO_INFO* pTree, int32_t nModelID, int32_t nLevel,
                                        const sEVOLUTION_SLOT* pSlots, int32_t nSlotCount)
{
    // The level is reported even for a partner without a tree, as it needs no slot data.
    CheckAchieve(200, nLevel, 0);
    // The tree's base id decides this for the whole partner: a reserved one can report 206 and 207
    // but not 205 for its slots.
    const bool bReserved = pTree != nullptr && CsPelkoMng::IsReservedPartnerId(static_cast<uint32_t>(pTree->nBaseID));
    for (int32_t nSlot = kFirstSlot; nSlot <= kLastSlot; ++nSlot) {
        if (!IsEvolSlotOpenable(pTree, nSlot, nLevel, pSlots, nSlotCount))
            continue;
        if (!bReserved) {
            CheckAchieve(205, nModelID, nSlot);
            continue;
        }
        // Neither pointer needs a test: bReserved implies a tree, and IsEvolSlotOpenable has just
        // found this same slot in it.
        const CsEvolutionMng::sEVO_SLOT* pEntry = pTree->FindSlotByTarget(nSlot);
        const CsPelkoMng::sINFO* pForm =
            g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(pEntry->nCreatureID))
                                   : nullptr;
        // A form missing from the table gets type 0, which matches neither case and reports
        // nothing.
        const int32_t nType = pForm != nullptr ? pForm->GetCreatureType() : 0;
        if (nType == kReservedSixType)
            CheckAchieve(206, 0, 0);
        else if (nType == kReservedSevenType)
            CheckAchieve(207, 0, 0);
    }
}

void AchieveContents::EvaluateAll()
{
    CheckAchieve(100, cData_Quest::TamerLevel(), 0);

    FireGameEvent(QUERY_FRIEND_COUNT, nullptr);

    sGUILD_INFO kGuild;
    FireGameEvent(QUERY_GUILD_INFO, &kGuild);
    // If nobody answers the query the name stays empty, so no guild is reported.
    if (!kGuild.strName.empty())
        CheckAchieve(102, 0, 0);

    const auto nInvenSlots = g_pDataMng != nullptr ? static_cast<int32_t>(g_pDataMng->GetInven().GetOpenSlotCount()) : 0;
    CheckAchieve(103, nInvenSlots, 0);

    int32_t nWarehouseSlots = 0;
    FireGameEvent(QUERY_WAREHOUSE_SLOTS, &nWarehouseSlots);
    CheckAchieve(104, nWarehouseSlots, 0);

    // The zeros are placeholders; the money rule reads the player's purse itself.
    CheckAchieve(105, 0, 0);

    CPelkoUser* pPartner = PlayerPartner();
    // Filled once and used twice, for the mark search here and for the slot reports further down.
    std::array<sEVOLUTION_SLOT, sCHAR_INFO::kEvolutionSlots> akPartnerSlots{};
    if (pPartner != nullptr)
        akPartnerSlots = PartnerSlots(*pPartner);
    bool bMarked = pPartner != nullptr && HasMarkedSlot(pPartner->GetEvolTree(), akPartnerSlots.data());
    ForEachStoredPartner([&bMarked](const sCHAR_INFO& kRecord) {
        // The search stops at the first hit: once bMarked is true, later records are not examined.
        // One report covers all partners.
        bMarked = bMarked || HasMarkedSlot(TreeOf(kRecord), kRecord.aEvoSlot);
    });
    if (bMarked)
        CheckAchieve(201, 0, 0);

    const auto nPartnerModel = pPartner != nullptr ? static_cast<int32_t>(pPartner->GetModelID()) : 0;
    CheckAchieve(202, nPartnerModel, 0);
    ForEachStoredPartner([this](const sCHAR_INFO& kRecord) {
        CheckAchieve(202, static_cast<int32_t>(CharacterRecords::PartnerModel(kRecord)), 0);
    });
    if (m_pArchive != nullptr) {
        const int nCount = m_pArchive->GetOpenedSlotCount();
        for (int i = 0; i < nCount; ++i) {
            // A base id of 0 marks an archive slot without a partner.
            if (const int nModel = m_pArchive->GetArchivePelkoBaseID(i); nModel != 0)
                CheckAchieve(202, nModel, 0);
        }
    }

    // The partner in use takes its level from the quest data, while the reserve partners below
    // carry theirs in their own records.
    if (pPartner != nullptr)
        CheckPartnerSlots(pPartner->GetEvolTree(), nPartnerModel, cData_Quest::PartnerLevel(), akPartnerSlots.data(),
                          sCHAR_INFO::kEvolutionSlots);
    ForEachStoredPartner([this](const sCHAR_INFO& kRecord) {
        CheckPartnerSlots(TreeOf(kRecord), static_cast<int32_t>(CharacterRecords::PartnerModel(kRecord)),
                          kRecord.nLevel, kRecord.aEvoSlot, sCHAR_INFO::kEvolutionSlots);
    });

    const cItemData* pEquip = g_pDataMng != nullptr ? g_pDataMng->GetEquip().GetSlot(cData_Equip::kAchieveSlot) : nullptr;
    // An empty slot gives id 0, which is in none of the item sets, so the seven reports below
    // complete nothing.
    const auto nEquipped = pEquip != nullptr ? static_cast<int32_t>(pEquip->GetId()) : 0;
    for (int32_t nType = 300; nType <= 306; ++nType)
        CheckAchieve(nType, nEquipped, 0);

    for (int32_t nType = 400; nType <= 406; ++nType)
        CheckAchieve(nType, 0, 0);

    CheckAchieve(800, static_cast<int32_t>(net::GetGameWindows().GetVantorMatchContribution()), 0);

    // Completions above have already set their quest bits and can raise this count; those made by
    // the quest walk below come too late for it.
    CheckAchieve(500, 0, 0);

    if (g_pQuestMng != nullptr && g_pDataMng != nullptr) {
        for (int32_t nID = 1; nID < nQuest::kQuestLimit; ++nID) {
            // Each quest that the table knows and the player has completed gets its own report,
            // because type 501 compares a single quest id with the target.
            if (g_pQuestMng->FindQuest(static_cast<uint32_t>(nID)) != nullptr && g_pDataMng->GetQuest().IsCompleted(nID))
                CheckAchieve(501, nID, 0);
        }
    }
}
