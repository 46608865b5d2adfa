/*
 * Gives the HUD frames their shared readings and drawing helpers. GaugesOf copies a character's
 * stat block into plain values, the Needed functions supply the experience a level asks for, and
 * the format, bar and tooltip helpers turn such numbers into display. Missing managers, characters
 * or records end in null, zero, -1 or the unknown value, so frames can call the lookups at any
 * time. The bar setters are different and need a real bar.
 */
#include "client/windows/common/HudFrameSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/cProgressBar.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CPelko.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/cCharImage.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace hud_frames {
namespace {

// The same value as the defaults in sGAUGES, so a character without a stat block gets the level
// text "?".
constexpr int32_t kUnknown = INT_MAX;
constexpr int32_t kBaseGroup = 1;
constexpr int32_t kRefusingPlayMode = 2;
constexpr int32_t kBattleTagType = 164;

int64_t NeededOf(const CsBaseMng::sLEVEL_BASE* pBase)
{
    if (pBase == nullptr)
        return 0;
    // The stored value is in hundredths: 12345 gives 123. The small addend keeps a product that
    // floating point puts just under a whole number from losing one when the cast truncates.
    return static_cast<int64_t>(static_cast<double>(pBase->nExp) * 0.01 + 0.0001);
}

// The player's tamer keeps the health last shown, which follows the current value behind; other
// characters show no trail.
int32_t GetTrailing(const CsC_AvObject::sBASE_STAT& kStat, int32_t nCurrent)
{
    // Only the player's own stat type passes this cast. For the rest the trailing value equals the
    // current one, so no trail is visible.
    const auto* pUser = dynamic_cast<const CTamerUser::sUSER_STAT*>(&kStat);
    return pUser != nullptr ? pUser->GetValue3() : nCurrent;
}

} // namespace

cTooltip* MainTooltip()
{
    return g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
}

void OpenPopup(int x, int y, int nMinWidth, int nYOffset, int nKind, int nTarget)
{
    if (g_pPopUpWindow != nullptr)
        g_pPopUpWindow->SetPopup(x, y, nMinWidth, nYOffset, nKind, nTarget, 0);
}

bool IsRefusingPlayMode()
{
    return g_nPlayMode == kRefusingPlayMode;
}

int KindOf(CsC_AvObject* pObject)
{
    return pObject != nullptr ? pObject->GetClassID() : 0;
}

CsC_AvObject* PlayerTamer()
{
    return g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
}

CsC_AvObject* PlayerPartner()
{
    return g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
}

sGAUGES GaugesOf(CsC_AvObject* pObject)
{
    sGAUGES kGauges;
    const CsC_AvObject::sBASE_STAT* pStat = pObject != nullptr ? pObject->GetBaseStat() : nullptr;
    // The untouched defaults go back: unknown for level, health and DS, and 0 for experience.
    if (pStat == nullptr)
        return kGauges;
    kGauges.nLevel = pStat->m_nLevel;
    kGauges.nHP = pStat->GetHP();
    kGauges.nMaxHP = pStat->GetMaxHP();
    kGauges.nDS = pStat->GetKV();
    kGauges.nMaxDS = pStat->GetMaxKV();
    kGauges.nExp = pStat->GetInt64Value();
    kGauges.nTrailingHP = GetTrailing(*pStat, kGauges.nHP);
    return kGauges;
}

int64_t NeededTamerExp(int32_t nLevel)
{
    return g_pBaseMng != nullptr ? NeededOf(g_pBaseMng->FindByCompositeKey(nLevel, kBaseGroup)) : 0;
}

int64_t NeededPartnerExp(int32_t nLevel)
{
    return g_pBaseMng != nullptr ? NeededOf(g_pBaseMng->FindPelkoByCompositeKey(nLevel, kBaseGroup)) : 0;
}

void FormatExpPercent(wchar_t* szBuffer, size_t nSize, int64_t nExp, int64_t nNeeded)
{
    // The test on nNeeded avoids a division by zero at levels without a record. 250 of 1000 gives
    // "25.000%", and the text, unlike SetExpBar's gauge, may pass 100.
    const double dPercent = nNeeded > 0 ? static_cast<double>(nExp) / static_cast<double>(nNeeded) * 100.0 : 0.0;
    std::swprintf(szBuffer, nSize, L"%.3f%%", dPercent);
}

