// The seal collection model's game events: the window request, the server's collection data, favourite
// and leader answers, unsealing and resealing, the seal menu's entries and the two queries.
#include "client/windows/character/cZavoViruziContents.h"

#include "client/network/CarePayloads.h"
#include "client/network/GamePayloads.h"
#include "client/network/SealSize.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpcMng.h"
#include "client/world/characters/CTamer.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kSystemLineCode = 3339;
constexpr int kMsgInBattle = 16002;
constexpr int kMsgNpcBusy = 10004;
constexpr int kMsgMasterOnly = 30653;
constexpr int kMsgRegister = 30656;
constexpr int kMsgRegisterLimit = 30651;
constexpr int kMsgReleaseFirst = 30658;
// The reseal quantity picker opens this far left of and above the cursor: a cursor at (500, 300)
// puts it at (350, 260).
constexpr int kPickerOffsetX = 150;
constexpr int kPickerOffsetY = 40;

constexpr wchar_t kLineMasterOnly[] = L"마스터 씰만 리더로 설정할 수 있습니다.";
// The number in this text is fixed. OnUnsealCheck takes the limit it tests from the seal's table
// record, so a change to one does not reach the other.
constexpr wchar_t kLineRegisterLimit[] = L"같은 종류의 씰은 최대 3000개까지만 등록할 수 있습니다.";
constexpr wchar_t kLineReleaseFirst[] = L"먼저 리더를 해제한 뒤 다시 시도해주세요.";

void PostSystemLine(const wchar_t* szKorean)
{
    cZavoViruziContents::PostChatLine(TranslateKorToEng(szKorean));
}

bool IsWindowShown()
{
    return cGameInterface::IsShowWindowSafe(cZavoViruziContents::kWindowType);
}

// Reads the battle state from the shown cMainPelkoWindow; while that window is not shown the
// answer is false.
bool IsPartnerInBattle()
{
    const auto* pWindow = cGameInterface::GetShownWindowSafe<const cMainPelkoWindow>();
    return pWindow != nullptr && pWindow->IsBattle();
}

// Either sign is enough: a target still held by the NPC manager or an NPC window open. A missing
// manager or interface counts as not busy.
bool IsBusyWithNpc()
{
    if (g_pNpcObjMng != nullptr && g_pNpcObjMng->GetTarget() != nullptr)
        return true;
    return g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true);
}

} // namespace

// Ties the handlers to the game events. Server events change the seal map, the totals or the
// leader and reach the window through Notify, while menu events act on m_nSelectedSeal and query
// events write their answer into the payload. Without an event manager at construction nothing is
// registered, and the object only answers direct calls.
cZavoViruziContents::cZavoViruziContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_SEAL_MASTER_WINDOW, this, &cZavoViruziContents::OnWindowRequest);
    g_pGameEventMng->AddEvent(GE_SEAL_MASTER_DATA, this, &cZavoViruziContents::OnMasterData);
    g_pGameEventMng->AddEvent(GE_SEAL_FAVORITE_RESULT, this, &cZavoViruziContents::OnFavoriteResult);
    g_pGameEventMng->AddEvent(GE_SEAL_LEADER_CHANGED, this, &cZavoViruziContents::OnLeaderChanged);
    g_pGameEventMng->AddEvent(GE_SEAL_UNSEALED, this, &cZavoViruziContents::OnUnsealed);
    g_pGameEventMng->AddEvent(GE_SEAL_RESEALED, this, &cZavoViruziContents::OnResealed);
    g_pGameEventMng->AddEvent(GE_SEAL_SET_LEADER, this, &cZavoViruziContents::OnSetLeader);
    g_pGameEventMng->AddEvent(GE_SEAL_UNSEAL_CHECK, this, &cZavoViruziContents::OnUnsealCheck);
    g_pGameEventMng->AddEvent(GE_SEAL_RESEAL_MENU, this, &cZavoViruziContents::OnResealMenu);
    g_pGameEventMng->AddEvent(GE_SEAL_GET_SELECTED, this, &cZavoViruziContents::OnGetSelected);
    g_pGameEventMng->AddEvent(GE_SEAL_GET_STAT_BONUS, this, &cZavoViruziContents::OnGetStatBonus);
}

