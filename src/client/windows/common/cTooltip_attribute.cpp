// The tooltips that explain a creature's classification: attribute, family and natural element (kind 7),
// attack tendency (8), the strength of an element (11), a monster's aggression (18) and the current
// target's attribute and element (19, 20); and the element name look-ups the skill tooltips share.
//
// Natural elements have two numberings with the same relations: an index 0-9 (kinds 7 and 11; index 10,
// "none", only in kind 7) and a type 16-26 (kind 20). Icons are cells of the type sheet (icon kind 22):
// group 0 the creature attributes, group 2 the elements (kind 7 addresses them by index, kind 20 by
// type - 16; the sheet is laid out for that).
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cSprite.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr int kIconKindType = 22;
constexpr int kGroupAttribute = 0;
constexpr int kGroupElement = 2;
constexpr int kIconSize = 19;
constexpr int kArrowSpace = 10;
constexpr int kNameRaise = 12;
constexpr int kDescriptionWidth = 200;
constexpr int kNoElement = -1;
constexpr int kElementNone = 10;  // kind 7's "no element"
constexpr int kFirstType = 16;

// One natural element, by index.
struct sELEMENT
{
    const wchar_t* pIndexName;  // the look-up name ("암흑" for darkness)
    const wchar_t* pShownName;  // the name in the headings and texts of kinds 7 and 20
    int nType;
    int nStrong;  // index of what it is strong against; kNoElement for none
    int nWeak;    // index of what it is weak against; kNoElement for every element
};
constexpr sELEMENT kElements[] = {
    {L"불", L"불", 18, 8, 5},           // 0 fire: strong against ice, weak against water
    {L"번개", L"번개", 24, 2, 6},       // 1 thunder: steel, darkness
    {L"강철", L"강철", 25, 9, 1},       // 2 steel: light, thunder
    {L"바람", L"바람", 20, 4, 7},       // 3 wind: wood, earth
    {L"나무", L"나무", 21, 7, 3},       // 4 wood: earth, wind
    {L"물", L"물", 17, 0, 8},           // 5 water: fire, ice
    {L"암흑", L"어둠", 23, 1, 9},       // 6 darkness: thunder, light
    {L"땅", L"땅", 19, 3, 4},           // 7 earth: wind, wood
    {L"얼음", L"얼음", 16, 5, 0},       // 8 ice: water, fire
    {L"빛", L"빛", 22, 6, 2},           // 9 light: darkness, steel
    {L"무속성", L"없음", 26, kNoElement, kNoElement},  // 10 none: nothing, weak against all
};
static_assert(std::size(kElements) == kElementNone + 1);

// Element type 16-26 to index.
constexpr int kIndexOfType[] = {8, 5, 0, 7, 3, 4, 9, 6, 1, 2, 10};
static_assert(std::size(kIndexOfType) == 11);

const sELEMENT* ElementOfType(int nType)
{
    if (nType < kFirstType || nType >= kFirstType + static_cast<int>(std::size(kIndexOfType)))
        return nullptr;
    return &kElements[kIndexOfType[nType - kFirstType]];
}

// The creature attributes 0-4: kind 7's names and kind 19's headings (main id = attribute + 1).
struct sATTRIBUTE
{
    const wchar_t* pName;
    const wchar_t* pHeading;
};
constexpr sATTRIBUTE kAttributes[] = {
    {L"무속성", L"펠코 속성 : 없음"},
    {L"데이터", L"펠코 속성 : 데이터"},
    {L"백신", L"펠코 속성 : 백신"},
    {L"바이러스", L"펠코 속성 : 바이러스"},
    {L"불명", L"펠코 속성 : 불명"},
};
constexpr int kAttributeCount = static_cast<int>(std::size(kAttributes));
static_assert(kAttributeCount == 5);

// Kind 7's relation lines of an attribute: the icons under the up arrow, then under the down arrow
// (-1 ends a list).
struct sRELATION
{
    int anStrong[5];
    int anWeak[5];
};
constexpr sRELATION kRelations[] = {
    {{-1}, {1, 2, 3, 4, -1}},
    {{0, 2, -1}, {3, 4, -1}},
    {{0, 3, -1}, {1, 4, -1}},
    {{0, 1, -1}, {2, 4, -1}},
    {{0, 1, 2, 3, -1}, {-1}},
};
static_assert(std::size(kRelations) == kAttributeCount);

