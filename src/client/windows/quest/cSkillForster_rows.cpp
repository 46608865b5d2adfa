// The tamer skill window: which skills are listed, the two sections and the details of a skill.
#include "client/windows/quest/cSkillForster.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CFont.h"
#include "client/ui/cButton.h"
#include "client/ui/cImage.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"

#include "base/StringFormat.h"

#include <string>

using namespace HudRecords;

namespace {

// Fills the window's two lists from the skill table. The rows are rebuilt from nothing each time:
// the active section comes first, because the passive section's numbering continues from its
// count. Each row carries its index and skill id as tags, which the mouse code reads back to tell
// headers from skills. Folding a section flips its flag, rebuilds the rows and empties the
// details; clicking a skill empties the details and fills them for that skill.
constexpr float kWhite = 0.98f;
constexpr int kRowPoints = 9;
constexpr int kIndent = 18;
constexpr int kNameColumn = 178;
constexpr int kIconKind = 13;
constexpr int kIconSize = 32;
constexpr int kDescriptionWidth = 270;
constexpr int kRequirementLift = 15;
constexpr int32_t kFirstTamerSkill = 8000000;
constexpr int32_t kSharedUpTo = 8100000;
constexpr int32_t kModelRange = 100000;
// The tamer models whose own skills lie in a range of their own, and where that range starts.
struct sMODEL_RANGE
{
    uint32_t nModel;
    int32_t nFirst;
};
constexpr sMODEL_RANGE kModelRanges[] = {{80001, 8100000}, {80002, 8200000}, {80003, 8300000}, {80004, 8400000}};

CTamerUser* PlayerTamer()
{
    return g_pCharMng != nullptr ? AsTamerUser(g_pCharMng->GetMyTamer()) : nullptr;
}

cText::sTEXTINFO RowInfo(float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetSecondFont(), kRowPoints, r, g, b);
    return kInfo;
}

// The skills of a section for the player's tamer, in the table's id order.
template <class F> void ForEachListed(int nSection, F&& fnUse)
{
    if (g_pSkillMng == nullptr)
        return;
    CTamerUser* pTamer = PlayerTamer();
    // Without a tamer the model is 0, which has no range of its own, so the skills of all models
    // are listed.
    const uint32_t nModel = pTamer != nullptr ? pTamer->GetModelID() : 0;
    for (const auto& [nID, pSkill] : g_pSkillMng->GetSkillMap())
        if (pSkill != nullptr && cSkillForster::IsListed(*pSkill, nModel) && cSkillForster::SectionOf(*pSkill) == nSection)
            fnUse(*pSkill);
}

} // namespace

bool cSkillForster::IsListed(const CsSkillMng::sINFO& kSkill, uint32_t nTamerModel)
{
    const int32_t nID = kSkill.nCode;
    // The integer division compares the millions: 8123456 / 1000000 is 8 and passes, 7999999 gives
    // 7 and does not. A skill without a learning level is dropped whatever its id.
    if (LearnLevel(kSkill) == 0 || nID / 1000000 != kFirstTamerSkill / 1000000)
        return false;
    // The limit itself is still shared: 8100000 is shown to every model, 8100001 is the first id
    // that depends on it.
    if (nID <= kSharedUpTo)
        return true;
    for (const sMODEL_RANGE& kRange : kModelRanges)
        if (kRange.nModel == nTamerModel)
            return nID % kRange.nFirst < kModelRange;
    return true;
}

int cSkillForster::SectionOf(const CsSkillMng::sINFO& kSkill)
{
    const int nKind = kSkill.GetSkillKind();
    // Kind 0 lands in SECTION_NONE, which neither section asks for, so such a skill gets no row.
    return nKind == 0 ? SECTION_NONE : nKind == kPassiveKind ? SECTION_PASSIVE : SECTION_ACTIVE;
}

void cSkillForster::BuildSkillRows()
{
    m_kRows.Delete();
    // The hover index belongs to the old rows, so it is dropped with them.
    m_bHover = false;
    AddActiveSection();
    AddPassiveSection();
    // Counts the headers too: with both sections closed the range is 0 to 2.
    if (m_pScrollBar != nullptr)
        m_pScrollBar->SetRange(0, m_kRows.GetSize());
}

void cSkillForster::AddHeader(const wchar_t* szCaption, bool bExpanded, int nRowIndex)
{
    auto* pHeader = new cString;
    // The string gets a raw pointer to the window's image, which must outlive the row; frame 1
    // marks an open section, 0 a closed one.
    if (m_pExpand != nullptr)
        pHeader->InsertImage(m_pExpand.get(), bExpanded ? 1 : 0);
    pHeader->TailAddSizeX(3);
    cText::sTEXTINFO kInfo = RowInfo(kWhite, kWhite, kWhite);
    kInfo.SetText(TranslateKorToEng(szCaption));
    pHeader->AddText(&kInfo);
    pHeader->m_anTag[ROW_INDEX] = nRowIndex;
    pHeader->m_anTag[ROW_SKILL_ID] = 0;
    m_kRows.AddTail(pHeader);
}

void cSkillForster::AddActiveSection()
{
    // Reset even when the section is closed, since the passive header's index and the mouse test
    // both build on this count. The increment comes before the call, so the first skill gets index
    // 1, after the header's 0.
    m_nActiveCount = 0;
    AddHeader(L"액티브 스킬", m_bActiveOpen, 0);
    if (m_bActiveOpen)
        ForEachListed(SECTION_ACTIVE, [this](const CsSkillMng::sINFO& kSkill) { AddSkillRow(kSkill, ++m_nActiveCount); });
}