cZavoViruziContents::~cZavoViruziContents()
{
    // The event manager was given this object's raw pointer, so the handlers must be gone before
    // the object is; a later event would otherwise call into freed memory.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
    RemoveAllObservers();
}

void cZavoViruziContents::PostChatLine(const std::wstring& strText)
{
    FireChatLine(0, kSystemLineCode, strText);
}

// Gives null for an id that is not in the collection, including a selection that matches no seal;
// callers must test for it.
const cZavoViruziContents::sSealInfo* cZavoViruziContents::FindSeal(int32_t nSealID) const
{
    const auto it = m_mapSeal.find(nSealID);
    return it != m_mapSeal.end() ? &it->second : nullptr;
}

cZavoViruziContents::sSealInfo* cZavoViruziContents::FindSealInfo(int32_t nSealID)
{
    const auto it = m_mapSeal.find(nSealID);
    return it != m_mapSeal.end() ? &it->second : nullptr;
}

// The one place that stores the mark and tells observers, shared by the full list and the single
// answer. Observers must read the stream in the order written: the seal id as an int, then the
// mark as a byte.
void cZavoViruziContents::SetFavorite(sSealInfo& kSeal, bool bFavorite)
{
    kSeal.bFavorite = bFavorite ? 1 : 0;
    ContentsStream kStream;
    kStream.WriteInt(kSeal.nSealID);
    kStream.WriteByte(kSeal.bFavorite);
    Notify(NOTIFY_FAVORITE, kStream, &IUIContentObserver<cZavoViruziContents>::Notify);
}

// --- 226: the window ---

void cZavoViruziContents::OnWindowRequest(void* pPayload)
{
    if (pPayload == nullptr || g_pGameIF == nullptr)
        return;
    const int32_t nMode = *static_cast<const int32_t*>(pPayload);
    // Mode 0 closes, mode 1 opens even when the window is already shown, and other values toggle:
    // mode 2 closes a shown window and opens a hidden one.
    if (nMode == 0 || (nMode != 1 && IsWindowShown())) {
        g_pGameIF->CloseWindow(kWindowType, 0, false);
        return;
    }
    OpenWindow();
}

// Uses g_pGameIF without a test, so the caller must have checked it, as OnWindowRequest does.
// Battle is tested before the NPC state, so a player who is in both sees only the battle message.
void cZavoViruziContents::OpenWindow()
{
    if (IsPartnerInBattle()) {
        PrintMessageByCode(kMsgInBattle);
        return;
    }
    if (IsBusyWithNpc()) {
        PrintMessageByCode(kMsgNpcBusy);
        return;
    }
    g_pGameIF->OpenWindow(kWindowType, 0, 0, true);
}

// --- 227-229: the server's data ---

void cZavoViruziContents::OnMasterData(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // The first list carries seal ids with their counts, the second carries card ids with their
    // favourite marks, which is why only the second goes through SealOfCard.
    const auto& kLists = *static_cast<const sRIDE_LISTS*>(pPayload);
    for (const sRIDE_LISTS::sFIRST& kEntry : kLists.listFirst) {
        sSealInfo* pSeal = FindSealInfo(static_cast<int32_t>(kEntry.nB));
        if (pSeal == nullptr)
            continue;
        // The count is replaced, not added to, so receiving the same list twice does not double
        // it. The grade is then worked out from the new count, and the stat from the new grade.
        pSeal->nCount = static_cast<uint16_t>(kEntry.nC);
        pSeal->nGrade = GetGrade(pSeal->nSealID, pSeal->nCount);
        if (pSeal->nGrade >= 0) {
            GradeStat(pSeal->nSealID, pSeal->nGrade, pSeal->nStatKind, pSeal->nStatValue);
            RecalcTotals();
        }
    }
    // A favourite whose card names no registered seal is passed over: the entries after it still count.
    for (const sRIDE_LISTS::sSECOND& kEntry : kLists.listSecond) {
        if (sSealInfo* pSeal = FindSealInfo(SealOfCard(static_cast<uint16_t>(kEntry.nA))))
            SetFavorite(*pSeal, kEntry.nB != 0);
    }
}

