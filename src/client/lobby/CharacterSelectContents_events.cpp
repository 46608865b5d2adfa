// The character selection content's game events: the character list, a new character, the deletion's
// question and answer, the accepted selection and the creation screen's question for a free slot.
#include "client/lobby/CharacterSelectContents.h"

#include "client/network/GatePayloads.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/shell/flow/eFlowID.h"
#include "client/shell/option/COptionMng.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr const wchar_t* kOptionFile = L"OPTION.info";

// The message of a refused deletion (result 2), by the edition's password kind; 0 for none.
int RefusedDeleteMessage()
{
    if (g_pServiceConfig == nullptr)
        return 0;
    // Kind 3 has no refusal text of its own and shares the general failure message; an unlisted
    // kind shows nothing.
    switch (g_pServiceConfig->GetPasswordKind()) {
    case 3:
        return CharacterSelectContents::kMsgDeleteFailed;
    case 2:
        return CharacterSelectContents::kMsgDeleteRefusedPassword;
    case 1:
        return CharacterSelectContents::kMsgDeleteRefusedEmail;
    case 4:
        return CharacterSelectContents::kMsgDeleteRefusedWord;
    default:
        return 0;
    }
}

} // namespace

void CharacterSelectContents::SetCharacterList(void* pPayload)
{
    CloseMessageBoxByCode(kMsgWaiting, false);
    // Must come before the next line: ClearSlots resets the selection to -1 and would wipe the
    // remembered slot.
    ClearSlots();
    m_nSelectedSlot = g_pResist != nullptr ? g_pResist->m_AccountS.nLastSlot : -1;

    int32_t nOpen = 0;
    int32_t nLocked = 0;
    if (g_pServiceConfig != nullptr && g_pResist != nullptr)
        g_pServiceConfig->GetSlotCounts(g_pResist->m_AccountG.nServerID, nOpen, nLocked);
    for (int32_t i = 0; i < nOpen; ++i)
        m_kSlots.emplace_back(i, false);
    // Locked slots are numbered on from the open ones: 3 open and 2 locked give open 0, 1, 2 and
    // locked 3, 4. A negative open count is taken as 0, since -1 would otherwise become a slot
    // number and clash with the value for no selection.
    for (int32_t i = 0; i < nLocked; ++i)
        m_kSlots.emplace_back(std::max<int32_t>(nOpen, 0) + i, true);

    if (pPayload != nullptr) {
        for (const sGateCharacterEntry& kEntry : *static_cast<const GateCharacterList*>(pPayload)) {
            // An entry whose slot has no record is dropped. The narrowing is the same as in Fill,
            // so the record keeps the number it was found by; 255 reads as -1 and matches none.
            if (sSlotInfo* pSlot = FindSlot(static_cast<int8_t>(kEntry.nSlot)))
                pSlot->Fill(kEntry);
        }
    }

    if (g_pFlowMgr == nullptr)
        return;
    if (HasAnyCharacter()) {
        // Written directly, without a notification, before the flow changes to the selection
        // screen.
        if (m_nSelectedSlot == -1)
            m_nSelectedSlot = 0;
        g_pFlowMgr->ChangeFlow(FLOW_CHARACTER_SELECT);
    } else {
        g_pFlowMgr->ChangeFlow(FLOW_CHARACTER_CREATE);
    }
}

void CharacterSelectContents::OnFirstEmptySlotQuery(void* pPayload)
{
    // The payload is the asker's own int, so the answer is back in its hands when the event call
    // returns; -1 tells it that no slot is free.
    if (pPayload != nullptr)
        *static_cast<int*>(pPayload) = GetFirstEmptySlot();
}

void CharacterSelectContents::OnCharacterAdded(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const sGateCharacterEntry& kEntry = static_cast<const sCHARACTER_ADDED*>(pPayload)->kEntry;
    sSlotInfo* pSlot = FindSlot(static_cast<int8_t>(kEntry.nSlot));
    if (pSlot == nullptr)
        return;
    pSlot->Fill(kEntry);
    // Set here and not through SelectSlot, so the window gets the single notification for the
    // added character and no separate one for the selection.
    m_nSelectedSlot = pSlot->nSlot;
    NotifyInt(NOTIFY_ADDED, pSlot->nSlot);
}

void CharacterSelectContents::OnDeleteResult(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    const auto& kResult = *static_cast<const sCHARACTER_DELETE_RESULT*>(pPayload);
    // 1 means deleted, 2 refused, 0 failed, and 3 not possible yet, with the server's date in
    // strText. Other values are ignored, and only 1 changes a record.
    switch (kResult.nResult) {
    case 1:
        RemoveCharacter();
        break;
    case 2:
        if (const int nCode = RefusedDeleteMessage(); nCode != 0)
            PrintMessageByCode(nCode);
        break;
    case 0:
        PrintMessageByCode(kMsgDeleteFailed);
        break;
    case 3:
        if (!kResult.strText.empty())
            ShowDeleteDate(kResult.strText.c_str());
        break;
    default:
        break;
    }
}

void CharacterSelectContents::RemoveCharacter()
{
    sSlotInfo* pSlot = FindSlot(m_nSelectedSlot);
    if (pSlot == nullptr)
        return;
    if (g_pResist != nullptr) {
        // The settings are found by the tamer's name, so they must be deleted before Clear empties
        // it.
        g_pResist->DeleteCharacterSettings(pSlot->strTamerName.c_str());
        if (g_pResist->m_AccountS.nLastSlot == pSlot->nSlot)
            g_pResist->m_AccountS.nLastSlot = -1;
    }
    pSlot->Clear();
    PrintMessageByCode(kMsgDeleted);
    // The record stays in the list and Clear keeps its number, so pSlot is still valid here. The
    // window hears of the deletion first and of the ended selection second.
    NotifyInt(NOTIFY_DELETED, pSlot->nSlot);
    SelectSlot(-1);
}

void CharacterSelectContents::OnSelectSuccess(void* /*pPayload*/)
{
    CloseMessageBoxByCode(kMsgWaiting, false);
    const sSlotInfo* pSlot = FindSlot(m_nSelectedSlot);
    if (pSlot == nullptr)
        return;
    if (g_pResist != nullptr) {
        // SetCharacterList reads this back as the initial selection the next time a list arrives.
        g_pResist->m_AccountS.nLastSlot = m_nSelectedSlot;
        g_pResist->LoadCharacter(pSlot->strTamerName.c_str());
    }
    // A character whose map id is 0 counts as a new player entry.
    g_bNewPlayerEntry = pSlot->nMapID == 0;
    g_bFirstBuild = true;
    if (g_pServiceConfig != nullptr && g_pResist != nullptr) {
        // The name comes from the settings file: it is taken within its field.
        const sACCOUNT_G& kAccount = g_pResist->m_AccountG;
        // The length is bounded by the array, so a name that fills it without a terminating null
        // is not read past its end.
        const std::wstring strName(kAccount.szServerName, wcsnlen(kAccount.szServerName, std::size(kAccount.szServerName)));
        g_pServiceConfig->SetCurrentServer(kAccount.nServerID, strName.c_str());
    }
    if (g_pOptionMng != nullptr)
        g_pOptionMng->Load(kOptionFile);
    // Fired last, so that its handlers find the character's settings, the current server and the
    // options already in place.
    FireGameEvent(GE_GAME_SERVER_ENTER, nullptr);
}

void CharacterSelectContents::OnDeleteConfirm(void* /*pPayload*/)
{
    ContentsStream kEmpty;
    Notify(NOTIFY_DELETE_QUESTION, kEmpty, &IUIContentObserver<CharacterSelectContents>::Notify);
}