void cSkillForster::AddPassiveSection()
{
    // Starts at the passive header's own index, so the first passive skill gets the next one: with
    // the active section closed, header 1 and skill 2.
    m_nPassiveCounter = m_nActiveCount + 1;
    AddHeader(L"패시브 스킬", m_bPassiveOpen, m_nActiveCount + 1);
    if (m_bPassiveOpen)
        ForEachListed(SECTION_PASSIVE,
                      [this](const CsSkillMng::sINFO& kSkill) { AddSkillRow(kSkill, ++m_nPassiveCounter); });
}

void cSkillForster::AddSkillRow(const CsSkillMng::sINFO& kSkill, int nRowIndex)
{
    // A skill the tamer is still too low for is drawn red, one it could learn white.
    const CTamerUser* pTamer = PlayerTamer();
    // A missing tamer or missing stats count as level 0, which draws the listed skills red. A
    // tamer at exactly the required level gets white.
    const int nTamerLevel = pTamer != nullptr && pTamer->GetBaseStat() != nullptr ? pTamer->GetBaseStat()->m_nLevel : 0;
    const bool bTooLow = nTamerLevel < LearnLevel(kSkill);
    auto* pRow = new cString;
    pRow->AddBlank(kIndent);
    cText::sTEXTINFO kName = bTooLow ? RowInfo(kWhite, 0.1f, 0.1f) : RowInfo(kWhite, kWhite, kWhite);
    kName.SetText(kSkill.szName);
    pRow->AddText(&kName);
    // Pads the row so that the level texts line up. A row measuring 78 so far gets 178 - 78 + 18 =
    // 118, which brings the level to 196. A row already 196 wide or more gets no padding, and its
    // level follows the name directly.
    const int nPad = kNameColumn - pRow->GetMaxSize().x + kIndent;
    if (nPad > 0)
        pRow->AddBlank(nPad);
    std::wstring strLevel;
    FormatW(strLevel, TranslateKorToEng(L"(레벨%d)"), MaxLevel(kSkill));
    cText::sTEXTINFO kLevel = RowInfo(kWhite, kWhite, kWhite);
    kLevel.SetText(strLevel);
    pRow->AddText(&kLevel);
    pRow->m_anTag[ROW_INDEX] = nRowIndex;
    pRow->m_anTag[ROW_SKILL_ID] = kSkill.nCode;
    m_kRows.AddTail(pRow);
}

void cSkillForster::ClearDetails()
{
    m_kDetails.Delete();
    if (m_pLearn != nullptr)
        m_pLearn->SetEnable(false);
}

void cSkillForster::ToggleSection(int nSection)
{
    // A reference, so the flip reaches the member, and it must come before the rebuild that reads
    // it. Any value other than SECTION_ACTIVE flips the passive section.
    bool& bOpen = nSection == SECTION_ACTIVE ? m_bActiveOpen : m_bPassiveOpen;
    bOpen = !bOpen;
    BuildSkillRows();
    ClearDetails();
}

void cSkillForster::ShowSkillDetail(int32_t nSkillID)
{
    // Cleared before the lookup, so an id without a record leaves the details empty instead of
    // showing the previous skill.
    ClearDetails();
    const CsSkillMng::sINFO* pSkill =
        g_pSkillMng != nullptr ? FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(nSkillID)) : nullptr;
    if (pSkill == nullptr)
        return;
    auto* pTitle = new cString;
    pTitle->AddIcon(kIconSize, kIconSize, kIconKind, pSkill->GetIconNumber());
    pTitle->AddBlank(10);
    cText::sTEXTINFO kName = RowInfo(kWhite, kWhite, 0.0f);
    kName.SetText(pSkill->szName);
    pTitle->AddText(&kName);
    m_kDetails.AddTail(pTitle);

    auto* pRequirement = new cString;
    pRequirement->AddBlank(40);
    std::wstring strRequirement;
    // The arguments are matched to %d, %s, %d by position, so a translated text must keep that
    // order. The last number is always 1, whatever the skill's highest level.
    FormatW(strRequirement, TranslateKorToEng(L"요구사항 : %d 레벨, %s (%d레벨)"), LearnLevel(*pSkill), pSkill->szName, 1);
    cText::sTEXTINFO kRequirement = RowInfo(kWhite, kWhite, kWhite);
    kRequirement.SetText(strRequirement);
    // The blank of 40 clears the 32 wide icon above, and the negative offset raises the text by 15
    // so that it sits beside the icon, under the name.
    pRequirement->AddText(&kRequirement, 0, -kRequirementLift);
    m_kDetails.AddTail(pRequirement);

    auto* pCost = new cString;
    cText::sTEXTINFO kCost = RowInfo(kWhite, kWhite, kWhite);
    kCost.SetText(TranslateKorToEng(L"비용 : "));
    pCost->AddText(&kCost);
    pCost->AddMoneyIF(0, SkillPoints(*pSkill), kWhite, kWhite, kWhite, 0, kRowPoints, 0, 0, 0, nullptr);
    m_kDetails.AddTail(pCost);

    cText::sTEXTINFO kDescription = RowInfo(kWhite, kWhite, kWhite);
    // Added last so that the description follows the cost, broken to a width of 270. Without the
    // parser the details end at the cost.
    if (g_pStringParser != nullptr)
        g_pStringParser->AddStringListValue(&m_kDetails, kDescriptionWidth, pSkill->szDesc, &kDescription);
}
