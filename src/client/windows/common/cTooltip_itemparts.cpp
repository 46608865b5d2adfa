// The item tooltip's sections from the cooldown on: cooldown, chipset, linked effects, sockets,
// description, egg costs and hatching data, window hints, the egg waiting to hatch and the trade
// restriction.
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cTooltip_item.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/ItemEffectText.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/GetItemEffectValue.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

using namespace HudRecords;
using namespace item_tooltip;

// Wrap width handed to the string parser for the description and for the green hints, so both
// blocks break at the same width.
constexpr int kWrap = 280;
// The description is cut to this many characters before it is parsed, so a longer table text loses
// its end.
constexpr int kDescriptionChars = 512;
constexpr int kChipFamily = 17;  // a chip of this family suits every partner
// Filled and empty sockets both use this width for their picture, so the text after it starts at
// the same place on either kind of line.
constexpr int kSocketIconColumn = 18;

// The hatching content answers these about the egg it holds.
enum eHATCH_QUERY : int {
    HATCH_STAGE = 212,                    // int32_t*: the stage reached
    HATCH_HOLDS = GE_HATCH_CONTENT_QUERY, // uint8_t*: 1 while an egg waits
    HATCH_ITEM = 214,                     // int32_t*: the egg's item id
};

using GameFormula::FindItem;
using GameFormula::FindSkill;

std::wstring Number(int64_t n) { return std::to_wstring(n); }

bool IsAccessory(int32_t nType) { return nType >= 28 && nType <= 30; }

// The family icon of the type sheet (group 1 from family 6), 21 x 19, raised 3 pixels.
void AddFamilyIcon(cString* pLine, int32_t nFamily)
{
    // The cell counts from family 6: family 6 takes cell 0 and family 17 takes cell 11. A family
    // below 6 would give a negative cell.
    cString::sICON* pIcon = pLine->AddIcon(21, 19, 22, 1, nFamily - 6, 0, -3);
    pIcon->m_nWidth = 21;
    // The width was written straight into the element, so the line has to measure itself again.
    pLine->CalMaxSize();
}

} // namespace

// Builds a label line, puts the amount behind it and appends it to the main lines. The returned
// line is already in the list; callers use it only to adjust the line, as the selling price does
// with its extra height.
cString* cTooltip::AddMoneyLine(const wchar_t* pLabel, int64_t nAmount)
{
    cString* pLine = MakeLabelLine(pLabel);
    // The label's height is taken before the money element goes in and set again afterwards, so
    // the money element cannot change the line's height.
    const int nHeight = pLine->GetMaxSize().y;
    pLine->AddMoneyIF(0, nAmount, kBody[0], kBody[1], kBody[2], 0, 9, 0, 0, 0, nullptr);
    pLine->SetSizeY(nHeight);
    m_kMainLines.AddTail(pLine);
    return pLine;
}

