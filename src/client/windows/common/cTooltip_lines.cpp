// The tooltip's shared builder operations (text lines, dividers, icon lines) and the table of kinds.
#include "client/windows/common/cTooltip.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/table/cItemData.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"

#include <iterator>

namespace {

using BUILDER = void (cTooltip::*)();

// The builder of every kind, by kind. Kinds without an entry build nothing (the frame is sized to an
// empty list): 0 and any unknown kind, 2 and 22 (frame only, by design) and 10 (only SetTextTooltip
// makes it).
constexpr BUILDER kBuilders[] = {
    nullptr,                                   // 0
    nullptr,                                   // 1 item: Build passes the equipped flag
    nullptr,                                   // 2 frame only
    &cTooltip::BuildSkillTooltip,              // 3
    &cTooltip::BuildEvolutionSlotTooltip,      // 4
    &cTooltip::BuildStatTooltip,               // 5
    &cTooltip::BuildStatInfoTooltip,           // 6
    &cTooltip::BuildAttributeTooltip,          // 7
    &cTooltip::BuildAttackTendencyTooltip,     // 8
    &cTooltip::BuildExpTooltip,                // 9
    nullptr,                                   // 10 plain text
    &cTooltip::BuildNatureStrengthTooltip,     // 11
    &cTooltip::BuildWorldInfoTooltip,          // 12
    &cTooltip::BuildTacticsLevelTooltip,       // 13
    &cTooltip::BuildPartyMemberTooltip,        // 14
    &cTooltip::BuildBuffTooltip,               // 15
    &cTooltip::BuildGuildPromotionTooltip,     // 16
    &cTooltip::BuildBattleTagTooltip,          // 17
    &cTooltip::BuildAggressionTooltip,         // 18
    &cTooltip::BuildTargetAttributeTooltip,    // 19
    &cTooltip::BuildTargetNatureTooltip,       // 20
    &cTooltip::BuildMailTooltip,               // 21
    nullptr,                                   // 22 empty
    &cTooltip::BuildSealCardTooltip,           // 23
    &cTooltip::BuildDeckTooltip,               // 24
    &cTooltip::BuildDeckEffectTooltip,         // 25
    &cTooltip::BuildPelkoCardTooltip,          // 26
    &cTooltip::BuildFriendshipTooltip,         // 27
    &cTooltip::BuildEvolutionTargetTooltip,    // 28
    &cTooltip::BuildSkillTooltipById,          // 29
    &cTooltip::BuildCreatureEvolutionSlotTooltip, // 30
};
// Build indexes the table by kind, so a new kind without an entry stops the compile here. The
// check covers the length only: an entry in the wrong position would still build.
static_assert(std::size(kBuilders) == cTooltip::KIND_COUNT);

} // namespace

// A kind outside the table, or one with a null entry, adds no lines. The item kind is handled
// before the lookup because its builder takes an argument and does not fit the table's function
// type.
void cTooltip::Build(bool bEquipped)
{
    if (m_nKind < 0 || m_nKind >= KIND_COUNT)
        return;
    if (m_nKind == KIND_ITEM) {
        BuildItemTooltip(bEquipped);
        return;
    }
    if (const BUILDER pBuild = kBuilders[m_nKind])
        (this->*pBuild)();
}

// --- text lines ---

int64_t cTooltip::Join64(int nLow, int nHigh)
{
    // Both halves go through uint32_t first, so a negative low half does not spread its sign over
    // the high one: low -1 with high 0 gives 4294967295, not -1.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(nHigh)) << 32) |
                                static_cast<uint32_t>(nLow));
}

cText::sTEXTINFO cTooltip::TextInfo(int nPointSize, const float (&afColor)[3])
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, afColor[0], afColor[1], afColor[2]);
    return kInfo;
}

// The new line belongs to no list yet; the caller must add it. Pass bTranslate as false for text
// that is already translated or comes from a table.
cString* cTooltip::MakeTextLine(const wchar_t* pText, int nPointSize, const float (&afColor)[3], bool bTranslate)
{
    cText::sTEXTINFO kInfo = TextInfo(nPointSize, afColor);
    kInfo.SetText(bTranslate ? TranslateKorToEng(pText) : pText);
    auto* pLine = new cString;
    pLine->AddText(&kInfo);
    return pLine;
}

