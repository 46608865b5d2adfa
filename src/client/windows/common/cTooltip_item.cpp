// The item tooltip (kind 1): an item slot the player holds or a bare item id, as a title beside the icon
// and a column of sections, each shown only when its condition holds. This file: the title, the icon and
// the sections from the power line to the identification; cTooltip_itemparts.cpp the rest.
#include "client/windows/common/cTooltip_item.h"

#include "client/network/GameRules.h"
#include "client/shell/CServiceConfig.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsQuestMng.h"
#include "client/table/CsQuestMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace item_tooltip {

// Turns an item record, and the held slot if there is one, into a title, an icon and a column of
// lines. BuildItemTooltip gathers record, slot, owner window and server time once in an
// sITEM_VIEW, and the section methods read that view in a fixed order: upper, chip, lower, with a
// false result from the chip sections ending the tooltip. The helpers turn codes into names and
// the owner window into a binding mode. OwnLevels supplies the levels that colour the requirement
// lines, using 0 for an object without stats.
sOWN_LEVELS OwnLevels()
{
    sOWN_LEVELS kLevels;
    if (g_pCharMng == nullptr)
        return kLevels;
    auto LevelOf = [](const CsC_AvObject* pObject) {
        const CsC_AvObject::sBASE_STAT* pStat = pObject != nullptr ? pObject->GetBaseStat() : nullptr;
        return pStat != nullptr ? pStat->m_nLevel : 0;
    };
    kLevels.nTamer = LevelOf(g_pCharMng->GetMyTamer());
    CsC_AvObject* pPartner = g_pCharMng->GetMyPelko(0);
    kLevels.nPartner = LevelOf(pPartner);
    if (const CPelko* pPelko = AsPelko(pPartner))
        kLevels.pPartner = pPelko->GetTableInfo();
    return kLevels;
}

} // namespace item_tooltip

namespace {

using namespace HudRecords;
using namespace item_tooltip;
using GameFormula::FindItem;

constexpr int kPowerColumn = 280;

// How the binding line reads the owner window: the player holds this very item, or only its kind.
enum eBIND_MODE { BIND_NONE, BIND_INSTANCE, BIND_KIND };
constexpr int kInstanceOwners[] = {50, 52, 57, 64, 66, 73, 74, 75, 77, 100, 139, 140};
constexpr int kKindOwners[] = {51, 55, 56, 58, 59, 60, 62, 76, 91, 132, 134, 136, 137, 146, 149, 176};

eBIND_MODE BindModeOf(int64_t nOwner)
{
    // 50 and 176 are the lowest and highest entries of the two lists, so this rejects other
    // windows without a search. A new window outside that span needs the limits widened too.
    // Window 52 gives BIND_INSTANCE, 51 gives BIND_KIND and 53 gives BIND_NONE.
    if (nOwner < 50 || nOwner > 176)
        return BIND_NONE;
    if (std::find(std::begin(kInstanceOwners), std::end(kInstanceOwners), nOwner) != std::end(kInstanceOwners))
        return BIND_INSTANCE;
    if (std::find(std::begin(kKindOwners), std::end(kKindOwners), nOwner) != std::end(kKindOwners))
        return BIND_KIND;
    return BIND_NONE;
}

bool IsAccessory(int32_t nType) { return nType >= 28 && nType <= 30; }

std::wstring Number(int64_t n) { return std::to_wstring(n); }

// The grade's name; empty for 8 and codes outside 1-13.
std::wstring GradeName(int32_t nGrade)
{
    switch (nGrade) {
    case 1: return TranslateKorToEng(L"저급 아이템");
    case 2: return TranslateKorToEng(L"일반 아이템");
    case 3: return TranslateKorToEng(L"매직 아이템");
    case 4: return TranslateKorToEng(L"레어 아이템");
    case 5: return TranslateKorToEng(L"에픽 아이템");
    case 6: return TranslateKorToEng(L"유니크 아이템");
    case 7: return TranslateKorToEng(L"레전드 아이템");
    case 9: return TranslateKorToEng(L"이벤트 아이템");
    // The text of grade 10 depends on the service type; without a service configuration the plain
    // one is used.
    case 10:
        return TranslateKorToEng(g_pServiceConfig != nullptr && g_pServiceConfig->IsServiceType(3) ? L"캐시 아이템3"
                                                                                                    : L"캐시 아이템");
    case 11: return L"Admin Item";
    case 12: return L"PC방 전용아이템";
    case 13: return TranslateKorToEng(L"캐시 아이템2");
    default: return std::wstring();
    }
}

// The base table's name texts 8, 16 and 17, a separator after each non-empty one but the last.
std::wstring RestrictionText()
{
    std::wstring kText;
    if (g_pBaseMng == nullptr)
        return kText;
    constexpr int32_t kKeys[] = {8, 16, 17};
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        const std::wstring kName = g_pBaseMng->GetNameText(kKeys[i]);
        if (kName.empty())
            continue;
        kText += kName;
        if (i + 1 < std::size(kKeys))
            kText += L", ";
    }
    return kText;
}

} // namespace