// Adds the cooldown for an item of any type, then the chipset part for type 52 only. The result is
// false only when a chipset's skill record is not found; by then the cooldown lines may already be
// in the list.
bool cTooltip::AddItemChipSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;

    // Cooldown.
    const int32_t nGroup = CooldownGroup(kItem);
    // Only groups 1 to 32 are looked up; any other group, or a missing item manager, leaves the
    // cooldown section out.
    const CsItemMng::sCOOLDOWN* pCooldown =
        nGroup >= 1 && nGroup <= 32 && g_pItemMng != nullptr ? g_pItemMng->GetTimeGroup(kItem) : nullptr;
    if (pCooldown != nullptr) {
        AddDividerLine(true);
        const auto nSeconds = static_cast<uint32_t>(pCooldown->dDuration);
        AddLabelledLine(L"재사용시간", GetTimeLeftText(nSeconds, 0, 0));
        // The cooldown runs on the game clock, while the remaining time is shown against server
        // time. Only the seconds still to go are carried over: with a duration of 60, 20 seconds
        // passed and a server time of 1000, the end is 1040.
        const double dPassed = g_dGameTime - pCooldown->dLastStart;
        if (dPassed < pCooldown->dDuration) {
            const auto nEnd = static_cast<uint32_t>(static_cast<double>(kView.nServerTime) +
                                                    (pCooldown->dDuration - dPassed));
            // The blank value is a placeholder. AddLabelledLine returns its text element, and that
            // element goes to AddTimeLeftEntry together with the end time.
            AddTimeLeftEntry(nEnd, AddLabelledLine(L"남은시간", L" "));
        }
    }

    // Chipset.
    if (kView.nType != 52)
        return true;
    const CsSkillMng::sINFO* pChip = FindSkill(GameFormula::Records::SkillCode(kItem));
    if (pChip == nullptr)
        return false;
    AddDividerLine(true);
    const int32_t nChipFamily = GameFormula::Records::TargetFamily(*pChip);
    const sOWN_LEVELS kOwn = OwnLevels();
    const CsPelkoMng::sINFO* pPartner = kOwn.pPartner;
    // A chip of the family that suits everyone counts as matching before the partner is looked at,
    // so it matches even without a partner.
    bool bMatch = nChipFamily == kChipFamily;

    cString* pChipLine = MakeLabelLine(L"칩셋 속성");
    AddFamilyIcon(pChipLine, nChipFamily);
    m_kMainLines.AddTail(pChipLine);
    cString* pPartnerLine = MakeLabelLine(L"파트너펠코 속성");
    // Without a partner the loop does not run and the line keeps its label alone. Family 0 marks
    // an unused entry and is skipped.
    for (int i = 0; pPartner != nullptr && i < 3; ++i) {
        const int32_t nFamily = GameFormula::Records::Family(*pPartner, i);
        if (nFamily == 0)
            continue;
        // The loop goes on after a match, because the remaining families still need their icons.
        bMatch = bMatch || nFamily == nChipFamily;
        AddFamilyIcon(pPartnerLine, nFamily);
    }
    m_kMainLines.AddTail(pPartnerLine);

    const int32_t nTamer = GameFormula::Records::RequiredTamerLevel(kItem);
    const int32_t nPartner = GameFormula::Records::RequiredPelkoLevel(kItem);
    // A level equal to the limit is enough. Without a partner its level is 0, so any limit above 0
    // shows red.
    AddLabelledLine(L"테이머 제한Lv", Number(nTamer).c_str(), kOwn.nTamer < nTamer ? kRed : kBody);
    AddLabelledLine(L"펠코 제한Lv", Number(nPartner).c_str(), kOwn.nPartner < nPartner ? kRed : kBody);
    // The verdict needs the family and both levels together: with a matching family, a tamer of
    // level 40 and a limit of 41, the chipset is still shown as not applicable.
    if (bMatch && kOwn.nTamer >= nTamer && kOwn.nPartner >= nPartner)
        AddTextLine(L"- 칩셋 능력 적용가능", 9, kGreen);
    else
        AddTextLine(L"- 칩셋 능력 적용 불가능", 9, kRed);
    return true;
}

// Appends the sections below the chipset part. The order of the calls is the order on screen,
// since every section adds its lines at the end of the same list.
void cTooltip::AddItemLowerSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;
    const uint32_t nItemId = static_cast<uint32_t>(m_nMainId);

    // Linked effects.
    const uint32_t nLinked = GameFormula::Records::SkillCode(kItem);
    if (nLinked != 0 && kView.nType != 180) {
        // Type 110 and the accessories get their divider without a look at the skill. Other types
        // get one only if the skill exists and does not hide its effects; the effect text below is
        // requested in either case.
        if (kView.nType == 110 || IsAccessory(kView.nType)) {
            AddDividerLine(true);
        } else if (const CsSkillMng::sINFO* pSkill = FindSkill(nLinked); pSkill != nullptr && !HidesEffects(*pSkill)) {
            AddDividerLine(true);
        }
        // The cash storage describes the item by its id, even when slot data is present.
        if (kView.nOwner == OWNER_CASH_STORAGE) {
            AddItemTypeText(&m_kMainLines, nItemId);
        } else {
            // Modes 0 and 1 are alike and may print the name first, mode 2 starts at the effects,
            // mode 3 ignores the slot's own data, and any other mode adds no text.
            switch (EffectTextMode(kItem)) {
            case 0:
            case 1:
                if (kView.nType == 62 && ItemSubType(kItem) == 30)
                    AddTextLine(FieldText(kItem.szName).c_str(), 9, kBody, false);
                [[fallthrough]];
            case 2:
                // A real slot describes its own effects; with only an id, the text comes from the
                // item type.
                if (kView.pSlot != nullptr)
                    AddItemSlotText(&m_kMainLines, *kView.pSlot);
                else
                    AddItemTypeText(&m_kMainLines, nItemId);
                break;
            case 3: AddItemTypeText(&m_kMainLines, nItemId); break;
            default: break;
            }
        }
    }

    AddItemSocketSections(kView);

    // Description.
    const std::wstring kDescription = FieldText(kItem.szComment).substr(0, kDescriptionChars);
    if (!kDescription.empty() && g_pStringParser != nullptr) {
        AddDividerLine(true);
        cText::sTEXTINFO kInfo = TextInfo(9, kBody);
        g_pStringParser->AddStringList(&m_kMainLines, kWrap, kDescription.c_str(), &kInfo);
    }

    AddItemEggSections(kView);
    AddItemHintSections(kView);

    // An egg waiting to hatch.
    if (kView.nType == 93) {
        // The answer starts at 0, so the section stays away when nothing replies to the query.
        uint8_t nHolds = 0;
        FireGameEvent(HATCH_HOLDS, &nHolds);
        if (nHolds == 1) {
            int32_t nStage = 0;
            int32_t nEggId = 0;
            // Stage and item are asked for only once an egg is known to wait. An id without an
            // item record gives a line with an empty name.
            FireGameEvent(HATCH_STAGE, &nStage);
            FireGameEvent(HATCH_ITEM, &nEggId);
            AddDividerLine(true);
            AddTextLine(L"부화 대기중인 펠코", 9, kTitle);
            const CsItemMng::sINFO* pEgg = FindItem(static_cast<uint32_t>(nEggId));
            std::wstring kLine;
            FormatW(kLine, TranslateKorToEng(L"    %s - 단계:%d"), pEgg != nullptr ? FieldText(pEgg->szName).c_str() : L"",
                    nStage);
            AddTextLine(kLine.c_str(), 9, kBody, false);
        }
    }

    // Trade restriction: the slot's own test, no copy of it here.
    if (kView.pSlot != nullptr && kView.pSlot->IsTimeLimited()) {
        AddDividerLine(true);
        AddTextLine(GetUIText("TOOLTIP_TRADE_LIMITED_MESSAGE").c_str(), 9, kMessageRed, false);
    }
}

