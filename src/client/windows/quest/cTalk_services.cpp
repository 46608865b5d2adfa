// The talk window's service rows: one table of the rows each NPC type offers, and the portal rows with
// the reason each closed portal gives.
#include "client/windows/quest/cTalk.h"

#include "client/lobby/ItemNameText.h"
#include "client/network/cNetwork.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/table/sNPC_TYPE_BASE.h"
#include "client/ui/cString.h"
#include "client/windows/quest/TalkRows.h"
#include "client/windows/quest/TalkWindows.h"
#include "client/world/characters/CNpc.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/quest/QuestFields.h"
#include "client/world/quest/cData_Quest.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

// Where a service row's caption comes from.
enum eCAPTION : int { CAPTION_KOREAN, CAPTION_KEY, CAPTION_NPC_NAME };
// A caption colour that depends on what the player holds.
enum eCOLOUR_RULE : int { COLOUR_BLACK, COLOUR_GUILD_ITEM, COLOUR_CAPSULE_COIN };

// Serves both as the wildcard in a table row and as the answer of SpecialEventKind when there is
// no event record. A type 19 NPC without a record therefore gets no rows, because the type 19 rows
// all ask for kind 1 or 2.
constexpr int kAnyEvent = 0;
constexpr int kGuildItemType = 75;
constexpr int kCapsuleCoinType = 100;

// The caption source decides which text field is read: szKorean for CAPTION_KOREAN, szKey for
// CAPTION_KEY, neither for CAPTION_NPC_NAME. The field that is not read stays null, so a new row
// must fill the one that matches its source.
struct sSERVICE_ROW
{
    int nNpcType;
    int nEventKind;  // type 19 only: the special event's kind (kAnyEvent for the other types)
    int nIcon;
    eCAPTION eCaption;
    const wchar_t* szKorean;
    const char* szKey;
    int nAction;
    // Handed unchanged to the row along with the action. Store rows repeat their NPC type here (8
    // for the type 8 shop), the two ACT_CARD_VOTE rows carry 1 and 2 to tell them apart, and many
    // others hold INT_MAX.
    int nParameter;
    eCOLOUR_RULE eColour;
};