// The ten families, by family 1-9 with family 0 taking the tenth pair.
struct sFAMILY
{
    const wchar_t* pName;
    const wchar_t* pDescription;
};
constexpr sFAMILY kFamilies[] = {
    {L"야수 군단", L"거친 들판에서 무리를 지어 사는 펠코들입니다."},
    {L"용의 혈통", L"오래된 용의 힘을 물려받은 펠코들입니다."},
    {L"바다의 파수꾼", L"깊은 바다를 지키는 펠코들입니다."},
    {L"숲의 정령", L"숲과 함께 자라는 펠코들입니다."},
    {L"강철 기사단", L"단단한 몸으로 동료를 지키는 펠코들입니다."},
    {L"하늘의 사자", L"하늘을 자유롭게 나는 펠코들입니다."},
    {L"어둠의 무리", L"그림자 속에서 움직이는 펠코들입니다."},
    {L"빛의 성가대", L"빛으로 동료를 돕는 펠코들입니다."},
    {L"대지의 방랑자", L"땅 위를 떠도는 펠코들입니다."},
    {L"기계 연합", L"기계와 하나가 된 펠코들입니다."},
};
static_assert(std::size(kFamilies) == 10);

// Kind 8's attack tendencies 1-4: the shown name (as it stands) and the description.
struct sTENDENCY
{
    const wchar_t* pName;
    const wchar_t* pDescription;
};
constexpr sTENDENCY kTendencies[] = {
    {L"Short Attacker", L"근거리에서 강력한 위력을 발휘하는 타입입니다."},
    {L"Near Attacker", L"원거리 공격 형 입니다. 원거리에서는 따를 자가 없습니다."},
    {L"Quick Attacker", L"빠른 공격으로 배틀에서 우위를 점하는 타입입니다."},
    {L"Defender", L"공격보다는 방어에 특화된 타입입니다."},
};
static_assert(std::size(kTendencies) == 4);

// A text element in the body colour at point size 9 appended to the line.
void AddBodyText(cString* pLine, const wchar_t* pText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, cTooltip::kBody[0], cTooltip::kBody[1], cTooltip::kBody[2]);
    kInfo.SetText(pText);
    pLine->AddText(&kInfo);
}

// A 19 x 19 cell of the type sheet.
void AddTypeIcon(cString* pLine, int nGroup, int nCell, int nColumnWidth = kIconSize)
{
    cString::sICON* pIcon = pLine->AddIcon(kIconSize, kIconSize, kIconKindType, nGroup, nCell);
    pIcon->m_nWidth = nColumnWidth;
    pLine->CalMaxSize();
}

// The arrow sprite followed by its space.
void AddArrow(cString* pLine, cSprite* pArrow)
{
    pLine->AddSprite(pArrow);
    pLine->TailAddSizeX(kArrowSpace);
}

} // namespace

void GetNatureNameByType(wchar_t* pDst, int nSize, int nType)
{
    const sELEMENT* pElement = ElementOfType(nType);
    if (pElement == nullptr || pDst == nullptr || nSize <= 0)
        return;
    // A short buffer takes what fits: the copy is cut, never refused.
    const wchar_t* pText = TranslateKorToEng(pElement->pIndexName);
    const size_t nCopy = std::min(std::wcslen(pText), static_cast<size_t>(nSize - 1));
    std::wmemcpy(pDst, pText, nCopy);
    pDst[nCopy] = L'\0';
}

void cTooltip::GetNatureName(cText::sTEXTINFO& kInfo, int nIndex)
{
    if (nIndex < 0 || nIndex >= kElementNone)
        return;
    kInfo.SetText(TranslateKorToEng(kElements[nIndex].pIndexName));
}

// --- kind 7 ---

