// The trade model's requests: the player's own request (events 100 and 101) with its checks, the
// answers to an incoming request (103), the automatic refusals (102, 107) and the offers the bag and the
// money dialog pass on (104, 105).
#include "client/windows/commerce/CTradeContents.h"

#include "client/network/TradePayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptTutorialQuest.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/MessageBoxActions.h"
#include "client/windows/system/NameEntry.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindCharacterByName.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/ICharacters.h"

#include <string>

namespace {


// Checks trade actions on the client and sends them to the server. Requests by name and by id both
// end in RequestTrade, which sends 1501 and shows a waiting box. An incoming request is refused at
// once with 1506 or 1507, or shown as a question whose box keeps the requester's id for OnAnswer.
// Game() can be null, so each sending path tests it first.
cCliGame* Game() { return net::g_pGame; }

// The inventory sort is still placing items.
bool IsSorting() { return g_pDataMng != nullptr && !g_pDataMng->GetSortQueue().empty(); }

// The newest box (the one just printed) keeps the object id for its answers.
void KeepInBox(int32_t nUID) { GetMessageBoxes().KeepValuesInLastBox(&nUID, 1); }

} // namespace

// ---------------------------------------------------------------- the player's own request

void CTradeContents::OnRequestByName(void* pPayload)
{
    const auto* pName = static_cast<const std::wstring*>(pPayload);
    // A missing name becomes a null target, which RequestTrade reports as MSG_NO_TARGET.
    RequestTrade(pName != nullptr ? FindCharacterByName(CHAR_CLASS_TAMER, pName->c_str()) : nullptr);
}

void CTradeContents::OnRequestByID(void* pPayload)
{
    const int32_t nUID = pPayload != nullptr ? *static_cast<const int32_t*>(pPayload) : 0;
    // Only the low 16 bits of the id are looked up: 0x00010005 searches for 5.
    RequestTrade(FindObjectByUID16(static_cast<uint16_t>(nUID)));
}

// The first failed check decides the message, and some checks end the request silently. The null
// test must stay first because the later ones read the target.
void CTradeContents::RequestTrade(CsC_AvObject* pTarget)
{
    if (pTarget == nullptr) {
        PrintMessageByCode(MSG_NO_TARGET);
        return;
    }
    if (NameEntry::IsBusy(true))
        return;
    if (pTarget->GetClassID() != CHAR_CLASS_TAMER) {
        PrintMessageByCode(MSG_NOT_A_TAMER);
        return;
    }
    if (LevelOf(pTarget) < kMinLevel) {
        PrintMessageByCode(MSG_TARGET_LEVEL);
        return;
    }
    CsC_AvObject* pOwn = OwnTamer();
    if (pOwn == nullptr)
        return;
    // A target at exactly kTradeRange is still accepted.
    if (GameFormula::GetDistance2D(pOwn, pTarget) > kTradeRange) {
        PrintMessageByCode(MSG_TOO_FAR);
        return;
    }
    if (g_pDataMng == nullptr)
        return;
    if (IsSorting()) {
        PrintMessageByCode(MSG_NOT_NOW);
        return;
    }
    if (LevelOf(pOwn) < kMinLevel) {
        PrintMessageByCode(MSG_OWN_LEVEL);
        return;
    }
    if (Game() == nullptr)
        return;
    // Comes after the last check, so a request that is turned down does not stop the player.
    StopPlayerCharacters();
    const int32_t nUID = pTarget->GetID();
    Game()->SendTrade_1501(static_cast<uint16_t>(nUID));
    std::wstring strName = NameOf(static_cast<uint16_t>(nUID));
    PrintMessageByCode(MSG_REQUESTED, strName.data());
    // Must directly follow the print: the id goes into the newest box, and a box printed in
    // between would receive it instead.
    KeepInBox(nUID);
}

// ---------------------------------------------------------------- an incoming request

bool CTradeContents::IsBusyForRequest()
{
    // Listeners answer by writing through the pointer while the event is fired. With no answer it
    // stays 0, and only 1 counts as relocating.
    uint8_t nRelocating = 0;
    FireGameEvent(EVENT_RELOCATION_QUERY, &nRelocating);
    return NameEntry::IsPlayerOccupied(true) || cGameInterface::IsShowWindowSafe(WT_EXTRA_EVOLUTION) ||
           IsSorting() || nRelocating == 1;
}

void CTradeContents::OnIncomingRequest(void* pPayload)
{
    const auto* pRequest = static_cast<const net::sTRADE_RESULT*>(pPayload);
    if (pRequest == nullptr || Game() == nullptr)
        return;
    const uint16_t nUID = pRequest->nTamerID;
    // The busy test stands last, so its query event is fired only when no trade runs and the
    // requester was found.
    if (IsTrading() || FindObjectByUID16(nUID) == nullptr || IsBusyForRequest()) {
        Game()->SendTrade_1507(nUID);
        return;
    }
    // With trade requests switched off, or no settings loaded, the requester gets the same 1506 as
    // when the player declines.
    if (g_pResist == nullptr || g_pResist->m_Global.nTradeRequests == 0) {
        Game()->SendTrade_1506(nUID);
        return;
    }
    CsC_AvObject* pOwn = OwnTamer();
    if (pOwn == nullptr)
        return;
    // An own level that is too low is answered like being busy, with 1507, and the player sees no
    // message.
    if (LevelOf(pOwn) < kMinLevel) {
        Game()->SendTrade_1507(nUID);
        return;
    }
    cCreateName::DeleteInstance();
    StopPlayerCharacters();
    std::wstring strName = NameOf(nUID);
    PrintMessageByCode(MSG_ASKED, strName.data());
    KeepInBox(nUID);
}

void CTradeContents::OnAnswer(void* pPayload)
{
    const auto* pAnswer = static_cast<const MessageBoxActions::sFLAG_VALUE*>(pPayload);
    // A trade may have started while the box was open; a late answer is then dropped without
    // sending anything.
    if (pAnswer == nullptr || IsTrading() || Game() == nullptr)
        return;
    const auto nUID = static_cast<uint16_t>(pAnswer->nValue);
    if (pAnswer->bFlag == 0) {
        Game()->SendTrade_1506(nUID);
        return;
    }
    // A yes during a running tutorial is turned into a refusal, so the requester still gets an
    // answer.
    if (m_pTutorial != nullptr && m_pTutorial->IsTutorialRunning()) {
        PrintMessageByCode(MSG_TUTORIAL);
        Game()->SendTrade_1506(nUID);
        return;
    }
    // Accepting changes no trade state here; the trade starts when OnStartResult receives a zero
    // code.
    Game()->SendTrade_1502(nUID);
}

void CTradeContents::OnRefuse(void* pPayload)
{
    if (pPayload != nullptr && Game() != nullptr)
        Game()->SendTrade_1506(*static_cast<const uint16_t*>(pPayload));
}

// ---------------------------------------------------------------- offers passed on

void CTradeContents::OnMoneyEntered(void* pPayload)
{
    // Once the own side is locked the sum can no longer be changed. The amount is not stored here
    // but arrives back through OnMoney.
    if (pPayload != nullptr && !IsMyLock() && Game() != nullptr)
        Game()->SendTrade_1509(*static_cast<const uint32_t*>(pPayload));
}

void CTradeContents::OnOfferItem(void* pPayload)
{
    // Passed on as a dropped inventory icon; only the null payload is checked at this point.
    if (pPayload != nullptr)
        DropItem(kInventoryIcon, *static_cast<const int32_t*>(pPayload), 0);
}
