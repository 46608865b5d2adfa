// The evolution slot tooltips: a slot of the player's partner (kind 4), with its state, costs, open
// conditions, hot key, requirements and riding, and a slot of a given creature's tree (kind 30), which
// the character creation screen shows before the player has a partner.
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInput.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/TooltipFormat.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using namespace HudRecords;

// Both builders resolve a chain from evolution tree to slot to creature record, stop silently if a
// link is missing, draw the creature's rows and then append cost, requirement and opening lines.
// The partner's version compares the slot record with live data (slot flags, level, soul,
// inventory, equipment, quests) and colours unmet requirements, then adds hot key, state and
// riding sections. The version for a given creature's tree works from table records alone, so its
// lines carry no met or unmet colour. The helpers return null or an empty text when a manager or
// record is absent.
constexpr int kHotKeyBase = 16;      // hot-key action of bar position 0
// The slot's state sits in the low four bits of the value GetSlotState returns, so it must be
// masked out before comparing: 0x14 gives state 4.
constexpr int kStateMask = 0xF;

// The soul-cost label: the creatures of the special evolution types have their own text.
std::wstring CostLabel(const CsPelkoMng::sINFO& kCreature)
{
    return kCreature.IsSpecialEvoType() ? GetUIText("XEVOLUTION_TAMER_CONSUME_XG")
                                        : std::wstring(TranslateKorToEng(L"테이머 DS"));
}

const CsPelkoMng::sINFO* FindCreature(int32_t nId)
{
    return g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nId)) : nullptr;
}

const CsItemMng::sINFO* FindItem(uint32_t nId)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nId) : nullptr;
}

const CsQuestMng::sINFO* FindQuest(uint32_t nId) { return g_pQuestMng != nullptr ? g_pQuestMng->FindQuest(nId) : nullptr; }

std::wstring ItemName(uint32_t nId)
{
    // An unknown item yields an empty name, not a failure, so a requirement line built from it
    // still shows its count: "%s %d개" with 3 prints " 3개".
    const CsItemMng::sINFO* pItem = FindItem(nId);
    return pItem != nullptr ? FieldText(pItem->szName) : std::wstring();
}

// The name of an item category (type x 100 + sub type): from the category names for capsule slots
// (evolution kind 3), else the name of the item that stands for the category.
std::wstring CategoryName(int32_t nCode, int nKind)
{
    if (g_pItemMng == nullptr)
        return std::wstring();
    if (nKind == 3) {
        // The lookup can give null, and building a std::wstring from a null pointer is undefined,
        // so null is turned into an empty name here.
        const wchar_t* pName = g_pItemMng->GetSubCategoryText(nCode);
        return pName != nullptr ? std::wstring(pName) : std::wstring();
    }
    // GetSubCategoryInfo returns an item id, which is then looked up like any other item.
    return ItemName(static_cast<uint32_t>(g_pItemMng->GetSubCategoryInfo(nCode)));
}

// The partner's intimacy: its friendship, 0 without a stat block.
int32_t PartnerIntimacy(const CPelkoUser& kPartner)
{
    const CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
    return pStat != nullptr ? CharacterRecords::PartnerFriendship(*pStat) : 0;
}

// A labelled line whose label is shown as it is (a UI text, a blank).
cString* LabelledLineAsIs(const std::wstring& kLabel, const std::wstring& kValue, const float (&afColor)[3])
{
    return MakeLabelledLineAsIs(kLabel, cTooltip::kTitle, kValue, afColor);
}

// A labelled line naming a quest the quest table knows: the value colour once the quest is completed,
// else warning red; nothing for quest 0 or an unknown quest.
void AddOpenQuestLine(cTooltip& kTooltip, const wchar_t* pLabel, uint32_t nQuest)
{
    const CsQuestMng::sINFO* pQuest = nQuest != 0 ? FindQuest(nQuest) : nullptr;
    if (pQuest == nullptr)
        return;
    // Without the data manager the quest counts as not completed, and its title shows red.
    const bool bDone = g_pDataMng != nullptr && g_pDataMng->GetQuest().IsCompleted(static_cast<int32_t>(nQuest));
    kTooltip.AddLabelledLine(pLabel, FieldText(pQuest->szTitle).c_str(), bDone ? cTooltip::kBody : cTooltip::kRed);
}

} // namespace