void FormatLevel(wchar_t* szBuffer, size_t nSize, int32_t nLevel)
{
    if (nLevel == kUnknown)
        std::swprintf(szBuffer, nSize, L"?");
    else
        std::swprintf(szBuffer, nSize, L"%d", nLevel);
}

} // namespace hud_frames

namespace hud_frames {

void RenderPortrait(CsC_AvObject* pObject, int x, int y, int nWidth, int nHeight, bool bMedium)
{
    cCharImage* pImage = nullptr;
    // The class id chooses the cast. A null object, a failed cast or another kind leaves pImage
    // null, and nothing is drawn.
    switch (KindOf(pObject)) {
    case CHAR_CLASS_PELKO_USER:
    case CHAR_CLASS_PELKO:
        pImage = AsPelko(pObject) != nullptr ? AsPelko(pObject)->GetPortrait() : nullptr;
        break;
    case CHAR_CLASS_TAMER_USER:
    case CHAR_CLASS_TAMER:
        pImage = AsTamer(pObject) != nullptr ? AsTamer(pObject)->GetPortrait() : nullptr;
        break;
    case CHAR_CLASS_MONSTER:
        pImage = AsMonster(pObject) != nullptr ? AsMonster(pObject)->GetPortrait() : nullptr;
        break;
    case CHAR_CLASS_NPC:
        pImage = AsNpc(pObject) != nullptr ? AsNpc(pObject)->GetPortrait() : nullptr;
        break;
    default:
        break;
    }
    if (pImage != nullptr && bMedium)
        pImage->RenderMedium({x, y}, {nWidth, nHeight});
    else if (pImage != nullptr)
        pImage->RenderLarge({x, y}, {nWidth, nHeight});
}

} // namespace hud_frames

namespace hud_frames {

int32_t BattleTagSlot()
{
    if (g_pDataMng == nullptr)
        return -1;
    const int32_t nSlot = g_pDataMng->GetInven().FindItemByType(kBattleTagType, 0);
    // The found number is passed on only if the inventory really has a slot there, so every failed
    // search ends as -1.
    return g_pDataMng->GetInven().GetSlot(nSlot) != nullptr ? nSlot : -1;
}

uint32_t BattleTagCount()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCountByType(kBattleTagType, 0) : 0;
}

} // namespace hud_frames

namespace hud_frames {

std::unique_ptr<cProgressBar> MakeBar(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcTexture)
{
    auto pBar = std::make_unique<cProgressBar>();
    pBar->Init(pParent, cProgressBar::DRAW_CUT, x, y, nWidth, nHeight, nWidth, 0, pcTexture, false);
    return pBar;
}

void SetBar(cProgressBar* pBar, int nMax, int nValue)
{
    // The range is set before the position, so SetBarPos already works with the new limits.
    pBar->m_nRangeMin = 0;
    pBar->m_nRangeMax = nMax;
    pBar->SetBarPos(nValue);
}

void SetExpBar(cProgressBar* pBar, int64_t nExp, int64_t nNeeded)
{
    // The bar's range is an int, which 64-bit experience can exceed, so the fill is scaled to a
    // million steps: 2500000000 of 10000000000 becomes position 250000. The clamp keeps surplus or
    // negative experience within the bar.
    constexpr int kSteps = 1000000;
    const double dFill = nNeeded > 0 ? static_cast<double>(nExp) / static_cast<double>(nNeeded) : 0.0;
    SetBar(pBar, kSteps, static_cast<int>(std::clamp(dFill, 0.0, 1.0) * kSteps));
}

void ShowExpTooltip(int x, int y, int nWidth, int nHeight, int64_t nExp, int64_t nNeeded)
{
    constexpr int kWidth = 310;
    // The tooltip takes int arguments, so each 64-bit value travels as two halves: 5000000000
    // becomes low 705032704 and high 1. The receiver must join them as unsigned, since a low half
    // from 2147483648 up arrives negative.
    const auto Low = [](int64_t n) { return static_cast<int>(static_cast<uint32_t>(n)); };
    const auto High = [](int64_t n) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(n) >> 32)); };
    if (cTooltip* pTooltip = MainTooltip())
        pTooltip->SetTooltip(x, y, nWidth, nHeight, kWidth, cTooltip::KIND_EXP, Low(nExp), High(nExp), Low(nNeeded),
                             High(nNeeded));
}

} // namespace hud_frames
