// The menus that act on a character: the mercenary menus (kinds 1 and 2), the tamer menu (4), the
// partner menu (5) and the party menu (6).
#include "client/windows/common/cPopUpWindow.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cString.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/common/PlayerChecks.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"
#include "client/world/IWorldHost.h"

#include <cstdint>
#include <string>

namespace {

using namespace popup_menu;

// Messages of the refusals and the release question.
constexpr int kMsgBusy = 10004;
constexpr int kMsgReleaseQuestion = 20017;
constexpr int kMsgReservedPartner = 20018;
constexpr int kMsgChangeWhileBusy = 30511;
constexpr int kMsgReleaseWhileBusy = 30512;

// The report item the tamer menu's last entry needs.
constexpr int kReportItemType = 62;
constexpr int kReportItemSubType = 20;

// Menu targets are plain ints, while the lookup takes a 16-bit id. The range check comes before
// the cast because 65537 would otherwise be cut to 1 and find a different object. Zero and
// negative ids give null.
CsC_AvObject* FindObject(int nObjectId)
{
    if (nObjectId <= 0 || nObjectId > UINT16_MAX)
        return nullptr;
    return FindObjectByUID16(static_cast<uint16_t>(nObjectId));
}

// Returns a copy of the name. A null object and an object without a name both give an empty
// string, so a caller that must tell them apart has to test the object first.
std::wstring NameOf(CsC_AvObject* pObject)
{
    const wchar_t* szName = pObject != nullptr ? pObject->GetName() : nullptr;
    return szName != nullptr ? std::wstring(szName) : std::wstring();
}

} // namespace

// --- kinds 1 and 2: the mercenary menus ---

void cPopUpWindow::MakeMercenaryMenu()
{
    // The partner-slot level tooltip of the slot just clicked would stand over the menu: it vanishes at once.
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pTooltip != nullptr && pTooltip->GetKind() == cTooltip::KIND_SLOT_LEVEL)
        pTooltip->ClearRequest();
    AddTitleLine(0, TranslateKorToEng(L"용병 메뉴"));
    AddItemText(NewLine(1), TranslateKorToEng(L"파트너 교체"));
}

// The first entry keeps the value 1 it has in the other mercenary menu, because MouseMercenaryMenu
// serves both kinds; value 2 appears only here.
void cPopUpWindow::MakeMercenaryReleaseMenu()
{
    AddTitleLine(0, TranslateKorToEng(L"용병 메뉴"));
    AddItemText(NewLine(1), TranslateKorToEng(L"파트너 교체"));
    AddItemText(NewLine(2), TranslateKorToEng(L"파트너 해제"));
}

bool cPopUpWindow::IsPartnerBusy()
{
    // The same partner-state tests that refuse the tamer's partner-change actions.
    return cData_Tactics::IsPartnerFormLocked();
}

// The result says whether the line belongs to the menu, whatever the mouse state; only a press
// acts. Both branches read m_nTarget after Close(), so Close() must leave it untouched.
bool cPopUpWindow::MouseMercenaryMenu(int nState, int nValue)
{
    if (IsPress(nState) && nValue == 1) {
        Close();
        if (IsPartnerBusy()) {
            PrintMessageByCode(kMsgChangeWhileBusy);
            return true;
        }
        // A partner that cannot be changed for this reason is passed over silently: the menu is
        // already closed, and neither a message nor a request follows.
        if (g_pDataMng != nullptr && g_pDataMng->GetTactics().CanChangePartner()) {
            // The change request counts slots from 1 while m_nTarget counts from 0, so target 2 is
            // sent as 3.
            int32_t nSlot = m_nTarget + 1;
            g_pDataMng->GetServerSync().AddWait(cData_ServerSync::PARTNER_CHANGE, 0, &nSlot);
        }
    } else if (IsPress(nState) && nValue == 2) {
        Close();
        const sCHAR_INFO* pRecord = g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetRecord(m_nTarget) : nullptr;
        // The first test that matches picks the message: busy player data, then a reserved
        // partner, then a busy partner. A missing record skips only the reserved-partner test. The
        // question is asked when none of them applies.
        if (IsPlayerDataBusy()) {
            PrintMessageByCode(kMsgBusy);
        } else if (pRecord != nullptr && CsPelkoMng::IsReservedPartnerId(pRecord->kType.GetTypeID())) {
            PrintMessageByCode(kMsgReservedPartner);
        } else if (IsPartnerBusy()) {
            PrintMessageByCode(kMsgReleaseWhileBusy);
        } else {
            CloseTamerDeleteDialog();
            PrintMessageByCode(kMsgReleaseQuestion);
            // The slot is kept in the last box opened, so this must directly follow the question's
            // PrintMessageByCode. The index stays zero-based here, unlike in the change request.
            const int32_t nSlot = m_nTarget;
            GetMessageBoxes().KeepValuesInLastBox(&nSlot, 1);
        }
    }
    return nValue == 1 || nValue == 2;
}

// --- kind 4: the tamer menu ---