// The mark follows the server's answer instead of being flipped here, so a repeated answer leaves
// the same state.
void cZavoViruziContents::OnFavoriteResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kAnswer = *static_cast<const sCARD_VALUE*>(pPayload);
    if (sSealInfo* pSeal = FindSealInfo(SealOfCard(kAnswer.nValue)))
        SetFavorite(*pSeal, kAnswer.nValue2 != 0);
}

void cZavoViruziContents::OnLeaderChanged(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const uint16_t nCardID = static_cast<const sSEAL_CHANGED*>(pPayload)->nSecond;
    // The leader is stored here and in the tamer record before any lookup, so later comparisons
    // with m_nLeaderCardID hold even when no companion can be made. Card id 0 means no leader and
    // ends the handler after the storing.
    m_nLeaderCardID = nCardID;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetPostLoad().GetTamerRecord().SetSealLeader(nCardID);
    if (nCardID == 0 || g_pZavoViruziMng == nullptr)
        return;
    // A leader the table lacks is kept, but shows no companion.
    const CsZavoViruziMng::sSEAL_LEADER* pLeader = g_pZavoViruziMng->FindSubEntry(nCardID);
    if (pLeader == nullptr)
        return;
    const auto nModelID = static_cast<uint32_t>(pLeader->nModelId);
    // The cast gives null when there is no own character or it is not a CTamer; the stored leader
    // then stays and the companion step is skipped.
    auto* pTamer = g_pCharMng != nullptr ? dynamic_cast<CTamer*>(g_pCharMng->GetMyTamer()) : nullptr;
    if (pTamer == nullptr)
        return;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetPostLoad().GetTamerRecord().ApplyTo(pTamer, true);
    // The old companion is removed before the new one is created, so that the new leader's model
    // replaces it.
    pTamer->DeletePet();
    pTamer->CreatePet(nModelID, net::SealCompanionSize(nModelID));
}

// --- 230, 231: unsealed and resealed ---

void cZavoViruziContents::ChangeCount(int32_t nSealID, int32_t nDelta)
{
    uint8_t bGradeChanged = 0;
    if (sSealInfo* pSeal = FindSealInfo(nSealID)) {
        // More removed than registered leaves none, not a negative count.
        pSeal->nCount = std::max(pSeal->nCount + nDelta, 0);
        const int32_t nGrade = GetGrade(nSealID, pSeal->nCount);
        // Stat and totals are worked out again only when the grade moves; a count that stays
        // within its grade leaves both as they were.
        if (nGrade != pSeal->nGrade) {
            pSeal->nGrade = nGrade;
            GradeStat(nSealID, nGrade, pSeal->nStatKind, pSeal->nStatValue);
            RecalcTotals();
            ContentsStream kEmpty;
            Notify(NOTIFY_TOTALS, kEmpty, &IUIContentObserver<cZavoViruziContents>::Notify);
            bGradeChanged = 1;
        }
    }
    // Sent even when the grade stayed the same or the id is unknown. The byte after the id tells
    // observers whether the grade changed too, and on a change NOTIFY_TOTALS has already gone out.
    ContentsStream kStream;
    kStream.WriteInt(nSealID);
    kStream.WriteByte(bGradeChanged);
    Notify(NOTIFY_COUNT, kStream, &IUIContentObserver<cZavoViruziContents>::Notify);
}

void cZavoViruziContents::OnUnsealed(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kCount = *static_cast<const sSEAL_COUNT*>(pPayload);
    ChangeCount(kCount.nSealID, kCount.nCount);
}

void cZavoViruziContents::OnResealed(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kCount = *static_cast<const sSEAL_COUNT*>(pPayload);
    // The payload gives the amount as resealed, so its sign is turned: an amount of 3 becomes a
    // change of -3.
    ChangeCount(kCount.nSealID, -kCount.nCount);
}

// --- 232-234: the seal menu and the unseal check ---