// --- kind 4 ---

void cTooltip::BuildEvolutionSlotTooltip()
{
    // Each step tests the pointer before it, so one missing link makes all later ones null. A
    // non-null pCreature therefore proves that partner, tree and slot exist, which the unchecked
    // dereferences below rely on.
    CPelkoUser* pPartner = g_pCharMng != nullptr ? AsPelkoUser(g_pCharMng->GetMyPelko(0)) : nullptr;
    const CsEvolutionMng::sEVO_INFO* pTree = pPartner != nullptr ? pPartner->GetEvolTree() : nullptr;
    const CsEvolutionMng::sEVO_SLOT* pSlot = pTree != nullptr ? pTree->FindSlotByTarget(m_anValue[0]) : nullptr;
    const CsPelkoMng::sINFO* pCreature = pSlot != nullptr ? FindCreature(pSlot->nCreatureID) : nullptr;
    const CsPelkoMng::sINFO* pOwn = pPartner != nullptr ? pPartner->GetTableInfo() : nullptr;
    if (pCreature == nullptr || pOwn == nullptr)
        return;
    const int nSlot = SlotNumber(*pSlot);
    const uint32_t nFlags = pPartner->GetSlotState(nSlot);
    const int nState = static_cast<int>(nFlags & kStateMask);
    const int32_t nLevel = pPartner->GetBaseStat() != nullptr ? pPartner->GetBaseStat()->m_nLevel : 0;

    // 1. Title in the state's colour.
    const float(*pTitleColor)[3] = &kBody;
    // The same state colours as in BuildEvolutionTargetTooltip; the two switches have to change
    // together to keep one state looking alike in both tooltips. States not listed keep the body
    // colour.
    switch (nState) {
    case 0:
    case 4: pTitleColor = &kGrey; break;
    case 1: pTitleColor = &kTitle; break;
    case 2: pTitleColor = &kRed; break;
    default: break;
    }
    // 2, 3. Stage and attribute rows: the creature card's rows.
    AddCreatureRows(pCreature->nId, *pTitleColor);

    // 4. Soul cost, red while the tamer has less.
    AddDividerLine(false);
    // The formula takes the partner's own creature, its level and the target creature. A negative
    // result is clamped to 0, so a negative cost is never printed.
    const int32_t nCost = std::max(0, GameFormula::GetEvolutionCost(pOwn->nId, nLevel, pCreature->nId));
    CTamerUser* pTamer = g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
    // A missing tamer or stat block counts as 0 soul. Any positive cost then shows red, while a
    // cost of 0 does not, because 0 < 0 is false.
    const int32_t nSoul = pTamer != nullptr && pTamer->GetUserStat() != nullptr ? pTamer->GetUserStat()->GetKV() : 0;
    m_kMainLines.AddTail(
        LabelledLineAsIs(CostLabel(*pCreature), std::to_wstring(nCost), nSoul < nCost ? kPureRed : kBody));

    // 5-7. Fusion chips, consumed item, intimacy.
    cData_Inven* pInven = g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr;
    if (const int32_t nChip = FusionChipType(*pSlot); nChip != 0) {
        const int32_t nNeed = FusionChipCount(*pSlot);
        const int32_t nHeld = pInven != nullptr ? static_cast<int32_t>(pInven->GetCountByMainType(nChip)) : 0;
        const int32_t nWorn = g_pDataMng != nullptr ? g_pDataMng->GetEquip().GetCountByMainType(nChip) : 0;
        // Held and worn chips are compared separately and not added up. With 3 needed, 2 held and
        // 2 worn show red, while 3 worn and none held are enough.
        AddLabelledLine(L"필요 아이템",
                        FormatText(TranslateKorToEng(L"%s %d개"), TranslateKorToEng(L"푸스라 진화칩"), nNeed).c_str(),
                        nHeld < nNeed && nWorn < nNeed ? kRed : kBody);
    }
    if (const uint32_t nItem = ConsumedItem(*pSlot); nItem != 0) {
        const int32_t nNeed = ConsumedCount(*pSlot);
        // Only the inventory counts for the consumed item; worn equipment is not looked at, unlike
        // for the chips above.
        const int32_t nHeld = pInven != nullptr ? static_cast<int32_t>(pInven->GetCount(nItem, false)) : 0;
        AddLabelledLine(L"소모아이템", FormatText(TranslateKorToEng(L"%s %d개"), ItemName(nItem).c_str(), nNeed).c_str(),
                        nHeld < nNeed ? kRed : kBody);
    }
    // The requirement is a minimum: with 50 required, 49 shows red and 50 shows the body colour. A
    // requirement of 0 adds no line.
    if (const int32_t nIntimacy = Intimacy(*pSlot); nIntimacy != 0)
        AddLabelledLine(L"친밀도", FormatText(TranslateKorToEng(L"%d 이상"), nIntimacy).c_str(),
                        PartnerIntimacy(*pPartner) < nIntimacy ? kRed : kBody);

    // 8. The conditions that open the slot.
    const bool bOpened = (nFlags & sEVOLUTION_SLOT::FLAG_OPENED) != 0;
    if (!bOpened) {
        AddDividerLine(false);
        if (const int32_t nQualification = OpenQualification(*pSlot); nQualification != 0) {
            // The known qualifications show red without any test of the player. A code outside 1-3
            // leaves the bare label, so the line still says that a qualification exists.
            switch (nQualification) {
            case 1: AddLabelledLine(L"오픈자격", TranslateKorToEng(L"파트너펠코 전용"), kRed); break;
            case 2: AddLabelledLine(L"오픈자격", TranslateKorToEng(L"칼베른 전용"), kRed); break;
            case 3: AddLabelledLine(L"오픈자격", GetUIText("XEVOLUTION_ONLY_XAYSYSTEM").c_str(), kRed); break;
            default: m_kMainLines.AddTail(MakeLabelLine(L"오픈자격")); break;
            }
        }
        if (const int32_t nOpenLevel = OpenLevel(*pSlot); nOpenLevel != 0)
            AddLabelledLine(L"오픈레벨", std::to_wstring(nOpenLevel).c_str(), nLevel < nOpenLevel ? kRed : kBody);
        AddOpenQuestLine(*this, L"오픈퀘스트", OpenQuest(*pSlot));
    }

    // 9. By the slot's state: the hot key of the quick evolution bar, or the state-4 requirements.
    if ((nState == 1 || nState == 2) && m_nMainId == WT_QUICK_EVOL && m_nSubId == 0) {
        int64_t nPosition = Join64(m_anValue[4], m_anValue[5]);
        // Positions 5 to 7 get no hot-key line. Position 8 takes the key number of position 5, so
        // it asks for action 16 + 5 = 21, while position 2 asks for 18.
        if (nPosition < 5 || nPosition > 7) {
            if (nPosition == 8)
                nPosition = 5;
            // The buffer starts zeroed, so it reads as an empty string as long as no key name has
            // been written into it.
            wchar_t szKey[64] = {};
            cGameInput::GetKeyName(g_pGameInput != nullptr ? g_pGameInput->GetBindings() : nullptr,
                                   kHotKeyBase + static_cast<int>(nPosition), szKey, std::size(szKey));
            AddLabelledLine(L"단축키", szKey);
        }
    } else if (nState == 4) {
        AddDividerLine(false);
        const int32_t nKind = pSlot->GetEvolutionKind();
        const int32_t nOwnKind = pPartner->GetOpenedSlotKind();
        // Kinds 1 and 2 exclude each other: for a slot of kind 1, an opened kind of 2 gives the
        // unavailable line, while 0 or 1 goes on to the requirements. Slots of other kinds always
        // go on.
        if ((nKind == 1 || nKind == 2) && nOwnKind != 0 && nOwnKind != nKind) {
            // The line is built by hand so that its label width can be set before it joins the
            // list.
            cString* pLine = MakeTextLine(L"이용 불가능", 9, kRed, true);
            pLine->GetElement(0)->m_nWidth = kItemLabelColumn;
            pLine->CalMaxSize();
            m_kMainLines.AddTail(pLine);
        } else {
            // This is the same quest field as in section 8, shown here under the label of a
            // requirement.
            AddOpenQuestLine(*this, L"필요퀘스트", OpenQuest(*pSlot));
            if (const int32_t nCode = RequiredItemCode(*pSlot); nCode != 0) {
                const int32_t nNeed = RequiredItemCount(*pSlot);
                // The code packs type and sub type as type * 100 + sub type, so 12903 is counted
                // as type 129, sub type 3.
                const int32_t nHeld =
                    pInven != nullptr ? static_cast<int32_t>(pInven->GetCountByType(nCode / 100, nCode % 100)) : 0;
                const uint32_t nItemQuest = ItemQuest(*pSlot);
                const bool bQuestHeld =
                    nItemQuest != 0 && g_pDataMng != nullptr && g_pDataMng->GetQuest().IsProcessing(nItemQuest);
                // A running item quest takes precedence over the count: both lines turn grey even
                // when too few items are held. Otherwise a shortage shows red.
                AddLabelledLine(L"필요 아이템",
                                FormatText(TranslateKorToEng(L"%s %d개"), CategoryName(nCode, nKind).c_str(), nNeed).c_str(),
                                bQuestHeld ? kGrey : nHeld < nNeed ? kRed : kBody);
                AddLabelledLine(L"소유 개수", std::to_wstring(nHeld).c_str(), bQuestHeld ? kGrey : kBody);
            }
        }
    }

    // 10. Riding.
    const CsPelkoMng::sRIDE* pRide =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetRideMap(), pCreature->nId) : nullptr;
    // A creature without a ride record has no riding section at all, not even the divider.
    if (pRide == nullptr)
        return;
    AddDividerLine(false);
    if ((nFlags & sEVOLUTION_SLOT::FLAG_RIDE) != 0) {
        AddLabelledLine(L"라이딩 기능", TranslateKorToEng(L"이용 가능"));
        return;
    }
    AddLabelledLine(L"라이딩 기능", TranslateKorToEng(L"이용 불가능"), kMessageRed);
    int nFirst = -1;
    // The nFirst < 0 condition ends the search at the first material with a code. With codes {0,
    // 5101} nFirst becomes 1, and only that material is listed.
    for (int i = 0; i < kRideMaterials && nFirst < 0; ++i) {
        if (RideMaterialCode(*pRide, i) != 0)
            nFirst = i;
    }
    if (nFirst < 0)
        return;
    // Kind 0 makes CategoryName use the name of the representing item. The materials are not
    // compared with the inventory, so no shortage colour appears.
    AddLabelledLine(
        L"필요 아이템",
        FormatText(L"%s %d개", CategoryName(RideMaterialCode(*pRide, nFirst), 0).c_str(), RideMaterialCount(*pRide, nFirst))
            .c_str());
    const bool bBoth = RideMaterialCode(*pRide, 0) != 0 && RideMaterialCode(*pRide, 1) != 0;
    if (!bBoth)
        return;
    // back() is the material line added just above, so no other line may be added in between, or
    // the word for "or" would end up on the wrong one.
    cString* pLast = m_kMainLines.GetList().back();
    cText::sTEXTINFO kInfo = TextInfo(9, kBody);
    kInfo.SetText(TranslateKorToEng(L" 또는"));
    pLast->AddText(&kInfo);
    // The blank label keeps the second material in the value column, under the first one.
    m_kMainLines.AddTail(LabelledLineAsIs(
        L" ", FormatText(L"%s (%d)", CategoryName(RideMaterialCode(*pRide, 1), 0).c_str(), RideMaterialCount(*pRide, 1)),
        kBody));
}