void cTooltip::BuildAttributeTooltip()
{
    if (m_nSubId != 0 || m_anValue[1] != 0)
        return;
    const int nValue = m_anValue[0];
    switch (m_nMainId) {
    case 0: {
        if (nValue < 0 || nValue >= kAttributeCount)
            return;
        AddTextLine(L"펠코 속성", 9, kTitle);
        AddDividerLine(false);
        AddTextLine(kAttributes[nValue].pName, 9, kYellow)->AddSizeY(kNameRaise);
        const sRELATION& kRelation = kRelations[nValue];
        for (int nSide = 0; nSide < 2; ++nSide) {
            const int* pnIcons = nSide == 0 ? kRelation.anStrong : kRelation.anWeak;
            if (pnIcons[0] < 0)
                continue;
            auto* pLine = new cString;
            AddArrow(pLine, nSide == 0 ? m_pUpArrow.get() : m_pDownArrow.get());
            for (int i = 0; i < 5 && pnIcons[i] >= 0; ++i)
                AddTypeIcon(pLine, kGroupAttribute, pnIcons[i]);
            m_kMainLines.AddTail(pLine);
        }
        return;
    }
    case 1:
        if (nValue < 0 || nValue > 9)
            return;
        // Families 1-9 take pairs 1-9; family 0 the tenth.
        BuildFamilyTooltip(kFamilies[nValue == 0 ? 9 : nValue - 1].pName,
                           kFamilies[nValue == 0 ? 9 : nValue - 1].pDescription);
        return;
    case 2:
        if (nValue < 0 || nValue > kElementNone)
            return;
        BuildNatureTooltip(kElements[nValue].pShownName, kElements[nValue].nStrong, kElements[nValue].nWeak);
        return;
    default:
        return;
    }
}

void cTooltip::BuildFamilyTooltip(const wchar_t* pName, const wchar_t* pDescription)
{
    AddTextLine(L"패밀리 속성", 9, kTitle);
    AddDividerLine(false);
    AddTextLine(pName, 9, kYellow)->AddSizeY(kNameRaise);
    AddParsedLines(TranslateKorToEng(pDescription), kDescriptionWidth, 9, kBody);
}

// kNoElement as the strong index leaves the strong line out; as the weak index the element is weak
// against all.
void cTooltip::BuildNatureTooltip(const wchar_t* pName, int nStrongIndex, int nWeakIndex)
{
    AddTextLine(L"자연 속성", 9, kTitle);
    AddDividerLine(false);
    AddTextLine(pName, 9, kYellow)->AddSizeY(kNameRaise);

    constexpr int kIconColumn = 39;
    if (const int nStrong = nStrongIndex; nStrong >= 0 && nStrong < kElementNone) {
        auto* pLine = new cString;
        AddArrow(pLine, m_pUpArrow.get());
        AddTypeIcon(pLine, kGroupElement, nStrong, kIconColumn);
        cText::sTEXTINFO kInfo = TextInfo(9, kBody);
        GetNatureName(kInfo, nStrong);
        pLine->AddText(&kInfo);
        m_kMainLines.AddTail(pLine);
    }
    auto* pLine = new cString;
    AddArrow(pLine, m_pDownArrow.get());
    if (const int nWeak = nWeakIndex; nWeak >= 0 && nWeak < kElementNone) {
        AddTypeIcon(pLine, kGroupElement, nWeak, kIconColumn);
        cText::sTEXTINFO kInfo = TextInfo(9, kBody);
        GetNatureName(kInfo, nWeak);
        pLine->AddText(&kInfo);
    } else {
        // Weak against every element: a blank cell, then the ten.
        AddTypeIcon(pLine, kGroupElement, -2);
        for (int i = 0; i < kElementNone; ++i)
            AddTypeIcon(pLine, kGroupElement, i);
    }
    m_kMainLines.AddTail(pLine);
}

// --- kind 8 ---

void cTooltip::BuildAttackTendencyTooltip()
{
    AddTextLine(L"공격성향", 9, kTitle);
    AddDividerLine(false);
    const int64_t nTendency = Join64(m_nMainId, m_nSubId);
    if (nTendency < 1 || nTendency > 4)
        return;
    const sTENDENCY& kTendency = kTendencies[nTendency - 1];
    AddTextLine(kTendency.pName, 9, kYellow, false)->AddSizeY(kNameRaise);
    AddParsedLines(TranslateKorToEng(kTendency.pDescription), kDescriptionWidth, 9, kBody);
}

// --- kind 11 ---

