/*
 * Turns guild numbers and history records into what the guild window displays. Each sentence
 * starts as a Korean key that goes through TranslateKorToEng and then serves as the swprintf
 * format, so a translation has to keep the key's placeholders in the same number, type and order.
 * HistoryLine builds its sentence that way and appends ElapsedSuffix; the level, rank and menu
 * functions are arithmetic or case tables without any state.
 */
#include "client/windows/social/GuildTexts.h"

#include "client/shell/TranslateKorToEng.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace guild_texts {
namespace {

// Each constant counts the unit before it: seconds in a minute, minutes in an hour, hours in a
// day.
constexpr uint32_t kMinute = 60;
constexpr uint32_t kHour = 60;
constexpr uint32_t kDay = 24;

std::wstring Format(const wchar_t* szKey, const std::wstring& strA = {}, const std::wstring& strB = {},
                    const std::wstring& strC = {})
{
    wchar_t szText[512] = {};
    // All three strings are passed for every key; a key with fewer placeholders ignores the
    // surplus arguments.
    std::swprintf(szText, std::size(szText), TranslateKorToEng(szKey), strA.c_str(), strB.c_str(), strC.c_str());
    return szText;
}

std::wstring TitleOf(const cCommunityContent& kModel, int32_t nRank, const wchar_t* szNone)
{
    const std::wstring* pTitle = kModel.GetRankTitle(nRank);
    return pTitle != nullptr ? *pTitle : std::wstring(szNone);
}

} // namespace

int32_t FameLevel(int32_t nFame)
{
    // The division truncates: fame 599999 is level 1, 600000 is level 2 and 1500000 is level 3.
    return nFame / kFamePerLevel + 1;
}

int32_t ContributionRank(uint32_t nContribution)
{
    const uint32_t nSteps = nContribution / kContributionPerRank;
    // From 12000 points (15 steps) the answer is 1 at once, so the subtraction below sees at most
    // 14 steps: 2000 points give 2 steps and rank 13.
    if (nSteps >= static_cast<uint32_t>(kLowestRank))
        return 1;
    return std::max(kLowestRank - static_cast<int32_t>(nSteps), 1);
}

std::wstring ElapsedSuffix(uint32_t nSeconds)
{
    wchar_t szText[128] = {};
    // Both divisions round down, so 3599 seconds read as 59 minutes, and 90000 seconds become 1500
    // minutes, 25 hours and finally 1 day.
    const uint32_t nMinutes = nSeconds / kMinute;
    const uint32_t nHours = nMinutes / kHour;
    if (nSeconds < kMinute)
        return TranslateKorToEng(L"@<tc:095>( 경과 시간 : 1분 미만 )@</tc>");
    if (nMinutes < kHour)
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"@<tc:095>( 경과 시간 : %d분 )@</tc>"),
                      static_cast<int>(nMinutes));
    else if (nHours < kDay)
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"@<tc:095>( 경과 시간 : %d시간 )@</tc>"),
                      static_cast<int>(nHours));
    else
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"@<tc:095>( 경과 시간 : %d일 )@</tc>"),
                      static_cast<int>(nHours / kDay));
    return szText;
}

std::wstring HistoryLine(const cCommunityContent& kModel, const cCommunityContent::sGUILD_HISTORY& kEntry)
{
    std::wstring strSentence;
    switch (kEntry.nKind) {
    case 1:
        strSentence = Format(L"%s님께서 새로운 %s로 임명 되셨습니다.", kEntry.strTarget, TitleOf(kModel, 1, L""));
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        // For kinds 2 to 5 the kind is itself the new rank, so kind 3 looks up the title of rank
        // 3.
        strSentence = Format(L"%s님께서 %s님을 %s 등급으로 변경 하셨습니다.", kEntry.strActor, kEntry.strTarget,
                             TitleOf(kModel, static_cast<int32_t>(kEntry.nKind), L" "));
        break;
    case 100:
        strSentence = Format(L"%s님께서 길드를 창설 하셨습니다.", kEntry.strActor);
        break;
    case 101:
        strSentence = Format(L"%s님께서 길드에 가입 하셨습니다.", kEntry.strTarget);
        break;
    case 102:
        strSentence = Format(L"%s님께서 길드에서 탈퇴 하셨습니다.", kEntry.strTarget);
        break;
    case 103:
        strSentence = Format(L"%s님께서 %s님을 길드에 강제탈퇴 시키셨습니다.", kEntry.strActor, kEntry.strTarget);
        break;
    case 104:
        strSentence = Format(L"%s님께서 길드를 폐쇠 시키셨습니다.", kEntry.strActor);
        break;
    default:
        // Returning here skips the suffix, so an unknown kind never leaves an elapsed time
        // standing alone.
        return {};
    }
    return strSentence + ElapsedSuffix(kEntry.nElapsed);
}

int MemberMenuVariant(uint32_t nPlayerRank, uint32_t nMemberRank)
{
    switch (nPlayerRank) {
    case 1:
        return nMemberRank >= 2 && nMemberRank <= 5 ? 1 : 0;
    case 2:
        // Member ranks outside 1 to 5, such as 0, also give 7 here, while a player of rank 1 gets
        // 0 for them.
        return nMemberRank >= 3 && nMemberRank <= 5 ? 6 : 7;
    case 3:
    case 4:
    case 5:
        return 7;
    default:
        return 0;
    }
}

} // namespace guild_texts