void cTooltip::BuildItemTooltip(bool bEquipped)
{
    sITEM_VIEW kView;
    kView.pItem = FindItem(static_cast<uint32_t>(m_nMainId));
    // An unknown item id leaves the tooltip without title, icon or sections.
    if (kView.pItem == nullptr)
        return;
    // m_pData is untyped and the cast is unchecked, so for this kind the caller must supply a
    // cItemData or null. Null means a bare item, and the sections test for it.
    kView.pSlot = static_cast<const cItemData*>(m_pData);
    kView.nOwner = Join64(m_anValue[0], m_anValue[1]);
    kView.bExpiredSlot = m_anValue[2] == 1 && m_anValue[3] == 0;
    kView.nType = ItemType(*kView.pItem);
    // The time is read once, so every section judges the item's periods by the same moment.
    kView.nServerTime = net::GetGameServerTime();
    kView.bTimeOver = kView.pSlot != nullptr && kView.pSlot->IsTimeOver(*kView.pItem, kView.nServerTime);

    // Title, beside the icon, without markup and unwrapped.
    std::wstring kTitleText = FieldText(kView.pItem->szName);
    // The title is formatted again from the record and not from kTitleText, which is the
    // destination and must not also be a source.
    if (bEquipped)
        FormatW(kTitleText, L"%s (%s)", FieldText(kView.pItem->szName).c_str(), GetUIText("TOOLTIP_EQUIP_ITEM").c_str());
    const NiColor kColor = CDataMng::GetItemColor(kView.pItem);
    const float afColor[3] = {kColor.r, kColor.g, kColor.b};
    // This local kTitle hides the palette colour of the same name for the rest of the method.
    cText::sTEXTINFO kTitle = TextInfo(11, afColor);
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringListValue(&m_kSideLines, 9999, kTitleText.c_str(), &kTitle);

    AddItemIconLine(m_nMainId);
    AddDividerLine(false);
    AddItemUpperSections(kView);
    // A false result means the chip sections have closed the tooltip, so the lower sections must
    // not follow.
    if (!AddItemChipSections(kView))
        return;
    AddItemLowerSections(kView);
}