void cPopUpWindow::MakeTamerMenu()
{
    // The first argument of each AddIconItem is the line value that MouseTamerMenu switches on, so
    // the two must be changed together. The title has value 0, which the handler does not accept.
    AddTitleText(NewLine(0), TranslateKorToEng(L"테이머 메뉴"));
    AddDividerLine();
    AddIconItem(1, 10, 3, TranslateKorToEng(L"거래 요청"));
    AddIconItem(2, 0, 3, TranslateKorToEng(L"귓말 하기"));
    AddIconItem(3, 1, 3, TranslateKorToEng(L"파티 요청"));
    AddIconItem(4, 2, 3, TranslateKorToEng(L"친구 목록 추가"));
    AddIconItem(5, 3, 3, TranslateKorToEng(L"차단 목록 추가"));

    sGUILD_MEMBER kOwn;
    kOwn.nModel = sGUILD_MEMBER::kOwnQueryModel;
    FireGameEvent(popup_event::GUILD_OWN_MEMBER, &kOwn);
    // The invitation entry exists only when the answer gives the player rank 1 or 2. The rank is
    // asked for each time the menu is built, so a changed rank shows at the next opening.
    if (kOwn.nRank == 1 || kOwn.nRank == 2)
        AddIconItem(7, 11, 3, TranslateKorToEng(L"길드 초대"));

    AddIconItem(8, 13, 3, TranslateKorToEng(L"신고 하기"));
    // A missing data manager counts as not having the item, so the entry is then coloured as well.
    const bool bHasReportItem =
        g_pDataMng != nullptr &&
        g_pDataMng->GetInven().FindItemByType(kReportItemType, kReportItemSubType) != cData_Inven::kNotFound;
    // GetLastString is the line added last, so this must stay directly after the entry with value
    // 8. The colour is only a mark: MouseTamerMenu handles value 8 the same way with or without
    // the item.
    if (!bHasReportItem)
        m_kLines.GetLastString()->SetColor(0.98f, 0.1f, 0.1f);
}

bool cPopUpWindow::MouseTamerMenu(int nState, int nValue)
{
    const bool bKnown = (nValue >= 1 && nValue <= 5) || nValue == 7 || nValue == 8;
    // This menu acts on release, where the mercenary menus act on press. In other mouse states the
    // answer still tells whether the line is an entry.
    if (!IsRelease(nState) || !bKnown)
        return bKnown;
    Close();
    // The events receive the address of this local copy, which lives until the switch is done.
    int32_t nTarget = m_nTarget;
    CsC_AvObject* pObject = nullptr;
    switch (nValue) {
    case 1:
        FireGameEvent(popup_event::TRADE_REQUEST, &nTarget);
        break;
    case 2:
        if ((pObject = FindObject(m_nTarget)) != nullptr)
            Whisper(NameOf(pObject));
        break;
    case 3:
        FireGameEvent(popup_event::PARTY_INVITE_ID, &nTarget);
        break;
    case 4:
    case 5:
        // The object is looked up at the click, not when the menu was built, so a character that
        // can no longer be found ends the action quietly.
        if ((pObject = FindObject(m_nTarget)) != nullptr && g_pDataMng != nullptr) {
            std::wstring strName = NameOf(pObject);
            // Value 4 sends request 27 and value 5 sends request 28, both with the name rather
            // than the object id.
            g_pDataMng->GetServerSync().AddWait(nValue == 4 ? 27 : 28, 0, strName.data());
        }
        break;
    case 7:
        if ((pObject = FindObject(m_nTarget)) != nullptr) {
            std::wstring strName = NameOf(pObject);
            FireGameEvent(popup_event::GUILD_INVITE, &strName);
        }
        break;
    case 8:
        FireGameEvent(popup_event::REPORT_TAMER, &nTarget);
        break;
    default:
        break;
    }
    return true;
}

// --- kind 5: the partner menu ---

void cPopUpWindow::MakePelkoMenu()
{
    AddTitleText(NewLine(0), UIText("POPUP_PELKO_MENU").c_str());
    AddDividerLine();
    AddItemText(NewLine(1), UIText("POPUP_PELKO_MENU_SELECT_TAMER").c_str());
}

bool cPopUpWindow::MousePelkoMenu(int nState, int nValue)
{
    if (nValue != 1)
        return false;
    if (!IsRelease(nState))
        return true;
    Close();
    CsC_AvObject* pObject = FindObject(m_nTarget);
    // The class test must come before the static_cast below, which is only valid for a CPelko;
    // nothing else ensures that the id names one.
    if (pObject == nullptr || pObject->GetClassID() != CHAR_CLASS_PELKO || g_pCharMng == nullptr)
        return true;
    const int32_t nOwner = static_cast<CPelko*>(pObject)->GetOwnerTamerIDX();
    // A negative owner index must not reach the cast, which would turn -1 into 4294967295 and ask
    // for a tamer of that number.
    CsC_AvObject* pOwner = nOwner >= 0 ? g_pCharMng->GetTamer(static_cast<uint32_t>(nOwner)) : nullptr;
    if (pOwner != nullptr)
        GetWorldHost().SetTarget(pOwner, true);
    return true;
}