void cZavoViruziContents::OnSetLeader(void*)
{
    const sSealInfo* pSeal = FindSeal(m_nSelectedSeal);
    // The grade must equal kMasterGrade exactly; a selection that is not in the collection gets
    // the same refusal.
    if (pSeal == nullptr || pSeal->nGrade != kMasterGrade) {
        PrintMessageByCode(kMsgMasterOnly);
        PostSystemLine(kLineMasterOnly);
        return;
    }
    // Offline nothing changes: the server's answer (229) sets the leader.
    if (net::g_pGame == nullptr)
        return;
    const auto nCardID = static_cast<uint16_t>(pSeal->nCardID);
    // The same menu entry works as a switch: choosing the current leader sends 3233, choosing
    // another seal sends 3232. m_nLeaderCardID is left alone until OnLeaderChanged runs.
    if (pSeal->nCardID == m_nLeaderCardID)
        net::g_pGame->SendZavoViruzi_3233(nCardID);
    else
        net::g_pGame->SendZavoViruzi_3232(nCardID);
}

// Only tells the player whether the amount would fit; no count changes here. A seal that is not in
// the collection falls through to the limit message, while one without a table record ends
// silently.
void cZavoViruziContents::OnUnsealCheck(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kCheck = *static_cast<const sSEAL_COUNT*>(pPayload);
    if (const sSealInfo* pSeal = FindSeal(kCheck.nSealID)) {
        const CsZavoViruziMng::sMASTER_SEAL* pRecord =
            g_pZavoViruziMng != nullptr ? g_pZavoViruziMng->FindSeal(static_cast<uint32_t>(kCheck.nSealID)) : nullptr;
        if (pRecord == nullptr)
            return;
        // The limit is the number of seals the master grade needs, and reaching it exactly is
        // allowed. With a need of 3000, 2990 registered plus 10 passes and 2991 plus 10 is
        // refused.
        if (pSeal->nCount + kCheck.nCount <= HudRecords::SealNeeded(*pRecord, kMasterGrade)) {
            // The seal id is also the key into the item table, which supplies the name for the
            // message. Without an item record the name is empty and the message still appears.
            const CsItemMng::sINFO* pItem =
                g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(kCheck.nSealID)) : nullptr;
            std::wstring strName = pItem != nullptr ? HudRecords::FieldText(pItem->szName) : std::wstring();
            PrintMessageByCode(kMsgRegister, strName.data());
            return;
        }
    }
    PrintMessageByCode(kMsgRegisterLimit);
    PostSystemLine(kLineRegisterLimit);
}

void cZavoViruziContents::OnResealMenu(void*)
{
    const sSealInfo* pSeal = FindSeal(m_nSelectedSeal);
    if (pSeal == nullptr)
        return;
    // The current leader cannot be resealed; it has to be released first, which OnSetLeader
    // requests when used on the leader.
    if (pSeal->nCardID == m_nLeaderCardID) {
        PostSystemLine(kLineReleaseFirst);
        PrintMessageByCode(kMsgReleaseFirst);
        return;
    }
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    // The seal's present count goes to the picker along with the window type. Nothing is resealed
    // here: the count drops when OnResealed gets its event.
    cSeparate::NewInstance(kWindowType, 0, kCursor.x - kPickerOffsetX, kCursor.y - kPickerOffsetY, 1, pSeal->nCount,
                           nullptr, 0);
}

// --- 235, 236: the queries ---

void cZavoViruziContents::OnGetSelected(void* pPayload)
{
    // The payload is the caller's own int32_t, used for the answer; with a null payload there is
    // nowhere to write.
    if (pPayload != nullptr)
        *static_cast<int32_t*>(pPayload) = m_nSelectedSeal;
}

void cZavoViruziContents::OnGetStatBonus(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    auto& kQuery = *static_cast<sSTAT_BONUS*>(pPayload);
    // Item-effect stat type -> total: HP, DS, AT, CT, DE, EV, AS, HT, BL.
    struct sMAP { int32_t nType; int nTotal; };
    // The pairs are not in step, so the index cannot be computed from the type: type 7 reads total
    // 6 (AS), while type 10 reads total 3 (CT). The second number must match the order of
    // m_anTotal.
    constexpr sMAP kMap[] = {{3, 0}, {4, 1}, {5, 2}, {6, 4}, {7, 6}, {8, 8}, {10, 3}, {12, 5}, {17, 7}};
    // Set first so that a stat type outside the table, such as 9, answers 0 and not what the
    // caller left in the field.
    kQuery.nBonus = 0;
    for (const sMAP& kEntry : kMap)
        if (kEntry.nType == kQuery.nStatType)
            kQuery.nBonus = m_anTotal[static_cast<size_t>(kEntry.nTotal)];
}