// --- kind 30 ---

void cTooltip::BuildCreatureEvolutionSlotTooltip()
{
    const CsEvolutionMng::sEVO_INFO* pTree = g_pEvolutionMng != nullptr ? g_pEvolutionMng->GetEvoInfo(m_nMainId) : nullptr;
    const CsEvolutionMng::sEVO_SLOT* pSlot = pTree != nullptr ? pTree->FindSlot(m_anValue[0]) : nullptr;
    const CsPelkoMng::sINFO* pCreature = pSlot != nullptr ? FindCreature(pSlot->nCreatureID) : nullptr;
    // The order of the tests matters: AddCreatureRows runs only for a found creature, and its
    // false result ends the tooltip before the divider.
    if (pCreature == nullptr || !AddCreatureRows(pCreature->nId, kTitle))
        return;
    AddDividerLine(true);
    const int32_t nCost = std::max(0, GameFormula::GetEvolutionCost(static_cast<uint32_t>(m_nMainId), 1,
                                                                     static_cast<uint32_t>(m_anValue[0])));
    // There is no tamer's soul to compare with here, so the cost keeps the body colour.
    m_kMainLines.AddTail(LabelledLineAsIs(CostLabel(*pCreature), std::to_wstring(nCost), kBody));
    if (const int32_t nChip = FusionChipType(*pSlot); nChip != 0)
        AddLabelledLine(L"필요 아이템", FormatText(TranslateKorToEng(L"%s %d개"), TranslateKorToEng(L"푸스라 진화칩"),
                                              FusionChipCount(*pSlot))
                                           .c_str());
    if (const uint32_t nItem = ConsumedItem(*pSlot); nItem != 0) {
        // An unknown item leaves the label alone, where the partner's tooltip would print a count
        // without a name.
        if (FindItem(nItem) != nullptr)
            AddLabelledLine(L"소모아이템", FormatText(TranslateKorToEng(L"%s %d개"), ItemName(nItem).c_str(),
                                                ConsumedCount(*pSlot))
                                             .c_str());
        else
            m_kMainLines.AddTail(MakeLabelLine(L"소모아이템"));
    }
    if (const int32_t nIntimacy = Intimacy(*pSlot); nIntimacy != 0)
        AddLabelledLine(L"친밀도", FormatText(TranslateKorToEng(L"%d 이상"), nIntimacy).c_str());
    AddDividerLine(true);
    // Qualifications keep the default colour, since nothing about the player is checked. 0 adds no
    // line and an unknown code adds the bare label.
    switch (OpenQualification(*pSlot)) {
    case 0: break;
    case 1: AddLabelledLine(L"오픈자격", TranslateKorToEng(L"파트너펠코 전용")); break;
    case 2: AddLabelledLine(L"오픈자격", TranslateKorToEng(L"칼베른 전용")); break;
    case 3: AddLabelledLine(L"오픈자격", TranslateKorToEng(L"XAY SYSTEM 전용")); break;
    default: m_kMainLines.AddTail(MakeLabelLine(L"오픈자격")); break;
    }
    if (const int32_t nOpenLevel = OpenLevel(*pSlot); nOpenLevel != 0)
        AddLabelledLine(L"오픈레벨", std::to_wstring(nOpenLevel).c_str());
    if (const uint32_t nQuest = OpenQuest(*pSlot); nQuest != 0) {
        // A quest missing from the table is left out, and a known one shows its title without a
        // completion colour.
        if (const CsQuestMng::sINFO* pQuest = FindQuest(nQuest))
            AddLabelledLine(L"오픈퀘스트", FieldText(pQuest->szTitle).c_str());
    }
}