void cTooltip::AddItemUpperSections(const sITEM_VIEW& kView)
{
    const CsItemMng::sINFO& kItem = *kView.pItem;
    const cItemData* pSlot = kView.pSlot;

    // Power line of an appraised accessory.
    if (pSlot != nullptr && IsAccessory(kView.nType) && IsIdentified(*pSlot)) {
        const int32_t nPower = pSlot->GetEffectValue(kView.nServerTime);
        auto* pLine = new cString;
        // Values under 100 have fewer digits, so a small blank goes in front of them.
        if (nPower < 100)
            pLine->AddBlank(3);
        std::wstring kText;
        FormatW(kText, L" %d%%", nPower);
        cText::sTEXTINFO kInfo = TextInfo(13, kBody);
        kInfo.SetText(TranslateKorToEng(L"누마리 파워") + kText);
        pLine->AddText(&kInfo);
        // The rest of the line is filled up to column 280: content 120 wide gets a blank of 160.
        // It has to come after the text, whose width it depends on.
        pLine->AddBlank(kPowerColumn - pLine->GetMaxSize().x);
        m_kMainLines.AddTail(pLine);
    }

    // Binding.
    const int32_t nBind = BindKind(kItem);
    switch (BindModeOf(kView.nOwner)) {
    case BIND_INSTANCE:
        // For an item really held, the slot decides: not yet bound shows green, bound shows red. A
        // missing slot counts as bound, and bind kind 0 adds no line.
        if (nBind != 0) {
            if (pSlot != nullptr && pSlot->m_nBound == 0)
                AddTextLine(L"사용시 귀속", 9, kGreen);
            else
                AddTextLine(L"귀속 아이템", 9, kRed);
        }
        break;
    case BIND_KIND:
        // Here only the item's kind is known, so the line tells how it will bind, on use (1) or on
        // acquisition (2), whatever the slot says.
        if (nBind == 1)
            AddTextLine(L"사용시 귀속", 9, kGreen);
        else if (nBind == 2)
            AddTextLine(L"획득 시 귀속", 9, kGreen);
        break;
    case BIND_NONE: break;
    }

    AddLabelledLine(L"종류", TypeName(kItem).c_str());

    // Usage time.
    if (pSlot != nullptr) {
        const bool bTimed = GameFormula::Records::IsTimed(kItem);
        // Minutes become seconds, the unit passed to GetTimeLeftText: 90 minutes give 5400.
        const uint32_t nUsage = static_cast<uint32_t>(UsageMinutes(kItem)) * 60u;
        // In the cash storage the item's full period is shown, not what the slot says is left.
        if (kView.nOwner == OWNER_CASH_STORAGE) {
            if (bTimed)
                AddLabelledLine(L"적용시간", GetTimeLeftText(nUsage, 0, 1));
            else if (nUsage != 0)
                AddLabelledLine(L"적용시간", GetTimeLeftText(nUsage, 0, 0));
        } else if (bTimed) {
            // Start mode 1 together with a period of -16 shows the unused label and sets up no
            // remaining time.
            if (TimeStartMode(kItem) == 1 && pSlot->m_nUsePeriod == -16)
                m_kMainLines.AddTail(MakeLabelLine(L"미사용"));
            else
                AddTimeLeftEntry(static_cast<uint32_t>(pSlot->m_nUsePeriod), AddLabelledLine(L"적용시간", L" "));
        } else if (nUsage != 0) {
            AddLabelledLine(L"적용시간", GetTimeLeftText(nUsage, 0, 0));
        }
    }

    AddLabelledLine(L"등급", GradeName(Grade(kItem)).c_str());

    if (kView.nType == 61 || kView.nType == 72) {
        const int32_t nTarget = UseTarget(kItem);
        // Codes 0 and 1 share one text. An unknown code stays null and is replaced by an empty
        // value below, so null never reaches the translation.
        const wchar_t* pTarget = nTarget == 0 || nTarget == 1 ? L"모두 적용"
                                 : nTarget == 2               ? L"펠코"
                                 : nTarget == 3               ? L"테이머"
                                                              : nullptr;
        AddLabelledLine(L"대상", pTarget != nullptr ? TranslateKorToEng(pTarget) : L"");
    }

    // Level requirements.
    const uint16_t nGrade = Grade(kItem);
    // Types 21-31 in grade 10 or 13, two of the cash grades, hide their level requirements, as
    // does type 52. Type 25 of grade 10 shows none, the same type in grade 4 does.
    const bool bCashWear = kView.nType >= 21 && kView.nType <= 31 && (nGrade == 10 || nGrade == 13);
    if (kView.nType != 52 && !bCashWear) {
        const sOWN_LEVELS kOwn = OwnLevels();
        const int32_t nTamer = CDataMng::GetRequiredTamerLevel(kItem, pSlot);
        const int32_t nPartner = CDataMng::GetRequiredPartnerLevel(kItem, pSlot);
        // A requirement below 2 excludes nobody and adds no line. With 20 required, level 19 shows
        // red and 20 the body colour.
        if (nTamer >= 2)
            AddLabelledLine(L"테이머 제한Lv", Number(nTamer).c_str(), kOwn.nTamer < nTamer ? kRed : kBody);
        if (nPartner >= 2)
            AddLabelledLine(L"펠코 제한Lv", Number(nPartner).c_str(), kOwn.nPartner < nPartner ? kRed : kBody);
    }

    // Acquisition restriction.
    if (GameFormula::Records::SkillCode(kItem) != 0) {
        switch (AcquisitionRestriction(kItem)) {
        case 0: AddLabelledLine(L"습득 제한", TranslateKorToEng(L"제한 없음")); break;
        case 1: AddLabelledLine(L"습득 제한", RestrictionText().c_str(), kMessageRed); break;
        default: AddLabelledLine(L"습득 제한", L""); break;
        }
    }

    // Required quest.
    if (const uint32_t nQuest = RequiredQuest(kItem); nQuest != 0 && g_pQuestMng != nullptr) {
        // A quest unknown to the table adds no line. One not completed, or not checkable without
        // the data manager, shows red.
        if (const CsQuestMng::sINFO* pQuest = g_pQuestMng->FindQuest(nQuest)) {
            const bool bDone = g_pDataMng != nullptr && g_pDataMng->GetQuest().IsCompleted(static_cast<int32_t>(nQuest));
            AddLabelledLine(L"필요퀘스트", FieldText(pQuest->szTitle).c_str(), bDone ? kBody : kRed);
        }
    }

    // Money or count.
    if (pSlot != nullptr) {
        const uint32_t nCount = pSlot->GetCount();
        std::wstring kValue;
        // For type 88 the stack count itself is the amount of money, already in mega, and no price
        // is involved.
        if (kView.nType == 88) {
            FormatW(kValue, TranslateKorToEng(L"%d 메가"), static_cast<int32_t>(nCount));
            AddLabelledLine(L"보상되는 돈", kValue.c_str());
        } else if (kView.nType == 172) {
            // Counted in 64 bits: a full stack at a high price passes the 32-bit range.
            const uint64_t nAmount = uint64_t{nCount} * Price(kItem);
            // The unit follows the stack count, not the amount. At price 1000, 500 pieces show
            // 500000 Bit, and 2000 pieces show 2000000 / 1000 = 2000 Mega. The division drops any
            // remainder.
            if (nCount < 1000)
                FormatW(kValue, L"%llu Bit", static_cast<unsigned long long>(nAmount));
            else
                FormatW(kValue, L"%llu Mega", static_cast<unsigned long long>(nAmount / 1000u));
            AddLabelledLine(L"보상되는 돈", kValue.c_str());
        } else if (StackLimit(kItem) > 1) {
            AddLabelledLine(L"개수", Number(nCount).c_str());
        }
    }

    if (kView.nType == 61 || kView.nType == 72) {
        constexpr const wchar_t* kUses[] = {L"항시 사용 가능", L"전투시 사용 불능", L"전투시만 사용 가능"};
        const int32_t nUse = UseRestriction(kItem);
        // The range check guards the index into the three texts; a code outside 0-2 shows an empty
        // value.
        AddLabelledLine(L"사용제한", nUse >= 0 && nUse < 3 ? TranslateKorToEng(kUses[nUse]) : L"");
    }

    // Identification.
    const bool bIdentified = pSlot != nullptr && IsIdentified(*pSlot);
    if (kView.nType == 29 && pSlot != nullptr) {
        if (bIdentified)
            AddTextLine(L"- 옵션 확인 ( 장착 가능 )", 9, kGreen);
        else
            AddTextLine(L"- 옵션 미 확인 ( 감정 가능 )", 9, kRed);
    }
    constexpr int32_t kMaterialTypes[] = {120, 122, 123, 124, 125, 127};
    constexpr int64_t kCombineOwners[] = {50, 56, 73, 74, 75, 91};
    if (std::find(std::begin(kMaterialTypes), std::end(kMaterialTypes), kView.nType) != std::end(kMaterialTypes)) {
        // Combining needs both conditions: an identified item of type 122 in window 51 still gets
        // the red line, because 51 is not among the combine windows.
        const bool bOwner =
            std::find(std::begin(kCombineOwners), std::end(kCombineOwners), kView.nOwner) != std::end(kCombineOwners);
        if (bOwner && bIdentified)
            AddTextLine(L"- 확인 (합성 가능)", 9, kGreen);
        else
            AddTextLine(L"- 미 확인 (합성 불가능)", 9, kRed);
    }
}
