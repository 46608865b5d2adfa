/*
 * Turns the world object under the mouse into a few coloured text lines and draws them in a panel
 * placed by the screen's bottom-right corner. SetTargetInfo does the work: it picks the rows by
 * the object's class, measures them, sizes the frame and sets the anchor that Render later uses
 * unchanged. The base class holds the lines, the show delay and the request flag. Drawing uses the
 * request up, so SetTargetInfo has to be called again for each frame in which the panel should
 * stay visible.
 */
#include "client/windows/common/cToolTip_Right.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaSupport.h"
#include "client/table/CsBaseMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cStringParser.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CItem.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamer.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/cCharLabel.h"

#include "base/StringFormat.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr int kPointSize = 11;
constexpr int kEggItemType = 92;
// Monsters of these display classes hide their level.
constexpr uint16_t kHiddenLevelClasses[] = {3, 4};

// Answers 0 for an object without base stats, so the level rows need no check of their own.
int LevelOf(CsC_AvObject& kObject)
{
    const CsC_AvObject::sBASE_STAT* pStat = kObject.GetBaseStat();
    return pStat != nullptr ? pStat->m_nLevel : 0;
}

// The dictionary text serves as the format string, so a translation has to keep exactly one %d.
std::wstring LevelText(int nLevel)
{
    std::wstring kText;
    FormatW(kText, TranslateKorToEng(L"레벨 %d"), nLevel);
    return kText;
}

// A table text that need not end inside its field.
template <size_t N> std::wstring FieldText(const wchar_t (&szField)[N])
{
    // wcsnlen stops at N, so a text that fills the whole field without a terminator is still read
    // no further than the field.
    return std::wstring(szField, wcsnlen(szField, N));
}

} // namespace

void cToolTip_Right::Delete()
{
    cTooltip::Delete();
}

void cToolTip_Right::Create()
{
    cTooltip::Create();
    // With no target stored, the next hovered object cannot match the early return in
    // SetTargetInfo and gets its lines built.
    m_pTarget = nullptr;
    m_nTargetId = 0;
}

void cToolTip_Right::Render()
{
    // The anchor already is the frame's top-left corner; passing true keeps RenderBeside from
    // shifting it by the frame's width.
    RenderBeside(m_ptAnchor.x, m_ptAnchor.y, true);
}

void cToolTip_Right::ResetDevice()
{
    cTooltip::ResetDevice();
}

void cToolTip_Right::Update(float fDeltaTime)
{
    cTooltip::Update(fDeltaTime);
}

void cToolTip_Right::AddLine(const wchar_t* pText, const float (&afColor)[3], int nWrap)
{
    // Text wider than nWrap becomes several lines, so one call can add more than one row to the
    // height summed in SetTargetInfo.
    AddParsedLines(pText, nWrap, kPointSize, afColor);
}

bool cToolTip_Right::IsOutsideParty() const
{
    // The party adapter answers once the party windows give the tooltip one; until then the player counts
    // as in a party and the pick-up row stays away.
    return false;
}

void cToolTip_Right::AddPickUpRow(const CItem& kItem, int nItemType)
{
    constexpr float kPureRed[3] = {1.0f, 0.0f, 0.0f};
    constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const uint32_t nTamerId = pTamer != nullptr ? static_cast<uint32_t>(pTamer->GetID()) : 0;
    if (nTamerId != kItem.GetOwner()) {
        AddLine(TranslateKorToEng(L"획득불가"), kPureRed);
        return;
    }
    if (nItemType != kEggItemType) {
        AddLine(TranslateKorToEng(L"획득가능"), kGreen);
        return;
    }
    std::wstring kText;
    FormatW(kText, L"%s(%s)", TranslateKorToEng(L"획득가능"), TranslateKorToEng(L"스캔가능"));
    AddLine(kText.c_str(), kGreen);
}