// --- kind 6: the party menu ---

void cPopUpWindow::MakePartyMenu()
{
    AddTitleLine(0, UIText("PARTY_MENU_POPUP_TITLE").c_str());
    AddDividerLine();
    // Here m_nTarget selects the form of the menu, not a character; the member is in m_nExtra.
    // Form 1 offers only the whisper, form 3 adds removal and appointment, and forms 0 and 2 show
    // leaving and the loot rules.
    switch (m_nTarget) {
    case 1:
        AddIconItem(3, 0, 3, UIText("PARTY_MEMBER_WHISPER").c_str());
        break;
    case 3:
        AddIconItem(4, 5, 3, UIText("PARTY_MEMBER_BENISH").c_str());
        AddIconItem(2, 6, 3, UIText("PARTY_MASTER_APPOINT").c_str());
        AddIconItem(3, 0, 3, UIText("PARTY_MEMBER_WHISPER").c_str());
        break;
    case 0:
    case 2:
        AddIconItem(1, 5, 3, UIText("PARTY_LEAVE").c_str());
        AddDividerLine();
        AddTitleLine(0, UIText("PARTY_ITEM_LOOTING_RULE_TITLE").c_str(), 11);
        AddDividerLine();
        AddLootRuleLines(m_nTarget == 2);
        break;
    default:
        break;
    }
}

void cPopUpWindow::AddLootRuleLines(bool bLeader)
{
    sPARTY_LOOT_QUERY kLoot;
    FireGameEvent(popup_event::PARTY_LOOT_QUERY, &kLoot);

    // Icon 14 serves rule 0 and also stays for a rule outside the known ones, which then has an
    // icon but no text.
    int nIcon = 14;
    const char* szRule = nullptr;  // a rule outside 0-2 shows no text
    switch (kLoot.nRule) {
    case 0: szRule = "PARTY_ITEM_LOOTING_RULE_BASE"; break;
    // Rule 1 covers two cases told apart by nRandom: non-zero gives icon 15 with the random text,
    // zero gives icon 17 with the free text.
    case 1:
        nIcon = kLoot.nRandom != 0 ? 15 : 17;
        szRule = kLoot.nRandom != 0 ? "PARTY_ITEM_LOOTING_RULE_RANDOM" : "PARTY_ITEM_LOOTING_RULE_FREE";
        break;
    case 2: nIcon = 16; szRule = "PARTY_ITEM_LOOTING_RULE_ORDER"; break;
    default: break;
    }
    // Value 5 makes the line an entry for the leader. Others get 0, which MousePartyMenu does not
    // accept, so they can read the rule but not click it. The temporary from UIText lives until
    // the call ends, so its c_str() stays valid.
    AddIconItem(bLeader ? 5 : 0, nIcon, 3, szRule != nullptr ? UIText(szRule).c_str() : L"");

    struct sRARITY
    {
        int nGrade;
        const char* szKey;
    };
    static const sRARITY kRarities[] = {
        {2, "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_ALL"},
        {3, "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_MAGIC"},
        {4, "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_REARE"},
        {5, "PARTY_ITEM_LOOTING_RULE_ITEM_RARE_EPIC"},
    };
    cString* pLine = NewLine(bLeader ? 6 : 0);
    pLine->AddBlank(13);
    // Rarities count from 1 and the table from 0: rarity 3 takes index 2 and is drawn in the
    // colour of grade 4. Any value outside 1 to 4 leaves the line with only its blank.
    if (kLoot.nRarity >= 1 && kLoot.nRarity <= static_cast<int>(std::size(kRarities))) {
        const sRARITY& kRarity = kRarities[kLoot.nRarity - 1];
        const NiColor kColor = CDataMng::GetGradeColor(kRarity.nGrade);
        AddColorText(pLine, UIText(kRarity.szKey).c_str(), 9, kColor.r, kColor.g, kColor.b);
    }
}

bool cPopUpWindow::MousePartyMenu(int nState, int nValue)
{
    const bool bKnown = nValue >= 1 && nValue <= 6;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    // The member comes from m_nExtra, since m_nTarget already holds the form of the menu.
    int32_t nMember = m_nExtra;
    switch (nValue) {
    case 1: FireGameEvent(popup_event::PARTY_LEAVE, nullptr); break;
    case 2: FireGameEvent(popup_event::PARTY_LEADER, &nMember); break;
    case 3: {
        sPARTY_NAME_QUERY kName;
        kName.nMember = m_nExtra;
        FireGameEvent(popup_event::PARTY_MEMBER_NAME, &kName);
        // The name stays empty when the query yields none, and then no whisper is started.
        if (!kName.strName.empty())
            Whisper(kName.strName);
        break;
    }
    case 4: FireGameEvent(popup_event::PARTY_KICK, &nMember); break;
    case 5: FireGameEvent(popup_event::PARTY_LOOT_RULE, nullptr); break;
    case 6: FireGameEvent(popup_event::PARTY_LOOT_RARITY, nullptr); break;
    default: break;
    }
    // The menu closes after the action here, so m_nExtra is read while it is still open.
    Close();
    return true;
}
