/*
 * Turns numeric stat types into display text by searching two constant tables, one for names and
 * one for units. A caller gets the name first, and its result tells whether to append a unit to
 * the same buffer with GetStatSuffix. Both go through CopyText, which cuts and terminates the
 * text. The tables hold Korean text that is translated at each call.
 */
#include "client/shell/formula/StatTexts.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/CsSkillMng_records.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// The named stat and effect types; the rows below hold one each.
enum eSTAT_NAME : int32_t {
    // A row count, not a stat type; it must change together with the table.
    STAT_NAME_ROWS = 60,
    STAT_NAME_FIRE_DAMAGE = 43, // named only for its sub-value 18
};
constexpr int32_t kFireSubValue = 18;
// Copied without translation, unlike the table texts.
constexpr wchar_t kNoName[] = L" ";

struct sSTAT_NAME
{
    int32_t nType;
    const wchar_t* szText;
    bool bSuffix;
};

// Types have gaps (41 is followed by 43, then 48), so rows are found by their type and never by
// index.
constexpr sSTAT_NAME kStatNames[] = {
    {0, L"이벤트 전용 아이템", false},
    {1, L"생명력", true},
    {2, L"크베사", true},
    {3, L"최대생명력", true},
    {4, L"최대크베사", true},
    {5, L"공격력", true},
    {6, L"치명타", true},
    {7, L"방어력", true},
    {8, L"회피율", true},
    {9, L"이동속도", true},
    {10, L"공격속도", true},
    {11, L"공격사거리", true},
    {12, L"적중도", true},
    {13, L"피로도 감소", false},
    {14, L"친밀도", true},
    {15, L"경험치", true},
    {16, L"속성적용", true},
    {17, L"블럭", true},
    {18, L"데미지 증가량", true},
    {19, L"회피율", true},
    {20, L"모든능력치", true},
    {21, L"스킬 회피확률", true},
    {22, L"스킬 데미지감소량", true},
    {23, L"스킬 적중확률", true},
    {24, L"스킬 데미지", true},
    {25, L"스킬 크리티컬 발생 확률", true},
    {26, L"생명력 회복량", true},
    {27, L"크베사 회복량", true},
    {28, L"일반 데미지 감소량", true},
    {29, L"적중도", true},
    {30, L"크베사 자연회복량", true},
    {31, L"생명력 자연회복량", true},
    {32, L"상태이상", true},
    {33, L"무적", true},
    {34, L"속성 경험치", true},
    {35, L"탈바렌 게이지", true},
    {36, L"벨타크", true},
    {37, L"지속 데미지", true},
    {38, L"지연 데미지", true},
    {39, L"행동불능", true},
    {40, L"데미지 반사", true},
    {41, L"데미지 흡수", true},
    {STAT_NAME_FIRE_DAMAGE, L"불속성 데미지 증가", true},
    {48, L"크리티컬 공격력", true},
    {49, L"데미지 감소", true},
    {65, L"사냥시 돈 획득", true},
    {71, L"받는 피해량", true},
    {72, L"속성 피해량", true},
    {73, L"피해량 반사", true},
    {74, L"피해량 흡수", true},
    {75, L"스킬 사용 불가", true},
    {76, L"스킬 데미지 방어", true},
    {77, L"부분 스킬 방어", true},
    {78, L"부분 스킬 증가", true},
    {79, L"특정 속성 데미지 감소", true},
    {80, L"X 게이지", true},
    {81, L"크리스탈", true},
    {82, L"버프 해제", true},
    {83, L"진화 단계 데미지 증가", true},
    {84, L"속성 데미지 증가", true},
};
// Stops the build when a row is added or lost without updating the count. It does not notice a
// repeated type, of which the search would use the first row.
static_assert(std::size(kStatNames) == STAT_NAME_ROWS);

// The unit texts of a rise (sign 0) and of a fall.
struct sSTAT_SUFFIX
{
    int32_t nType;
    const wchar_t* szRise;
    const wchar_t* szFall;
};

// The columns follow the sign, not the wording: 302 with sign 0 appends "% 감소", a decrease, while
// 206, 207 and 303 read the same either way.
constexpr sSTAT_SUFFIX kStatSuffixes[] = {
    {101, L"상승", L"감소"},
    {102, L"% 증가", L"% 감소"},
    {105, L"% 증가", L"% 감소"},
    {106, L"% 증가", L"% 감소"},
    {403, L"% 증가", L"% 감소"},
    {206, L" 증가", L" 증가"},
    {207, L"% 증가", L"% 증가"},
    {301, L"감소", L"증가"},
    {302, L"% 감소", L"% 증가"},
    {404, L"% 감소", L"% 증가"},
    {303, L"% 적용", L"% 적용"},
};

void CopyText(wchar_t* szBuffer, size_t nCapacity, const wchar_t* szText)
{
    // Zero capacity must leave here, because nCapacity - 1 below would wrap to a huge value.
    if (szBuffer == nullptr || nCapacity == 0)
        return;
    // One place is kept for the terminator: a 10-character text in a buffer of 4 becomes 3
    // characters and the terminator.
    const size_t nLength = std::min(std::wcslen(szText), nCapacity - 1);
    std::wmemcpy(szBuffer, szText, nLength);
    szBuffer[nLength] = L'\0';
}

} // namespace

bool GetStatName(int32_t nType, size_t nCapacity, wchar_t* szBuffer, int32_t nSubValue)
{
    const auto pRow = std::find_if(std::begin(kStatNames), std::end(kStatNames),
                                   [nType](const sSTAT_NAME& kRow) { return kRow.nType == nType; });
    if (pRow == std::end(kStatNames)) {
        CopyText(szBuffer, nCapacity, kNoName);
        return false;
    }
    // The buffer keeps its earlier content here while the result still asks for a suffix, so the
    // caller must hand in a terminated buffer.
    if (nType == STAT_NAME_FIRE_DAMAGE && nSubValue != kFireSubValue)
        return true;
    CopyText(szBuffer, nCapacity, TranslateKorToEng(pRow->szText));
    return pRow->bSuffix;
}

bool GetStatSuffix(wchar_t* szBuffer, size_t nCapacity, int32_t nType, int32_t nSign)
{
    const auto pRow = std::find_if(std::begin(kStatSuffixes), std::end(kStatSuffixes),
                                   [nType](const sSTAT_SUFFIX& kRow) { return kRow.nType == nType; });
    if (pRow == std::end(kStatSuffixes) || szBuffer == nullptr || nCapacity == 0)
        return false;
    // The buffer must already hold terminated text. Capping at nCapacity - 1 leaves CopyText at
    // least one place: with capacity 8 and 6 characters used, one more character and the
    // terminator fit. A full buffer gains nothing, yet the result is still true.
    const size_t nUsed = std::min(std::wcslen(szBuffer), nCapacity - 1);
    CopyText(szBuffer + nUsed, nCapacity - nUsed, TranslateKorToEng(nSign == 0 ? pRow->szRise : pRow->szFall));
    return true;
}

bool SkillSkipsFirstEffect(const CsSkillMng::sINFO& kSkill) { return GameFormula::IsSpecialSkill(kSkill.nCode); }
