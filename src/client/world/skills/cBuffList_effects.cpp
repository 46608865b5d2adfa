// What a buff shows on its target, chosen by the type of its skill's second effect entry: a loop effect
// kept under the buff id (always shown), or a one-shot effect, and a sound; one-shot effects and sounds
// play only while the list's effect sound byte is set.
#include "client/world/skills/cBuffList.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/SEffectMgr.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsSkillMng.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr uint32_t kPetrifyBuff = 40167;
constexpr uint32_t kOneShotFlags = 16;
constexpr const char* kLevelUpSound = "Game\\Character_levelup_01.wav";

// One row of the effect-type table. Buff 0 matches every buff; the first matching row counts.
struct sBUFF_EFFECT
{
    int32_t nType;
    uint32_t nBuff;
    bool bLoop;          // false: a one-shot effect
    uint32_t dwFlags;    // loop effect attach flags
    bool bPetrify;       // a petrify shading besides
    const char* szSound; // null: none
};
constexpr sBUFF_EFFECT kBuffEffects[] = {
    { 33, 0, true, 0x10011, false, "game\\ting~.wav" },
    { 39, 40165, true, 0x30011, false, "game\\Stun.wav" },
    { 39, 40172, true, 0x30011, false, "game\\Stun.wav" },
    { 39, kPetrifyBuff, true, 0x11, true, "game\\Petrify.wav" },
    { 39, 0, true, 0x11, false, nullptr },
    { 40, 0, true, 0x11, false, kLevelUpSound },
    { 41, 0, true, 0x11, false, kLevelUpSound },
    { 37, 0, false, kOneShotFlags, false, nullptr },
    { 38, 0, false, kOneShotFlags, false, nullptr },
};
static_assert(std::size(kBuffEffects) == 9);
// Every other type (6, 8, 24, ...).
constexpr sBUFF_EFFECT kOtherEffect = { 0, 0, false, kOneShotFlags, false, kLevelUpSound };

const sBUFF_EFFECT& EffectOf(int32_t nType, uint32_t nBuffID)
{
    for (const sBUFF_EFFECT& kRow : kBuffEffects)
        if (kRow.nType == nType && (kRow.nBuff == 0 || kRow.nBuff == nBuffID))
            return kRow;
    return kOtherEffect;
}

// The petrify shading: a static colour glow that never ends by itself.
SEffectMgr::sDESC PetrifyShading()
{
    SEffectMgr::sDESC kDesc;
    kDesc.nID = static_cast<int32_t>(kPetrifyBuff);
    kDesc.eTimeMode = 3;
    kDesc.eAniType = SEffectMgr::ANI_STATIC;
    kDesc.eColor = 0;
    kDesc.nShaderValue = 2;
    kDesc.eKind = SEffectMgr::KIND_COLOR;
    kDesc.dwFlags = 1;
    kDesc.nReserved = 9;
    return kDesc;
}

} // namespace

void cBuffList::ShowBuffEffect(const CsBuffMng::sBUFF_INFO* pBuff, uint32_t nBuffID, uint32_t nTargetID)
{
    if (pBuff == nullptr || pBuff->GetSkillCode() == 0 || g_pSkillMng == nullptr)
        return;
    const CsSkillMng::sINFO* pSkill =
        FindRecord(g_pSkillMng->GetSkillMap(), static_cast<uint32_t>(pBuff->GetSkillCode()));
    CsC_AvObject* pTarget = FindObjectByUID16(static_cast<uint16_t>(nTargetID));
    if (pSkill == nullptr || pTarget == nullptr)
        return;

    // Only partners and monsters show the buff's model; the path is logged for the developers.
    const CsSkillMng::sAPPLY& kSecond = pSkill->aApply[1];
    std::string strPath;
    if ((pTarget->IsKindOf(CHAR_CLASS_PELKO) || pTarget->IsKindOf(CHAR_CLASS_MONSTER)) && kSecond.nSubType != 0 &&
        pBuff->szEffect[0] != '\0') {
        strPath = CsBuffMng::GetEffectPath(*pBuff).substr(0, 159);
        const std::wstring strLine = std::wstring(L"EffectPath : ") + ConvertFromCP949(strPath.c_str());
        PostSystemLog(strLine.c_str());
    }

    const sBUFF_EFFECT& kEffect = EffectOf(kSecond.nType, nBuffID & 0xFFFFu);
    CsC_EffectProp* pEffects = pTarget->GetEffectProp();
    if (kEffect.bLoop) {
        if (pEffects != nullptr && !strPath.empty())
            pEffects->AddBuffEffect(strPath.c_str(), static_cast<int32_t>(nBuffID & 0xFFFFu), kEffect.dwFlags, false);
        if (kEffect.bPetrify && g_pSEffectMgr != nullptr)
            g_pSEffectMgr->AddShaderEffect(0.0f, pTarget, PetrifyShading(), 0.0f);
    }
    if (m_bEffectSound == 0)
        return;
    if (!kEffect.bLoop && pEffects != nullptr && !strPath.empty())
        pEffects->AddEffect(strPath.c_str(), 1.0f, kEffect.dwFlags, false);
    if (kEffect.szSound != nullptr)
        pTarget->PlaySound(kEffect.szSound);
}