void cTooltip::AddItemSocketSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;
    constexpr int32_t kSocketTypes[] = {21, 22, 23, 24, 25, 27, 31};
    const int32_t nSockets = SocketCount(kItem);
    // The percentage and socket lines need both a socket count and one of the listed types. Type
    // 53 is not among them and shows its skill and chipset slot counts instead.
    if (nSockets != 0 &&
        std::find(std::begin(kSocketTypes), std::end(kSocketTypes), kView.nType) != std::end(kSocketTypes)) {
        // With a slot the value is worked out for the current server time; with only an id it is
        // the item's general value.
        const int32_t nValue = kView.pSlot != nullptr ? kView.pSlot->GetEffectValue(kView.nServerTime)
                                                      : GetItemEffectValue(static_cast<uint32_t>(m_nMainId));
        AddDividerLine(true);
        std::wstring kValue;
        FormatW(kValue, L"%d%%", nValue);
        AddLabelledLine(L"속성적용", kValue.c_str(), kView.bTimeOver ? kRed : kBody);
        if (kView.pSlot == nullptr)
            return;
        // The slot holds three socket ids: a larger count shows no further lines.
        const int nShown = std::min<int32_t>(nSockets, kSocketCount);
        for (int i = 0; i < nShown; ++i) {
            std::wstring kLabel;
            FormatW(kLabel, L"Slot %d", i + 1);
            cText::sTEXTINFO kInfo = TextInfo(9, kTitle);
            kInfo.SetText(kLabel);
            // The line is held by a unique_ptr until it is passed on: moved into AddItemSocketText
            // for a filled socket, released to the list for an empty one.
            auto pLine = std::make_unique<cString>();
            pLine->AddText(&kInfo)->m_nWidth = kItemLabelColumn;
            pLine->CalMaxSize();
            const uint16_t nSocketItem = kView.pSlot->m_nSocket[i];
            if (nSocketItem != 0) {
                cString::sICON* pIcon = pLine->AddIcon(15, 15, 1, nSocketItem, 1);
                pIcon->m_nWidth = kSocketIconColumn;
                pIcon->m_nHeight = 12;
                pLine->CalMaxSize();
                AddItemSocketText(&m_kMainLines, std::move(pLine), *kView.pSlot, i, kView.bTimeOver);
            } else {
                pLine->AddSprite(m_pEmptySlot.get())->m_nWidth = kSocketIconColumn;
                pLine->CalMaxSize();
                cText::sTEXTINFO kNone = TextInfo(9, kLightGrey);
                kNone.SetText(L"None");
                pLine->AddText(&kNone);
                m_kMainLines.AddTail(pLine.release());
            }
        }
    } else if (kView.nType == 53) {
        AddDividerLine(true);
        AddLabelledLine(L"스킬 Slot", Number(SkillSlotCount(kItem)).c_str());
        AddLabelledLine(L"칩셋 Slot", Number(ChipSlotCount(kItem)).c_str());
    }
}