void cToolTip_Right::SetTargetInfo(CsC_AvObject* pObject)
{
    const uint16_t nId = pObject != nullptr ? static_cast<uint16_t>(pObject->GetID()) : 0;
    // The same target keeps its lines and its running delay; rebuilding here in each frame would
    // restart the delay and the panel would never appear. It also means that a level or name that
    // changes during the hover is not picked up until the target changes.
    if (m_nKind == KIND_TEXT && pObject == m_pTarget && nId == m_nTargetId) {
        m_bRequested = true;
        return;
    }

    m_pTarget = pObject;
    m_nTargetId = nId;
    // Must come before the first AddLine: it drops the previous target's rows and starts the show
    // delay anew.
    ClearContent();
    m_nKind = KIND_TEXT;
    if (pObject == nullptr) {
        m_pTarget = nullptr;
        return;
    }

    const wchar_t* pName = pObject->GetName() != nullptr ? pObject->GetName() : L"";
    const NiColor kLabel = pObject->GetNameColor();
    const float afLabel[3] = {kLabel.r, kLabel.g, kLabel.b};
    switch (pObject->GetClassID()) {
    case CHAR_CLASS_ITEM: {
        CItem* pItem = AsItem(pObject);
        const CsItemMng::sINFO* pRecord = pItem != nullptr ? GameFormula::FindItem(pItem->m_nModelID) : nullptr;
        // Without a table record there is no row to show. Forgetting the target lets the next call
        // for this item try the lookup again instead of matching the early return.
        if (pRecord == nullptr) {
            m_pTarget = nullptr;
            return;
        }
        const NiColor kGrade = CDataMng::GetItemColor(pRecord);
        const float afGrade[3] = {kGrade.r, kGrade.g, kGrade.b};
        // The temporary string lives until the end of the full statement, so its pointer stays
        // valid for the whole call. Storing that pointer for a later line would leave it dangling.
        AddLine(FieldText(pRecord->szName).c_str(), afGrade);
        if (IsOutsideParty())
            AddPickUpRow(*pItem, pRecord->nClass);
        break;
    }
    case CHAR_CLASS_PELKO: {
        AddLine(pName, afLabel);
        const CPelko* pPelko = AsPelko(pObject);
        // The name row stands by itself when the table record is missing; the kind and level rows
        // depend on it. A record name "A" with the kind text "B" gives "A(B)".
        if (const CsPelkoMng::sINFO* pRecord = pPelko != nullptr ? pPelko->GetTableInfo() : nullptr) {
            const std::wstring kKind = g_pBaseMng != nullptr ? g_pBaseMng->GetNameText(pRecord->nEvoType) : L"";
            std::wstring kText;
            FormatW(kText, L"%s(%s)", FieldText(pRecord->szName).c_str(), kKind.c_str());
            AddLine(kText.c_str(), kBody);
            AddLine(LevelText(LevelOf(*pObject)).c_str(), kBody);
        }
        break;
    }
    case CHAR_CLASS_TAMER: {
        AddLine(pName, afLabel);
        CTamer* pTamer = AsTamer(pObject);
        const wchar_t* pGuild = pTamer != nullptr ? pTamer->GetLabel()->GetGuildName() : nullptr;
        // A tamer without a guild gets no row at all, rather than an empty "<>". The guild row
        // wraps at 200 pixels, the others at 500.
        if (pGuild != nullptr && pGuild[0] != L'\0') {
            std::wstring kText;
            FormatW(kText, L"<%s>", pGuild);
            AddLine(kText.c_str(), kBody, kGuildWrap);
        }
        std::wstring kLevel;
        FormatW(kLevel, TranslateKorToEng(L"레벨 %d (플레이어)"), LevelOf(*pObject));
        AddLine(kLevel.c_str(), kBody);
        break;
    }
    case CHAR_CLASS_MONSTER: {
        AddLine(pName, afLabel);
        const CMonster* pMonster = AsMonster(pObject);
        const CsMonsterMng::sINFO* pRecord = pMonster != nullptr ? pMonster->GetMonsterRecord() : nullptr;
        if (pRecord != nullptr)
            AddLine(FieldText(pRecord->szSecondName).c_str(), kBody);
        const bool bHidden = pRecord != nullptr && std::find(std::begin(kHiddenLevelClasses), std::end(kHiddenLevelClasses),
                                                             pRecord->nGrade) != std::end(kHiddenLevelClasses);
        AddLine(bHidden ? TranslateKorToEng(L"레벨 ??") : LevelText(LevelOf(*pObject)).c_str(), kBody);
        break;
    }
    case CHAR_CLASS_NPC: {
        AddLine(pName, afLabel);
        const CNpc* pNpc = AsNpc(pObject);
        if (const CsNpcMng::sNPC* pRecord = pNpc != nullptr ? pNpc->GetNpcRecord() : nullptr)
            AddLine(FieldText(pRecord->szTitle).c_str(), kBody);
        AddLine(TranslateKorToEng(L"레벨 ??"), kBody);
        break;
    }
    default:
        // The player's own tamer and partner, shop employees and anything else: nothing to tell, and the
        // panel stays hidden.
        m_pTarget = nullptr;
        // The lines are already emptied at this point, so a request still pending would draw a
        // bare frame.
        m_bRequested = false;
        return;
    }

    // Lines without gaps: the frame's size, the panel's corner anchor.
    int nWidth = 0;
    // The width is that of the widest line and the height is the sum of all lines. Lines of 100 x
    // 14 and 80 x 14 give 100 x 28, and so a frame of 121 x 55.
    int nHeight = 0;
    for (const cString* pLine : m_kMainLines.GetList()) {
        nWidth = std::max(nWidth, pLine->GetMaxSize().x);
        nHeight += pLine->GetMaxSize().y;
    }
    m_nMinWidth = nWidth;
    m_nFrameWidth = nWidth + 21;
    m_nFrameHeight = nHeight + 27;
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, m_nFrameWidth, m_nFrameHeight);
    // Needs the frame size from just above. On a 1024 x 768 screen a 121 x 55 frame lands at (883,
    // 666). The anchor is worked out only on a rebuild, not at each draw.
    m_ptAnchor = {g_nScreenWidth - m_nFrameWidth - kRightMargin, g_nScreenHeight - m_nFrameHeight - kBottomMargin};
    m_bRequested = true;
}