// The rows of the NPC types, in the order they are shown. Type 3 (portals) is built apart; types 0 and
// 17 offer nothing.
constexpr sSERVICE_ROW kServiceRows[] = {
    { 1, kAnyEvent, 14, CAPTION_KOREAN, L"상 점", nullptr, cTalk::ACT_STORE, 1, COLOUR_BLACK },
    { 2, kAnyEvent, 0, CAPTION_KEY, nullptr, "ITEM_SCAN_OUTPUT_TEXT", cTalk::ACT_OVREL_SCAN, INT_MAX, COLOUR_BLACK },
    { 2, kAnyEvent, 1, CAPTION_KEY, nullptr, "ITEM_RECOVERY_OUTPUT_TEXT", cTalk::ACT_OVREL_SELL, INT_MAX, COLOUR_BLACK },
    { 4, kAnyEvent, 15, CAPTION_KOREAN, L"용병 생성", nullptr, cTalk::ACT_MAKE_TACTICS, INT_MAX, COLOUR_BLACK },
    { 5, kAnyEvent, 3, CAPTION_KOREAN, L"속성  분석", nullptr, cTalk::ACT_ELEMENT_CHECK, INT_MAX, COLOUR_BLACK },
    { 5, kAnyEvent, 2, CAPTION_KOREAN, L"장비  합성", nullptr, cTalk::ACT_ELEMENT_ATTACH, INT_MAX, COLOUR_BLACK },
    { 6, kAnyEvent, 14, CAPTION_KOREAN, L"창 고", nullptr, cTalk::ACT_WAREHOUSE, INT_MAX, COLOUR_BLACK },
    { 7, kAnyEvent, 14, CAPTION_KOREAN, L"용병 보관소", nullptr, cTalk::ACT_TACTICS_HOUSE, INT_MAX, COLOUR_BLACK },
    { 8, kAnyEvent, 14, CAPTION_KOREAN, L"아이템 상점", nullptr, cTalk::ACT_STORE, 8, COLOUR_BLACK },
    { 8, kAnyEvent, 4, CAPTION_KOREAN, L"길드 창설", nullptr, cTalk::ACT_GUILD_FOUNDING, INT_MAX, COLOUR_GUILD_ITEM },
    { 9, kAnyEvent, 14, CAPTION_KOREAN, L"톨릭스 상점", nullptr, cTalk::ACT_STORE, 9, COLOUR_BLACK },
    { 10, kAnyEvent, 16, CAPTION_KOREAN, L"캡슐 머신 이용하기", nullptr, cTalk::ACT_CAPSULE, INT_MAX, COLOUR_CAPSULE_COIN },
    { 11, kAnyEvent, 18, CAPTION_KOREAN, L"테이머 훈련", nullptr, cTalk::ACT_SKILL, INT_MAX, COLOUR_BLACK },
    { 12, kAnyEvent, 14, CAPTION_KOREAN, L"이벤트 상점", nullptr, cTalk::ACT_STORE, 12, COLOUR_BLACK },
    { 13, kAnyEvent, 4, CAPTION_KOREAN, L"케스트본부 내부로", nullptr, cTalk::ACT_KEST_CENTER, INT_MAX, COLOUR_BLACK },
    { 13, kAnyEvent, 4, CAPTION_KEY, nullptr, "DATA_TRADE", cTalk::ACT_DATA_TRADE, INT_MAX, COLOUR_BLACK },
    { 14, kAnyEvent, 14, CAPTION_KOREAN, L"속성 상점", nullptr, cTalk::ACT_STORE, 14, COLOUR_BLACK },
    { 15, kAnyEvent, 16, CAPTION_NPC_NAME, nullptr, nullptr, cTalk::ACT_GOTCHA, 15, COLOUR_BLACK },
    { 16, kAnyEvent, 17, CAPTION_KOREAN, L"반토르 매치", nullptr, cTalk::ACT_TEAM_MATCH, INT_MAX, COLOUR_BLACK },
    { 18, kAnyEvent, 17, CAPTION_KEY, nullptr, "NPC_TALK_SPRITI_EVOLUTION", cTalk::ACT_EXTRA_EVOLUTION, INT_MAX, COLOUR_BLACK },
    // Event kind 1 names the row after the NPC, as the capsule machine NPC does.
    { 19, 1, 14, CAPTION_NPC_NAME, nullptr, nullptr, cTalk::ACT_CARD_GAME, INT_MAX, COLOUR_BLACK },
    { 19, 2, 17, CAPTION_KEY, nullptr, "TAVRIK_GAME_TALK_MESSAGE_1", cTalk::ACT_CARD_VOTE, 1, COLOUR_BLACK },
    { 19, 2, 17, CAPTION_KEY, nullptr, "TAVRIK_GAME_TALK_MESSAGE_2", cTalk::ACT_CARD_VOTE, 2, COLOUR_BLACK },
    { 20, kAnyEvent, 14, CAPTION_KEY, nullptr, "TALKNAME_ITEMPRODUCTION_SHOP", cTalk::ACT_PRODUCTION, 20, COLOUR_BLACK },
    { 21, kAnyEvent, 19, CAPTION_KEY, nullptr, "TALKNAME_BATTLEMATCH_NPC", cTalk::ACT_BATTLE, 21, COLOUR_BLACK },
    { 22, kAnyEvent, 20, CAPTION_KEY, nullptr, "INFINITEWAR_TALK_START", cTalk::ACT_INFINITE_WAR_START, INT_MAX, COLOUR_BLACK },
    { 22, kAnyEvent, 21, CAPTION_KEY, nullptr, "INFINITEWAR_TALK_GIVEUP", cTalk::ACT_INFINITE_WAR_GIVEUP, INT_MAX, COLOUR_BLACK },
    { 23, kAnyEvent, 22, CAPTION_KEY, nullptr, "INFINITEWAR_TALK_NOTICEBOARD", cTalk::ACT_INFINITE_WAR_BOARD, INT_MAX, COLOUR_BLACK },
    { 24, kAnyEvent, 17, CAPTION_KEY, nullptr, "NPC_TALK_EXTRA_EVOLUTION", cTalk::ACT_EXTRA_EVOLUTION, INT_MAX, COLOUR_BLACK },
};


