// The naming dialog's OK actions by purpose and its name rules.
#include "client/windows/system/cCreateName.h"

#include "client/network/TextRules.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/character/cPelkoStatus.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/NameEntry.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/ICharacters.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr int kMsgOwnTamerName = 10022;
constexpr int kMsgGuildRefused = 10024;
constexpr int kMsgPartnerNameTaken = 10025;
constexpr int kMsgInviteSelf = 11101;
constexpr int kMsgRenameSent = 14010;
constexpr int kMsgGuildLabelName = 30121;
constexpr int kMsgFoundGuild = 30154;
constexpr int kMsgRecommendSelf = 30499;

// Equals the limit of the guild row in kPurposes, so the box and the name rule agree; change both
// together.
constexpr int kGuildMaxLength = 14;
constexpr int kCodePage = 949;
constexpr int32_t kRenamedAni = 901104;
constexpr char kRenamedEffect[] = "system\\Skillup.nif";
constexpr int kRenamedSound = 18;

// Drops the const for message arguments that want a plain wchar_t*. The pointer is good only while
// the string lives unchanged, so never pass a temporary that ends before the message is printed.
wchar_t* Argument(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

} // namespace

// Compares the name with the current partner, then with the stored records, then tests forbidden
// words and the text rule. The first failure ends the check, so a name that is both taken and
// forbidden gets only the "taken" message. Without a partner or data manager that comparison is
// skipped.
bool cCreateName::CheckPelkoName(const std::wstring& strName)
{
    CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
    bool bTaken = pPartner != nullptr && NameEntry::IsSameName(strName, pPartner->GetName());
    if (!bTaken && g_pDataMng != nullptr) {
        cData_Tactics& kMercenaries = g_pDataMng->GetTactics();
        for (int32_t i = 0; i < cData_Tactics::kRecordCount && !bTaken; ++i) {
            const sCHAR_INFO* pRecord = kMercenaries.GetRecord(i);
            // A type id of 0 marks a record that holds no partner, so whatever its name field
            // contains must not block a name.
            if (pRecord == nullptr || pRecord->kType.GetTypeID() == 0)
                continue;
            // The record's name field need not end within its units.
            const std::wstring strOther(pRecord->szName, wcsnlen(pRecord->szName, sCHAR_INFO::kNameUnits));
            bTaken = NameEntry::IsSameName(strName, strOther.c_str());
        }
    }
    if (bTaken) {
        PrintMessageByCode(kMsgPartnerNameTaken);
        return false;
    }
    if (NameEntry::IsForbidden(strName)) {
        PrintMessageByCode(NameEntry::kMsgForbidden);
        return false;
    }
    return NameEntry::CheckNameText(strName);
}

bool cCreateName::CheckTamerName(const std::wstring& strName)
{
    // Despite its name, RefuseOwnOrForbidden returns true when the name may be used and false once
    // it has been refused.
    if (!NameEntry::RefuseOwnOrForbidden(strName, kMsgOwnTamerName))
        return false;
    // A name that is too short is turned down here without a message.
    if (strName.size() < static_cast<size_t>(NameEntry::kMinLength))
        return false;
    return NameEntry::CheckNameText(strName);
}

bool cCreateName::CheckGuildName(const std::wstring& strName)
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    // The comparison is with the guild name on the player's own label only. Without a tamer or a
    // label it is skipped, and the name goes on to the other rules.
    const cCharLabel* pLabel = pTamer != nullptr ? GetCharacters().GetLabel(pTamer) : nullptr;
    if (pLabel != nullptr && NameEntry::IsSameName(strName, pLabel->GetGuildName())) {
        PrintMessageByCode(kMsgGuildLabelName);
        return false;
    }
    if (NameEntry::IsForbidden(strName)) {
        PrintMessageByCode(NameEntry::kMsgForbidden);
        return false;
    }
    // Any letters: the list of classes is empty.
    constexpr int32_t kAnyClass[8] = {};
    return NameEntry::SpeakTextRule(CheckTextRuleEx(strName.c_str(), NameEntry::kMinLength, kGuildMaxLength, kAnyClass, kCodePage));
}

bool cCreateName::CheckInviteName(const std::wstring& strName)
{
    return NameEntry::RefuseOwnOrForbidden(strName, kMsgInviteSelf);
}