void cTooltip::BuildNatureStrengthTooltip()
{
    if (m_nMainId < 0 || m_nMainId >= kElementNone)
        return;
    AddTextLine(kElements[m_nMainId].pIndexName, 9, kYellow)->AddSizeY(5);
    const int64_t v = Join64(m_anValue[0], m_anValue[1]);
    const wchar_t* pWord = v < -20 ? L"아주 약함" : v < 0 ? L"약함" : v == 0 ? L"보통" : v <= 20 ? L"강함" : L"아주 강함";
    AddTextLine(pWord, 9, kBody);
}

// --- kind 18 ---

void cTooltip::BuildAggressionTooltip()
{
    if (m_nSubId != 0)
        return;
    const wchar_t* apLines[3] = {};
    if (m_nMainId == 3) {
        apLines[0] = L"공격 성향 : 공격적";
        apLines[1] = L"공격을 받지 않아도";
        apLines[2] = L"선행 공격을 해옵니다.";
    } else if (m_nMainId == 1) {
        apLines[0] = L"공격 성향 : 방어적";
        apLines[1] = L"공격을 받지 않으면";
        apLines[2] = L"선행 공격을 하지 않습니다.";
    } else {
        return;
    }
    AddTextLine(apLines[0], 9, kYellow);
    AddDividerLine(false);
    AddTextLine(apLines[1], 9, kBody);
    AddTextLine(apLines[2], 9, kBody);
}

// --- kind 19 ---

void cTooltip::BuildTargetAttributeTooltip()
{
    if (m_nSubId != 0 || m_nMainId < 1 || m_nMainId > kAttributeCount)
        return;
    AddTextLine(kAttributes[m_nMainId - 1].pHeading, 9, kYellow);
    AddDividerLine(false);
    if (m_nMainId == 1) {
        AddTextLine(L"모든 펠코 속성에 약함", 9, kBody);
        return;
    }
    if (m_nMainId == 5) {
        AddTextLine(L"모든 펠코 속성에 강함", 9, kBody);
        return;
    }
    struct sROW
    {
        int nIcon;
        const wchar_t* pText;
    };
    constexpr sROW kRows[3][2] = {
        {{2, L"(백신)에 강함"}, {3, L"(바이러스)에 약함"}},  // data
        {{3, L"(바이러스)에 강함"}, {1, L"(데이터)에 약함"}}, // vaccine
        {{1, L"(데이터)에 강함"}, {2, L"(백신)에 약함"}},     // virus
    };
    for (const sROW& kRow : kRows[m_nMainId - 2]) {
        auto* pLine = new cString;
        AddTypeIcon(pLine, kGroupAttribute, kRow.nIcon);
        AddBodyText(pLine, TranslateKorToEng(kRow.pText));
        m_kMainLines.AddTail(pLine);
    }
}

// --- kind 20 ---

void cTooltip::BuildTargetNatureTooltip()
{
    const sELEMENT* pElement = ElementOfType(m_nMainId);
    if (pElement == nullptr)
        return;
    std::wstring kHeading;
    FormatW(kHeading, L"%s : %s", TranslateKorToEng(L"자연 속성"), TranslateKorToEng(pElement->pShownName));
    AddTextLine(kHeading.c_str(), 9, kYellow, false);
    AddDividerLine(false);
    if (pElement->nStrong == kNoElement) {
        AddTextLine(L"모든 자연속성에 약함", 9, kBody);
        return;
    }
    constexpr size_t kTextLimit = 255;
    const struct
    {
        int nIndex;
        const wchar_t* pFormat;
    } kRows[] = {{pElement->nStrong, L"(%s)에 강함"}, {pElement->nWeak, L"(%s)에 약함"}};
    for (const auto& kRow : kRows) {
        const sELEMENT& kOther = kElements[kRow.nIndex];
        std::wstring kText;
        FormatW(kText, TranslateKorToEng(kRow.pFormat), TranslateKorToEng(kOther.pShownName));
        if (kText.size() > kTextLimit)
            kText.resize(kTextLimit);
        auto* pLine = new cString;
        AddTypeIcon(pLine, kGroupElement, kOther.nType - kFirstType);
        AddBodyText(pLine, kText.c_str());
        m_kMainLines.AddTail(pLine);
    }
}
