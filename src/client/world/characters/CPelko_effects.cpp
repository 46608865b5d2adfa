// CPelko's decoration effects: the level, enchant and size bands, the aura of the special creature
// types and the team mark of battle play, each in its effect slot, and their placing on the bones the
// evolution table names.
#include "client/world/characters/CPelko.h"

#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsPelkoMng_records.h"

#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiNode.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// One row of a table searched from the top: nFrom is the lowest level of the band. The first row
// that fits wins, so rows must run from high to low.
struct sBAND
{
    int32_t nFrom;
    const char* szFile;
};

// Level bands from 46 up, highest first.
constexpr sBAND kLevelBands[] = {
    { 80, "system\\LevelEffect\\Red_L01.nif" },    { 75, "system\\LevelEffect\\Pupple_L02.nif" },
    { 70, "system\\LevelEffect\\Pupple_L01.nif" }, { 65, "system\\LevelEffect\\Blue_L02.nif" },
    { 61, "system\\LevelEffect\\Blue_L01.nif" },   { 56, "system\\LevelEffect\\Sky_L02.nif" },
    { 51, "system\\LevelEffect\\Sky_L01.nif" },    { 46, "system\\LevelEffect\\Green_L02.nif" },
};
static_assert(std::size(kLevelBands) == 8);
constexpr int32_t kNoLevelEffectType = 7;

// The highest enchant level 4 to 11 when none exceeds 11 (index: level - 4).
constexpr const char* kEnchantByMax[] = {
    "system\\LevelEffect\\Sky_K04.nif",    "system\\LevelEffect\\Sky_K05.nif",    "system\\LevelEffect\\Sky_K06.nif",
    "system\\LevelEffect\\Blue_K07.nif",   "system\\LevelEffect\\Blue_K08.nif",   "system\\LevelEffect\\Blue_K09.nif",
    "system\\LevelEffect\\Pupple_K10.nif", "system\\LevelEffect\\Pupple_K11.nif",
};
static_assert(std::size(kEnchantByMax) == 11 - 4 + 1);
// Two, three or four enchants at 15 (index: count - 2).
constexpr const char* kEnchantByFull[] = {
    "system\\LevelEffect\\Red_K16.nif", "system\\LevelEffect\\Enchant_K45.nif", "system\\LevelEffect\\Enchant_K60.nif",
};
static_assert(std::size(kEnchantByFull) == 3);
constexpr const char* kOneHighEnchant = "system\\LevelEffect\\Pupple_K12.nif";
constexpr const char* kSomeHighEnchants = "system\\LevelEffect\\Red_K15.nif";
constexpr int32_t kFullEnchant = 15;
// Still covered by the table of single levels; a level counts as high only from 12 on.
constexpr int32_t kHighEnchant = 11;

struct sSIZE_BAND
{
    float fFrom; // user scale × 100
    const char* szFile;
};
// Size bands from 110 % up, highest first; the third begins just below 120.
constexpr sSIZE_BAND kSizeBands[] = {
    { 125.0f, "system\\LevelEffect\\Pupple_D04.nif" },
    { 119.99999f, "system\\LevelEffect\\Pupple_D03.nif" },
    { 115.0f, "system\\LevelEffect\\Blue_D02.nif" },
    { 110.0f, "system\\LevelEffect\\Blue_D01.nif" },
};
static_assert(std::size(kSizeBands) == 4);

constexpr const char* kAuraEffect = "system\\Pelko_QuorelAura.nif";
constexpr int32_t kFirstAuraType = 11;
constexpr int32_t kLastAuraType = 16;
constexpr const char* kAuraBoneStart = "Bip";
// Length of the skeleton prefix taken from the bone name, such as "Bip01", to which the suffix is
// then added.
constexpr size_t kAuraBonePrefix = 5;
constexpr const char* kAuraBoneSuffix = " L Toe0";
constexpr size_t kBoneNameChars = 32;

constexpr const char* kOwnTeamMark = "system\\IFF\\IFF_B.nif";
constexpr const char* kOtherTeamMark = "system\\IFF\\IFF_R.nif";
constexpr int32_t kTeamPlayMode = 2;

// A bone of the loaded model by a bounded copy of its name; null when missing or unnamed.
NiAVObject* FindBone(NiNode* pRoot, const char* szBone)
{
    if (pRoot == nullptr || szBone == nullptr || szBone[0] == '\0')
        return nullptr;
    // Reads at most 32 characters, so a name that fills its table field without a terminator does
    // not run on into the next field.
    const std::string strName(szBone, strnlen(szBone, kBoneNameChars));
    return pRoot->FindByName(NiSharedString(strName.c_str()));
}

} // namespace