// Each purpose either closes the dialog when its action is done or returns early on a refused
// name, which leaves the dialog open for another try.
void cCreateName::OnOk()
{
    if (m_pOk == nullptr || !m_pOk->IsEnable())
        return;
    // The text is held in a local string, so the payload pointers below stay valid through the
    // event and do not depend on the edit box.
    std::wstring strName = NameEntry::TypedName();
    switch (GetPurpose()) {
    case PURPOSE_HATCH:
        HatchWith(strName);
        break;
    case PURPOSE_PARTNER:
        NamePartner(strName);
        break;
    case PURPOSE_TAMER:
        RenameTamer(strName);
        break;
    case PURPOSE_GUILD:
        FoundGuild(strName);
        break;
    case PURPOSE_INVITE:
        if (!CheckInviteName(strName))
            return;
        // Without a game connection no event is fired, yet the dialog still closes.
        if (net::g_pGame != nullptr)
            FireGameEvent(kEventGuildInvite, &strName);
        Close(true);
        break;
    case PURPOSE_FRIEND_MEMO:
    case PURPOSE_BLOCK_MEMO: {
        sMEMO kMemo;
        // Both memo purposes share one event, and this flag tells them apart. No name rule is
        // applied, so an empty memo goes through as well.
        kMemo.bFriendList = GetPurpose() == PURPOSE_FRIEND_MEMO ? 1 : 0;
        kMemo.szText = strName.c_str();
        FireGameEvent(kEventFriendMemo, &kMemo);
        Close(true);
        break;
    }
    case PURPOSE_RANK_NAME:
    case PURPOSE_RANK_DUTY: {
        sRANK_TEXT kRank;
        // For the rank purposes the target value is a rank, not an inventory position.
        kRank.nRank = m_nTarget;
        kRank.szText = strName.c_str();
        kRank.nPurpose = GetPurpose();
        FireGameEvent(kEventRankText, &kRank);
        Close(true);
        break;
    }
    case PURPOSE_RECOMMEND:
        Recommend(strName);
        break;
    case PURPOSE_STORE_PARTNER: {
        if (!CheckPelkoName(strName))
            return;
        sSTORE_NAME kName;
        kName.nTarget = m_nTarget;
        kName.szName = strName.c_str();
        FireGameEvent(kEventStorePartnerName, &kName);
        Close(true);
        break;
    }
    default:
        break;
    }
}

void cCreateName::HatchWith(const std::wstring& strName)
{
    if (!CheckPelkoName(strName))
        return;
    cHatching* pHatching = cGameInterface::GetWindowSafe<cHatching>(WT_MAKE_TACTICS, 0);
    if (pHatching != nullptr)
        pHatching->StartHatching(strName.c_str());
    // The dialog is closed before the disk is dealt with, so the code after this line uses only
    // locals and globals, no member of the dialog.
    Close(true);
    // A missing hatching window gives 0 and leaves the function at the next test, which is why
    // ResetBackupDisk below needs no null check.
    const uint32_t nDisk = pHatching != nullptr ? pHatching->GetBackupDisk() : 0;
    if (nDisk == 0)
        return;
    if (g_pDataMng != nullptr)
        g_pDataMng->GetInven().MakeItem(nDisk, 1, 0);
    pHatching->ResetBackupDisk();
}

// Has three outcomes once the name passes: a confirmed item sends its id and slot and changes
// nothing locally; no connection unlocks the slot and closes; otherwise the request is sent, one
// item is used up and the new name is shown at once.
void cCreateName::NamePartner(const std::wstring& strName)
{
    if (!CheckPelkoName(strName))
        return;
    cCliGame* pGame = net::g_pGame;
    cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(m_nTarget) : nullptr;
    if (m_bFromConfirmation) {
        if (pGame != nullptr)
            pGame->SendMisc_3955(pSlot != nullptr ? pSlot->GetId() : 0, static_cast<uint32_t>(m_nTarget),
                                 strName.c_str());
        Close(true);
        return;
    }
    if (pGame == nullptr) {
        // Nothing is renamed nor used up until the server has the request.
        if (g_pDataMng != nullptr)
            g_pDataMng->UnlockPos(m_nTarget);
        Close(true);
        return;
    }
    pGame->SendMisc_3206(static_cast<uint32_t>(m_nTarget), strName.c_str());
    // The test for a count above 0 keeps an empty slot from being decreased. This comes before
    // RenamePartnerLocally so that its quick slot refresh sees the reduced count.
    if (pSlot != nullptr && pSlot->GetCount() > 0)
        pSlot->DecreaseCount(1);
    RenamePartnerLocally(strName);
    Close(true);
}