// The rule changes the colour and nothing else: AddServiceRows adds the row with its action
// whether or not the player holds the item. A missing inventory counts as not holding it, which
// gives the red variant.
NiColor CaptionColour(eCOLOUR_RULE eRule)
{
    const cData_Inven* pInven = TalkWindows::Inventory();
    switch (eRule) {
    case COLOUR_GUILD_ITEM:
        return pInven != nullptr && pInven->GetCountByType(kGuildItemType, 0) > 0 ? TalkRows::kBlack : TalkRows::kPureRed;
    case COLOUR_CAPSULE_COIN:
        return pInven != nullptr && pInven->FindItemByType(kCapsuleCoinType, 0) != cData_Inven::kNotFound ? TalkRows::kCoinGrey
                                                                                        : TalkRows::kUnmetRed;
    default: return TalkRows::kBlack;
    }
}

// The type record is known only by its base class, so the cast decides whether it describes a
// special event. A missing NPC record, a missing type record or one of another class all end in
// kAnyEvent.
int SpecialEventKind(const CNpc& kNpc)
{
    const auto* pEvent = kNpc.GetNpcRecord() != nullptr
                             ? dynamic_cast<const sNPC_TYPE_SPECIAL_EVENT*>(kNpc.GetNpcRecord()->GetTypeRecord())
                             : nullptr;
    return pEvent != nullptr ? pEvent->m_nEventType : kAnyEvent;
}


// The first requirement of a portal entry that the player does not meet, written as its failure record;
// false when all are met.
bool FindFailure(const sNPC_TYPE_PORTAL::sPORTAL& kEntry, cTalk::sPORTAL_FAILURE& kFailure)
{
    const int32_t nTamer = cData_Quest::TamerLevel();
    const int32_t nPartner = cData_Quest::PartnerLevel();
    // Requirements are tested in table order and the first unmet one ends the search, so a portal
    // reports a single reason. When all are met kFailure is not touched and may still hold an
    // earlier result, so callers must go by the return value.
    for (const sNPC_TYPE_PORTAL::sREQUIREMENT& kNeed : kEntry.aRequirement) {
        // Zero means the requirement is met. A kind the switch does not know leaves it at zero and
        // so never closes the portal.
        int nCode = 0;
        // By default the failure reports the required value itself, such as a level or an amount
        // of money. The item case replaces it with the required count and the quest case with 0,
        // as those two name what is missing in kName.
        int nValue = kNeed.nValue;
        std::wstring kName;
        switch (kNeed.nKind) {
        case 1: {
            const uint32_t nHeld = g_pDataMng != nullptr ? g_pDataMng->GetQuest().CountItem(static_cast<uint32_t>(kNeed.nValue)) : 0;
            // The count is raised to at least 0 before it becomes unsigned. Without that, a count
            // of -1 would turn into 4294967295 and refuse practically everyone; with it, a count
            // of 0 or less is met by any player.
            if (nHeld < static_cast<uint32_t>(std::max(kNeed.nCount, 0))) {
                nCode = 30102;
                nValue = kNeed.nCount;
                kName = GetItemNameText(static_cast<uint32_t>(kNeed.nValue));
            }
            break;
        }
        case 2:
            if (!IsQuestCompleted(kNeed.nValue)) {
                nCode = 30101;
                nValue = 0;
                const CsQuestMng::sINFO* pQuest = g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(static_cast<uint32_t>(kNeed.nValue)) : nullptr;
                kName = pQuest != nullptr ? nQuestField::Title(*pQuest) : L"";
            }
            break;
        // Kinds 3 and 5 are the lower and upper tamer level, both inclusive. An entry with 20 for
        // kind 3 and 30 for kind 5 admits levels 20 to 30, refuses 19 with 30100 and 31 with
        // 30104.
        case 3: nCode = nTamer < kNeed.nValue ? 30100 : 0; break;
        case 4: {
            // Missing player data counts as no money, so a positive amount is refused. Holding
            // exactly the amount is enough, and nothing is deducted here.
            const int64_t nMoney = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetMoney().GetTotal() : 0;
            nCode = nMoney < kNeed.nValue ? 30103 : 0;
            break;
        }
        case 5: nCode = nTamer > kNeed.nValue ? 30104 : 0; break;
        case 6: nCode = nPartner == 0 || nPartner < kNeed.nValue ? 30105 : 0; break;
        // A partner level of 0 has to be tested on its own, since 0 is never above a maximum and
        // would otherwise pass this upper limit.
        case 7: nCode = nPartner == 0 || nPartner > kNeed.nValue ? 30106 : 0; break;
        default: break;
        }
        if (nCode != 0) {
            kFailure.nCode = nCode;
            kFailure.nValue = nValue;
            // Copies at most all but the last element and fills the rest of that span with zeros,
            // so an empty or shorter name leaves nothing of an earlier one behind. The last
            // element is not written, so a name that fills the span relies on it already being
            // zero.
            std::wcsncpy(kFailure.szName, kName.c_str(), std::size(kFailure.szName) - 1);
            return true;
        }
    }
    return false;
}

} // namespace