bool CPelko::IsEffectOptionOn()
{
    // Without an options object the effects count as switched on.
    return g_pResist == nullptr || g_pResist->m_Global.nPartnerEffects != 0;
}

// --- the tables ---

const char* CPelko::LevelEffectFile(int32_t nLevel, int32_t nCreatureType)
{
    if (nCreatureType == kNoLevelEffectType)
        return nullptr;
    // Level 63 passes over the rows from 80 to 65 and stops at 61, which gives Blue_L01. Below 46
    // no row fits and there is no effect.
    for (const sBAND& kBand : kLevelBands)
        if (nLevel >= kBand.nFrom)
            return kBand.szFile;
    return nullptr;
}

const char* CPelko::EnchantEffectFile(const sENCHANT_COUNT& kCount)
{
    // The order of the tests matters, because an enchant at 15 is also counted as high. Two at 15
    // give index 0, and five are capped to 4 and give index 2. A single one at 15 falls through to
    // the high tests.
    if (kCount.nFull > 1)
        return kEnchantByFull[std::min(kCount.nFull, 4) - 2];
    if (kCount.nHigh == 1)
        return kOneHighEnchant;
    if (kCount.nHigh > 1)
        return kSomeHighEnchants;
    // With counts from CountEnchant the maximum is at most 11 here, since a higher one would have
    // been caught above. The test keeps the index inside the table for any other caller: 7 gives
    // index 3, Blue_K07, while 3 gives no effect.
    if (kCount.nMax < 4 || kCount.nMax > kHighEnchant)
        return nullptr;
    return kEnchantByMax[kCount.nMax - 4];
}

const char* CPelko::SizeEffectFile(float fUserScale)
{
    const float fPercent = fUserScale * 100.0f;
    // A user scale of 1.17 is 117 percent: it misses 125 and 119.99999 and takes the band from
    // 115. Below 110 there is no effect.
    for (const sSIZE_BAND& kBand : kSizeBands)
        if (fPercent >= kBand.fFrom)
            return kBand.szFile;
    return nullptr;
}

std::string CPelko::AuraBoneName(const char* szEnchantBone)
{
    if (szEnchantBone == nullptr)
        return {};
    const std::string strBone(szEnchantBone, strnlen(szEnchantBone, kBoneNameChars));
    // Keeps five characters from "Bip" on and adds the suffix, so "Bip01 Spine" becomes "Bip01 L
    // Toe0". A name without "Bip", or with fewer than five characters from there, gives an empty
    // string, which FindBone treats as no bone.
    const size_t nStart = strBone.find(kAuraBoneStart);
    if (nStart == std::string::npos || strBone.size() - nStart < kAuraBonePrefix)
        return {};
    return strBone.substr(nStart, kAuraBonePrefix) + kAuraBoneSuffix;
}

CPelko::sENCHANT_COUNT CPelko::CountEnchant() const
{
    sENCHANT_COUNT kCount;
    if (m_pEnchant == nullptr)
        return kCount;
    // The levels lie in words 1 to kEnchantKinds; word 0 is not counted.
    for (int i = 1; i <= kEnchantKinds; ++i) {
        const int32_t nLevel = m_pEnchant->anWord[i];
        kCount.nMax = std::max(kCount.nMax, nLevel);
        if (nLevel == kFullEnchant)
            ++kCount.nFull;
        // Not an alternative to the test above: a level of 15 raises both counts.
        if (nLevel > kHighEnchant)
            ++kCount.nHigh;
    }
    return kCount;
}

// --- showing them ---

namespace {

void ShowInSlot(CsC_AvObject* pOwner, int32_t nSlot, const char* szFile)
{
    CsC_EffectProp* pEffects = pOwner->GetEffectProp();
    // A null file is the way to ask for an empty slot, which lets callers pass on a table result
    // unchecked. Switching the option off clears the slot in the same way.
    if (szFile == nullptr || !CPelko::IsEffectOptionOn() || pEffects == nullptr) {
        pOwner->RemoveSlotEffect(nSlot);
        return;
    }
    pEffects->SetSlotEffect(nSlot, szFile);
}

} // namespace

void CPelko::ShowLevelEffect()
{
    if (m_pBaseStat == nullptr)
        return;
    // Without table data the slot is cleared through a null file, whereas missing stats, tested
    // above, leave the slot as it is.
    const char* szFile =
        m_pTableInfo != nullptr ? LevelEffectFile(m_pBaseStat->m_nLevel, m_pTableInfo->GetCreatureType()) : nullptr;
    ShowInSlot(this, SLOT_LEVEL, szFile);
}