// Writes the new name to each place that holds or shows it: the partner record, the label over the
// partner, the main frame and the status window. Each is skipped when absent, so a missing window
// does not stop the rest.
void cCreateName::RenamePartnerLocally(const std::wstring& strName)
{
    if (g_pDataMng != nullptr) {
        g_pDataMng->UnlockPos(m_nTarget);
        g_pDataMng->RefreshQuickSlotCounts();
        sCHAR_INFO& kRecord = g_pDataMng->GetPostLoad().GetPartnerRecord();
        // One unit is kept for the terminator: a name of kNameUnits characters or more is cut to
        // kNameUnits - 1, a shorter one is copied whole.
        const size_t nKept = std::min<size_t>(strName.size(), sCHAR_INFO::kNameUnits - 1);
        std::wmemcpy(kRecord.szName, strName.c_str(), nKept);
        kRecord.szName[nKept] = L'\0';
    }
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pPartner = kSeam.GetPlayerPartner();
    if (cCharLabel* pLabel = pPartner != nullptr ? kSeam.GetLabel(pPartner) : nullptr)
        pLabel->SetNameText(strName.c_str());
    if (auto* pFrame = cGameInterface::GetWindowSafe<cMainPelkoWindow>())
        pFrame->SetPelko(pFrame->GetPelko());
    if (cGameInterface::IsShowWindowSafe(cPelkoStatus::kWindowType))
        if (auto* pStatus = cGameInterface::GetWindowSafe<cPelkoStatus>())
            pStatus->RefreshPartnerName();
    if (pPartner != nullptr) {
        pPartner->SetAnimation(kRenamedAni, 1.0f);
        pPartner->AddEffect(kRenamedEffect, 1.0f, 0, false);
    }
    PlayInterfaceSound(kRenamedSound);
}

void cCreateName::RenameTamer(const std::wstring& strName)
{
    // The busy test comes first, so while the player is busy the name is not checked and no name
    // message appears.
    if (NameEntry::IsBusy(true) || !CheckTamerName(strName))
        return;
    NameEntry::StopPlayer();
    if (g_pDataMng != nullptr) {
        int32_t nSlot = m_nTarget;
        // The wait is registered before the request is sent, so the answer cannot arrive ahead of
        // it.
        g_pDataMng->GetServerSync().AddWait(cData_ServerSync::QUEST_ITEM, 0, &nSlot);
    }
    if (net::g_pGame != nullptr) {
        net::g_pGame->SendMisc_1311(static_cast<uint32_t>(m_nTarget), strName.c_str());
        PrintMessageByCode(kMsgRenameSent);
    }
}

// Sends no request itself: it prints the founding message and leaves the name in the message box
// for whoever handles that box.
void cCreateName::FoundGuild(const std::wstring& strName)
{
    if (NameEntry::IsBusy(false))
        return;
    if (!CheckGuildName(strName)) {
        PrintMessageByCode(kMsgGuildRefused);
        return;
    }
    NameEntry::StopPlayer();
    PrintMessageByCode(kMsgFoundGuild, Argument(strName));
    // Takes the newest box in the list, so nothing may open another one between the message above
    // and this lookup.
    if (cMessageBox* pBox = g_MessageBoxList.GetLastBox()) {
        std::wcsncpy(pBox->m_szCallerText, strName.c_str(), cMessageBox::CALLER_TEXT_LENGTH - 1);
        // wcsncpy writes no terminator when the name fills the space, so the last unit is set by
        // hand.
        pBox->m_szCallerText[cMessageBox::CALLER_TEXT_LENGTH - 1] = L'\0';
    }
    Close(true);
}

void cCreateName::Recommend(const std::wstring& strName)
{
    // An empty name is ignored without a message and the dialog stays open.
    if (strName.empty())
        return;
    if (strName == NameEntry::OwnTamerName()) {
        PrintMessageByCode(kMsgRecommendSelf, Argument(strName));
        return;
    }
    if (net::g_pGame != nullptr)
        net::g_pGame->SendRecommendEvent_3108(strName.c_str());
    Close(true);
}