cString* cTooltip::AddTextLine(const wchar_t* pText, int nPointSize, const float (&afColor)[3], bool bTranslate)
{
    cString* pLine = MakeTextLine(pText, nPointSize, afColor, bTranslate);
    m_kMainLines.AddTail(pLine);
    return pLine;
}

void cTooltip::AddParsedLines(const wchar_t* pText, int nWidth, int nPointSize, const float (&afColor)[3])
{
    if (g_pStringParser == nullptr)
        return;
    const int nBefore = m_kMainLines.GetSize();
    cText::sTEXTINFO kInfo = TextInfo(nPointSize, afColor);
    g_pStringParser->AddStringListValue(&m_kMainLines, nWidth, pText, &kInfo);
    int n = 0;
    for (cString* pLine : m_kMainLines.GetList()) {
        if (n++ >= nBefore)
            pLine->m_anTag[0] = -1;
    }
}

void cTooltip::AddEmptyLine(int n)
{
    // The line has no elements; its height comes only from the size added here.
    auto* pLine = new cString;
    pLine->AddSizeY(n);
    m_kMainLines.AddTail(pLine);
}

// Gives the label a fixed width so that the values of several lines start in one column. The line
// is returned unattached, so callers can add icons or money before they append it.
cString* cTooltip::MakeLabelLine(const wchar_t* pLabel, int nColumn)
{
    cString* pLine = MakeTextLine(pLabel, 9, kTitle, true);
    pLine->GetElement(0)->m_nWidth = nColumn;
    pLine->CalMaxSize();
    return pLine;
}

// Translates the label but takes the value as it stands. It returns the value's text element, not
// the line, so a caller can go on working with that text.
cString::sTEXT* cTooltip::AddLabelledLine(const wchar_t* pLabel, const wchar_t* pValue, const float (&afColor)[3],
                                          int nColumn)
{
    cString* pLine = MakeLabelLine(pLabel, nColumn);
    cText::sTEXTINFO kInfo = TextInfo(9, afColor);
    kInfo.SetText(pValue);
    cString::sTEXT* pValueText = pLine->AddText(&kInfo);
    m_kMainLines.AddTail(pLine);
    return pValueText;
}

// --- dividers and icons ---

void cTooltip::AddDividerLine(bool bBlankFirst)
{
    if (bBlankFirst)
        AddEmptyLine(0);
    // All divider lines point to this one sprite, so a resize here also reaches the dividers added
    // earlier. A minimum width of 200 gives a divider of 184.
    if (m_pDivider != nullptr)
        m_pDivider->SetSize(m_nMinWidth - 16, 1);
    auto* pLine = new cString;
    pLine->AddSprite(m_pDivider.get(), -2, 0);
    pLine->AddSizeY(8);
    m_kMainLines.AddTail(pLine);
}

cString* cTooltip::AddIconLine(int nIconKind, int nIndex, int nWidth, int nHeight, int nColumnWidth, int nOffsetX,
                               int nOffsetY, cString* pLine)
{
    // Without a line a new one is started, and its spacer goes into the main list at once. The
    // icon line itself is only returned: the caller has to append it before adding other lines, or
    // the spacer ends up apart from it.
    if (pLine == nullptr) {
        AddEmptyLine(6);
        pLine = new cString;
    }
    // Kind 14 uses the index as it is; for the other kinds only the last three digits pick the
    // cell, so 21005 becomes 5.
    const int nCell = nIconKind == 14 ? nIndex : nIndex % 1000;
    cString::sICON* pIcon = pLine->AddIcon(nWidth, nHeight, nIconKind, nCell, 1, nOffsetX, nOffsetY);
    pIcon->m_nWidth = nColumnWidth;
    pLine->CalMaxSize();
    return pLine;
}

// Unlike AddIconLine, this appends the line itself; the returned pointer is for adding text next
// to the icon.
cString* cTooltip::AddItemIconLine(int nItemType)
{
    AddEmptyLine(6);
    auto* pLine = new cString;
    cString::sICON* pIcon = pLine->AddIcon(32, 32, 1, nItemType, 1, -2, -8);
    // Here m_pData is read as a cItemData, so a tooltip that uses this line must hold either that
    // type or null. Null keeps the plain icon without a rate.
    if (m_pData != nullptr)
        pIcon->SetIcon(1, nItemType, 1, static_cast<const cItemData*>(m_pData)->GetRate());
    pIcon->m_nWidth = kLabelColumn;
    pLine->CalMaxSize();
    m_kMainLines.AddTail(pLine);
    return pLine;
}