void CPelko::ShowEnchantEffect()
{
    if (m_pEnchant == nullptr)
        return;
    const sENCHANT_COUNT kCount = CountEnchant();
    if (kCount.nFull > 1)
        RemoveSlotEffect(SLOT_ENCHANT);
    ShowInSlot(this, SLOT_ENCHANT, EnchantEffectFile(kCount));
}

void CPelko::ShowSizeEffect()
{
    ShowInSlot(this, SLOT_SIZE, SizeEffectFile(m_fUserScale));
}

void CPelko::ShowQuorelAura()
{
    // Effect and bone name are cleared before any test, so each early return leaves neither an
    // aura nor the bone name of an earlier form.
    RemoveSlotEffect(SLOT_AURA);
    m_strAuraBone.clear();
    if (!IsEffectOptionOn() || m_pTableInfo == nullptr)
        return;
    const int32_t nType = m_pTableInfo->GetCreatureType();
    if (nType < kFirstAuraType || nType > kLastAuraType)
        return;
    ShowInSlot(this, SLOT_AURA, kAuraEffect);
    const CsEvolutionMng::sEVO_SLOT* pSlot = FindEvolutionSlot(m_nModelID);
    if (pSlot != nullptr)
        m_strAuraBone = AuraBoneName(pSlot->GetEnchantBone());
}

void CPelko::ShowTeamMark()
{
    // Outside play mode 2 the slot is left alone; a mark already shown is not removed here.
    if (g_nPlayMode != kTeamPlayMode)
        return;
    sTEAM_QUERY kQuery;
    kQuery.nTeam = m_nTeam;
    // The query is answered in place: a handler writes nResult before the call returns, and any
    // non-zero result selects the own team's mark.
    FireGameEvent(GE_TEAM_QUERY, &kQuery);
    ShowInSlot(this, SLOT_TEAM, kQuery.nResult != 0 ? kOwnTeamMark : kOtherTeamMark);
}

void CPelko::RefreshEffects()
{
    // The slots are emptied first because ShowLevelEffect and ShowEnchantEffect return early
    // without stats or enchant data and would leave the old effect standing. The aura clears its
    // own slot, and the team mark is not part of the refresh.
    RemoveSlotEffect(SLOT_LEVEL);
    RemoveSlotEffect(SLOT_ENCHANT);
    RemoveSlotEffect(SLOT_SIZE);
    ShowLevelEffect();
    ShowEnchantEffect();
    ShowSizeEffect();
    ShowQuorelAura();
}

// --- placing them on bones ---

void CPelko::PlaceSlotOnBone(int32_t nSlot, const char* szBone)
{
    const CsC_EffectProp* pEffects = GetEffectProp();
    CsC_EffectObject* pEffect = pEffects != nullptr ? pEffects->GetSlotEffect(nSlot) : nullptr;
    if (pEffect == nullptr)
        return;
    // If the model lacks the bone, the effect keeps its last position.
    if (const NiAVObject* pBone = FindBone(GetRoot(), szBone))
        pEffect->SetPos(pBone->GetWorldTranslate());
}

void CPelko::PreUpdate()
{
    // The effects are not attached to the bones; their positions are copied from them, so this has
    // to run again whenever the bones have moved.
    if (!IsLoaded() || !IsEffectOptionOn())
        return;
    const CsEvolutionMng::sEVO_SLOT* pSlot = FindEvolutionSlot(m_nModelID);
    if (pSlot == nullptr)
        return;
    PlaceSlotOnBone(SLOT_LEVEL, pSlot->GetLevelBone());
    PlaceSlotOnBone(SLOT_ENCHANT, pSlot->GetEnchantBone());
    PlaceSlotOnBone(SLOT_SIZE, pSlot->GetSizeBone());

    const CsC_EffectProp* pEffects = GetEffectProp();
    CsC_EffectObject* pAura = pEffects != nullptr ? pEffects->GetSlotEffect(SLOT_AURA) : nullptr;
    if (pAura == nullptr)
        return;
    // The aura takes x and y from the enchant bone and the height from the toe bone: bones at (10,
    // 4, 30) and (12, 5, 1) place it at (10, 4, 1). Unlike in PlaceSlotOnBone, a missing bone
    // leaves its coordinates at 0.
    NiPoint3 kPos(0.0f, 0.0f, 0.0f);
    if (const NiAVObject* pBone = FindBone(GetRoot(), pSlot->GetEnchantBone())) {
        kPos.x = pBone->GetWorldTranslate().x;
        kPos.y = pBone->GetWorldTranslate().y;
    }
    if (const NiAVObject* pToe = FindBone(GetRoot(), m_strAuraBone.c_str()))
        kPos.z = pToe->GetWorldTranslate().z;
    pAura->SetPos(kPos);
}