// Handles types 91 to 93 in steps: 91 shows the recovery cost and an X for the scan cost, 92 shows
// both costs, and 93 adds the hatching data. Each early return leaves what was added so far in
// place.
void cTooltip::AddItemEggSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;
    if (kView.nType < 91 || kView.nType > 93)
        return;
    AddDividerLine(true);
    AddMoneyLine(L"회수비용", Price(kItem));
    if (kView.nType == 91) {
        AddLabelledLine(L"스캔비용", L"X");
        return;
    }
    AddMoneyLine(L"스캔비용", ScanCost(kItem));
    if (kView.nType != 93)
        return;

    AddDividerLine(true);
    const CsTacticsMng::sOVREL_EVO* pEgg =
        g_pTacticsMng != nullptr ? FindRecord(g_pTacticsMng->GetEggMap(), static_cast<uint32_t>(m_nMainId)) : nullptr;
    if (pEgg == nullptr) {
        AddTextLine(L"현재는 부화할 수 없는 용병알 입니다.", 9, kMessageRed);
        return;
    }
    // The stage comes with the request; one the record has no entry for shows no materials.
    const int nStage = m_anValue[2];
    if (nStage < 0 || nStage >= kEggStages)
        return;
    const int32_t nCategory = StageCategory(*pEgg, nStage);
    const int32_t nNeeded = StageCount(*pEgg, nStage);
    // The stage names a category, not an item; the item looked up for it serves only to show a
    // name.
    const int32_t nDataItem = g_pItemMng != nullptr ? g_pItemMng->GetSubCategoryInfo(nCategory) : 0;
    if (const CsItemMng::sINFO* pData = FindItem(static_cast<uint32_t>(nDataItem)))
        AddLabelledLine(L"필요Data", FieldText(pData->szName).c_str());
    // The category packs two numbers, type times 100 plus subtype: 1234 is counted as type 12,
    // subtype 34.
    const int32_t nHeld = g_pDataMng != nullptr
                              ? static_cast<int32_t>(g_pDataMng->GetInven().GetCountByType(nCategory / 100, nCategory % 100))
                              : 0;
    std::wstring kValue;
    if (nHeld < nNeeded) {
        FormatW(kValue, TranslateKorToEng(L"%d (재료부족)"), nNeeded);
        AddLabelledLine(L"필요갯수", kValue.c_str(), kPureRed);
        return;
    }
    AddLabelledLine(L"필요갯수", Number(nNeeded).c_str());
    // A stage that needs nothing has no count of hatchings to show.
    if (nNeeded > 0) {
        // Whole hatchings only: 17 held and 5 needed gives 3. The test above also keeps the
        // division away from zero.
        FormatW(kValue, TranslateKorToEng(L" (%d회가능)"), nHeld / nNeeded);
        cText::sTEXTINFO kInfo = TextInfo(9, kGreen);
        kInfo.SetText(kValue);
        // The green text joins the last line of the list, which is the count line added just
        // above. Adding any line in between would put it in the wrong place.
        m_kMainLines.GetString(m_kMainLines.GetSize() - 1)->AddText(&kInfo);
    }
}

void cTooltip::AddItemHintSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;
    auto Hint = [this](const wchar_t* pText) {
        AddDividerLine(true);
        AddParsedLines(TranslateKorToEng(pText), kWrap, 9, kGreen);
    };
    // The selling part appears only for an inventory item while the store window is open. It does
    // not exclude the expired-slot hint below; both can show.
    if (kView.nOwner == OWNER_INVENTORY && cGameInterface::IsShowWindowSafe(WT_STORE)) {
        AddDividerLine(true);
        // The integer division rules out types 90 to 99, eggs among them: 93 / 10 is 9. They show
        // as not for sale, as does an item with price 0.
        if (Price(kItem) != 0 && kView.nType / 10 != 9) {
            AddMoneyLine(L"처분가격", Price(kItem))->AddSizeY(6);
            AddParsedLines(TranslateKorToEng(L"아이템을 상점에 드래그 하시거나 우 클릭을 하시면 아이템을 팔 수 있습니다."), kWrap,
                           9, kGreen);
        } else {
            AddTextLine(L"판매불가", 9, kRed);
        }
    }
    if (kView.nOwner == OWNER_INVENTORY && kView.bExpiredSlot)
        Hint(L"슬롯의 유효 기간이 지나 아이템 회수만 가능 합니다.");
    if (kView.nOwner == OWNER_WAREHOUSE && kView.bExpiredSlot)
        Hint(L"슬롯의 유효 기간이 지나서 아이템 회수만 가능 합니다.");
    if (kView.nOwner == OWNER_CASH_STORAGE)
        Hint(L"마우스 우 클릭으로 인벤토리로 아이템을 이동시킬 수 있습니다.");
}