// Appends to kRows without clearing it. The whole table is scanned, so an NPC type may receive
// several rows, in table order. A target that is no NPC adds nothing.
void cTalk::AddServiceRows(cStringList& kRows)
{
    CNpc* pNpc = AsNpc(m_pTarget);
    if (pNpc == nullptr)
        return;
    const int nType = pNpc->GetNpcType();
    if (nType == CNpc::kTypePortal) {
        AddPortalRows(kRows, *pNpc);
        return;
    }
    const int nEventKind = nType == 19 ? SpecialEventKind(*pNpc) : kAnyEvent;
    for (const sSERVICE_ROW& kRow : kServiceRows) {
        // The type must match, and the event kind must match unless the row leaves it open. An
        // event NPC of kind 2 skips the ACT_CARD_GAME row and gets both ACT_CARD_VOTE rows.
        if (kRow.nNpcType != nType || (kRow.nEventKind != kAnyEvent && kRow.nEventKind != nEventKind))
            continue;
        std::wstring kCaption;
        switch (kRow.eCaption) {
        case CAPTION_KOREAN: kCaption = TranslateKorToEng(kRow.szKorean); break;
        case CAPTION_KEY: kCaption = GetUIText(kRow.szKey); break;
        case CAPTION_NPC_NAME: kCaption = pNpc->GetNpcRecord() != nullptr ? pNpc->GetNpcRecord()->szName : L""; break;
        }
        kRows.AddTail(TalkRows::MakeRow(kRow.nIcon, kCaption.c_str(), TalkRows::CaptionInfo(CaptionColour(kRow.eColour)),
                                        kRow.nAction, kRow.nParameter));
    }
}

// One index i ties everything together: the NPC's portal entry, its failure record, the map's
// portal and the row's parameter. Refused portals stay in the list, in red and with
// ACT_PORTAL_REFUSED, so that choosing one can lead to its reason.
void cTalk::AddPortalRows(cStringList& kRows, CNpc& kNpc)
{
    const auto* pPortals = kNpc.GetNpcRecord() != nullptr
                               ? dynamic_cast<const sNPC_TYPE_PORTAL*>(kNpc.GetNpcRecord()->GetTypeRecord())
                               : nullptr;
    if (pPortals == nullptr || g_pMapPortalMng == nullptr)
        return;
    const auto nMapID = static_cast<int32_t>(net::g_nMapID);
    const auto nNpcID = static_cast<int32_t>(kNpc.GetNpcID());
    // The failure records hold ten entries; the tables hold no more, and further ones get no row.
    for (int i = 0; i < kPortalRecords; ++i) {
        const sNPC_TYPE_PORTAL::sPORTAL* pEntry = pPortals->GetPortal(i);
        // The first missing entry ends the list, whereas an entry without a portal on this map is
        // only skipped further down. Later rows keep their own index, so the rows shown may have
        // gaps in their numbering.
        if (pEntry == nullptr)
            break;
        // Must write to slot i, because the row carries i and not its position in the list. The
        // slot is meaningful only when bRefused is true, since FindFailure leaves it alone
        // otherwise.
        const bool bRefused = FindFailure(*pEntry, m_aPortalFailure[i]);
        const CsMapPortalMng::sPORTAL_ENTRY* pPortal = g_pMapPortalMng->FindNpcPortal(nMapID, nNpcID, i);
        if (pPortal == nullptr)
            continue;
        const int32_t nDestination = pPortal->kInfo.nTriggerKey;
        std::wstring kCaption = L"  ";
        // A portal that leads to the map the player is already on gets the translated general
        // word, as the map's own name would not tell the player anything new.
        kCaption += nDestination == nMapID ? TranslateKorToEng(L"이동") : TalkWindows::MapName(nDestination);
        kRows.AddTail(TalkRows::MakeRow(5, kCaption.c_str(),
                                        TalkRows::CaptionInfo(bRefused ? TalkRows::kRefusedRed : TalkRows::kBlack),
                                        bRefused ? ACT_PORTAL_REFUSED : ACT_PORTAL, i, pPortal->kInfo.nPortalId,
                                        pEntry->nEntry));
    }
}
