// CsC_AvObject's other virtual operations and member operations: control locks and timers, attributes,
// picking, sounds, animations and the stat-block forwarding.
#include "client/object/CsC_AvObject.h"
#include "client/object/SEffectMgr.h"

#include "client/object/CsC_EffectProp.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_PathProp.h"
#include "client/object/CsC_World.h"

#include "client/shell/ClientTick.h"
#include "client/shell/cResist.h"
#include "client/table/CsTableMng.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kAniIdle = 901101;
constexpr int32_t kAniIdleShake = 901103;
constexpr int32_t kAniIdleChar = 901104;
constexpr int32_t kAniMove = 901202;
constexpr int32_t kAniKnockBack = 901504;
constexpr int32_t kAniKnockBackEnd = 901102;
constexpr float kKnockBackDistance = 300.0f;
constexpr int32_t kTranslatedCountry = 100;

// The sound file of an animation id ("_tran" names when bTranslated); null for an id without one.
const char* AniSoundName(int32_t nAniID, bool bTranslated)
{
    // The names start with a backslash because PlayAniSound appends them directly to the sound
    // directory.
    switch (nAniID) {
    case 901103: return "\\Idle_Shake.wav";
    case 901104: return "\\Idle_Char.wav";
    case 901113: return "\\Tactics_Fail.wav";
    case 901311: return bTranslated ? "\\Skill01_tran.wav" : "\\Skill01.wav";
    case 901312: return bTranslated ? "\\Skill02_tran.wav" : "\\Skill02.wav";
    case 901313: return bTranslated ? "\\Skill03_tran.wav" : "\\Skill03.wav";
    case 901314: return bTranslated ? "\\Skill04_tran.wav" : "\\Skill04.wav";
    case 901315:
    case 901401:
    case 901402:
    case 901403:
    case 901404:
    case 901405: return bTranslated ? "\\Skill05_tran.wav" : "\\Skill05.wav";
    case 901509: return "\\Die.wav";
    case 901701: return "\\Evo01.wav";
    case 901702: return "\\Evo02.wav";
    default: return nullptr;
    }
}

// The first non-zero of the last three attribute codes, 0 when all are 0.
uint32_t FirstAttribute(const uint32_t (&aeAttribute)[4])
{
    // Starts at 1 because element 0 does not count: { 5, 0, 17, 20 } gives 17.
    for (int i = 1; i < 4; ++i)
        if (aeAttribute[i] != 0)
            return aeAttribute[i];
    return 0;
}

// Whether attribute `nMine` beats `nTheirs`: 16 > 17 > 18 > 16, 19 > 20 > 21 > 19, 22 > 23 > 24 > 25 > 22.
bool Beats(uint32_t nMine, uint32_t nTheirs)
{
    struct sPAIR { uint32_t nWinner, nLoser; };
    constexpr sPAIR kPairs[] = { { 16, 17 }, { 17, 18 }, { 18, 16 }, { 19, 20 }, { 20, 21 },
                                 { 21, 19 }, { 22, 23 }, { 23, 24 }, { 24, 25 }, { 25, 22 } };
    // Each pair is listed in its winning direction only, so 16 against 18 is false, as is a
    // comparison across two cycles such as 16 against 19.
    for (const sPAIR& kPair : kPairs)
        if (kPair.nWinner == nMine && kPair.nLoser == nTheirs)
            return true;
    return false;
}

} // namespace

void CsC_AvObject::SetControlLock(int32_t nIndex, uint8_t bValue)
{
    if (nIndex < 0 || nIndex >= kControlSlots)
        return;
    m_Control[nIndex].bLock = bValue;
}

// Changes the lock flags only. A timer already running in a slot keeps its running flag, start and
// arguments.
void CsC_AvObject::SetAllControlLocks(uint8_t bValue)
{
    for (sCONTROL& kControl : m_Control)
        kControl.bLock = bValue;
}

// Locks the slot at once and replaces any timer already in it. 1.5 seconds become 1500 ms. Zero
// and negative times become 0, since converting a negative float to an unsigned integer is
// undefined.
void CsC_AvObject::StartControlTimer(int32_t nIndex, float fSeconds, int32_t nArg1, int32_t nArg2)
{
    if (nIndex < 0 || nIndex >= kControlSlots)
        return;
    sCONTROL& kControl = m_Control[nIndex];
    kControl.bLock = 1;
    kControl.dwDurationMs = fSeconds > 0.0f ? static_cast<uint32_t>(fSeconds * 1000.0f) : 0;
    kControl.dwStartTick = GetClientTick();
    kControl.bRunning = 1;
    kControl.nArg1 = nArg1;
    kControl.nArg2 = nArg2;
}

// Only a first argument of 2 acts here: it plays the animation named by the second, unless that is
// -1. Of KnockBack's two timers, (1, 1) does nothing here and (2, 901102) starts the closing
// animation.
int32_t CsC_AvObject::OnControlTimer(int32_t nArg1, int32_t nArg2)
{
    if (nArg1 == 2 && nArg2 != -1)
        SetAnimation(nArg2, 1.0f);
    return 0;
}

CsC_AniProp* CsC_AvObject::GetAniProp() const
{
    // Null both for an empty slot and for a property of another class, so callers need only one
    // check.
    return dynamic_cast<CsC_AniProp*>(m_pProp[CsC_Property::ANIMATION]);
}

CsC_AlphaProp* CsC_AvObject::GetAlphaProp() const
{
    return dynamic_cast<CsC_AlphaProp*>(m_pProp[CsC_Property::ALPHA]);
}

void CsC_AvObject::SetDeleteType(int32_t nType)
{
    m_nDeleteType = nType;
    if (nType != 0)
        return;
    // The fade starts from the alpha the object has now, so one that is already half transparent
    // does not jump back to full. IsDeleting then watches this alpha.
    if (CsC_AlphaProp* pAlpha = GetAlphaProp())
        pAlpha->SetAlpha(CsC_AlphaProp::FADE_OUT, pAlpha->GetAlpha());
}

// True means the object has to stay for now. Type 1 answers false at once, and types other than 0
// and 1 keep answering true until the type is changed.
bool CsC_AvObject::IsDeleting(float)
{
    // Type 0 stays until the fade property's alpha reaches 0; without one the fade has ended.
    if (m_nDeleteType == 0) {
        const CsC_AlphaProp* pAlpha = GetAlphaProp();
        return pAlpha != nullptr && pAlpha->GetAlpha() != 0.0f;
    }
    return m_nDeleteType != 1;
}

void CsC_AvObject::DeletePath()
{
    CsC_PathProp* pPathProp = CsC_GetPathProp(this);
    if (pPathProp != nullptr)
        pPathProp->DeletePath();
}

NiPoint3 CsC_AvObject::KnockBack(NiPoint3& kOut, float fFromX, float fFromY)
{
    // 300 units away from (fromX, fromY), or the nearest free point before an obstacle on the way.
    CsC_PathProp* pPathProp = CsC_GetPathProp(this);
    // The starting position is the initial result, and the point search then works on it in place.
    kOut = m_vPos;
    CsC_GetKnockBackPoint(kOut, fFromX, fFromY, m_vPos.x, m_vPos.y, pPathProp, kKnockBackDistance);
    // The push is horizontal only, so the object's own height is put back whatever the search left
    // there.
    kOut.z = m_vPos.z;
    // Without a path property the point is still worked out and returned, but nothing here moves
    // the object to it.
    if (pPathProp != nullptr)
        pPathProp->KnockBackTo(kOut.x, kOut.y, CsC_PathProp::kKnockBackSpeed);
    const CsC_Property* pAni = m_pProp[CsC_Property::ANIMATION];
    // An id of -1 means the model has no knock-back animation. The timers below are started either
    // way.
    if (pAni != nullptr && pAni->GetKnockBackAniID() != -1) {
        SetControlLock(1, 0);
        SetAnimation(kAniKnockBack, 1.0f);
    }
    // These come after the animation because slot 1, just opened for it, is locked again here.
    // Both slots then stay under a timer of one second, and the one in slot 1 carries the
    // animation to play at its end.
    StartControlTimer(0, 1.0f, 1, 1);
    StartControlTimer(1, 1.0f, 2, kAniKnockBackEnd);
    return kOut;
}

// Null means that nothing was played: effect sounds are off, there is no sound directory, or the
// animation has no sound.
void* CsC_AvObject::PlayAniSound(int32_t nAniID)
{
    const bool bEffectSoundOn = g_pResist != nullptr && g_pResist->m_Global.bEffect != 0;
    const char* szDir = GetSoundDir();
    if (!bEffectSoundOn || szDir == nullptr)
        return nullptr;
    const char* szName = AniSoundName(nAniID, g_nCountryCode == kTranslatedCountry);
    if (szName == nullptr)
        return nullptr;
    char szPath[260];
    std::strncpy(szPath, szDir, sizeof(szPath) - 1);
    // strncpy writes no terminator when the directory fills the buffer, and the strlen below
    // depends on one.
    szPath[sizeof(szPath) - 1] = '\0';
    // Appends only what still fits in front of the terminator: after a directory of 250 characters
    // that is 9 more.
    std::strncat(szPath, szName, sizeof(szPath) - 1 - std::strlen(szPath));
    return PlayStaticSound(szPath);
}

void CsC_AvObject::SetAnimation(int32_t nAniID, float fSpeed)
{
    if (CsC_AniProp* pAni = GetAniProp())
        pAni->SetAnimation(nAniID, 0, fSpeed);
}

void CsC_AvObject::SetDefaultAni()
{
    const CsC_PathProp* pPathProp = CsC_GetPathProp(this);
    // Both conditions are needed to move. An object with a path but a locked slot 0 idles, and
    // callers that open the locks must do so before calling this.
    if (pPathProp != nullptr && pPathProp->HasPath() && !IsControlLocked(0))
        SetMoveAni();
    else
        SetIdleAni();
}

void CsC_AvObject::SetIdleAni()
{
    SetAnimation(kAniIdle, 1.0f);
}

void CsC_AvObject::SetMoveAni()
{
    SetAnimation(kAniMove, 1.0f);
}

CsC_EffectProp* CsC_AvObject::GetEffectProp() const
{
    // Slot 4 may hold another effect-kind property (a stand-in): only the effect property's own class
    // is answered.
    return dynamic_cast<CsC_EffectProp*>(m_pProp[CsC_Property::EFFECT]);
}

bool CsC_AvObject::AddEffect(const char* szFile, float fScale, uint32_t dwAttachFlags, bool bUrgent)
{
    CsC_EffectProp* pEffects = GetEffectProp();
    if (pEffects == nullptr)
        return false;
    pEffects->AddEffect(szFile, fScale, dwAttachFlags, bUrgent);
    // True says only that the object has an effect property. The outcome of adding the file is not
    // reported.
    return true;
}

void CsC_AvObject::OnAniStart(int32_t nAniID)
{
    // Attacks, skills and death sound as they start. The idle, 901113 and 9017xx names known to
    // AniSoundName are not triggered from here.
    if ((nAniID >= 901311 && nAniID <= 901315) || (nAniID >= 901401 && nAniID <= 901405) || nAniID == 901509)
        PlayAniSound(nAniID);
}

void CsC_AvObject::SetDieStat()
{
    if (m_pBaseStat != nullptr)
        m_pBaseStat->SetHP(0);
}

void CsC_AvObject::OnEventMessage(const sEVENT_MESSAGE& kMessage)
{
    switch (kMessage.nKind) {
    case 0:
        SetBattleEnd();
        break;
    case 1:
        SetSlotSkill(kMessage.anValue[0], kMessage.anValue[1], kMessage.anValue[2], kMessage.anValue[3]);
        break;
    case 2:
        SetLevel(kMessage.anValue[0]);
        break;
    default:
        break;
    }
}

void CsC_AvObject::SetLevel(int32_t nLevel)
{
    if (m_pBaseStat != nullptr)
        m_pBaseStat->m_nLevel = nLevel;
}

uint32_t CsC_AvObject::GetSequenceModelID()
{
    // 0 means that no separate sequence model is set, and the object's own model id is used.
    return m_nSeqModelID != 0 ? m_nSeqModelID : GetModelID();
}

float CsC_AvObject::GetToolHeightInt()
{
    // The height is cut to whole units before scaling: 120.8 at scale 1.5 gives 180, not 181.2.
    // The small addend keeps a height stored just under a whole number from losing a full unit.
    return static_cast<float>(static_cast<int32_t>(m_fModelHeight + 0.0001f)) * m_fScale;
}

float CsC_AvObject::GetIdleDelay()
{
    // Whole values from 8 to 17.
    return static_cast<float>(std::rand() % 10 + 8);
}

int32_t CsC_AvObject::GetIdleAniID()
{
    // Two of the three remainders choose the shake, so it comes about twice as often as the other
    // idle animation.
    return std::rand() % 3 != 0 ? kAniIdleShake : kAniIdleChar;
}

float CsC_AvObject::GetAttackSpeedSec()
{
    return m_pBaseStat != nullptr ? m_pBaseStat->GetAttackSpeedSec() : 0.0f;
}

bool CsC_AvObject::IsPickable()
{
    return m_bVisible != 0 && m_pPickNode != nullptr;
}

// fDistance goes in as the nearest hit so far and changes only for a closer one. Passing the same
// variable through a series of objects therefore leaves the nearest distance in it, and the last
// object to return true is the one picked.
bool CsC_AvObject::PickTest(const NiPoint3& kOrigin, const NiPoint3& kDir, float& fDistance)
{
    if (!IsPickable())
        return false;
    float fHit = 0.0f;
    if (!CsC_GetWorld().PickNode(m_pPickNode, kOrigin, kDir, fHit) || !(fHit < fDistance))
        return false;
    fDistance = fHit;
    return true;
}

uint32_t CsC_AvObject::GetAttribute() const
{
    const uint32_t nAttribute = FirstAttribute(m_eAttribute);
    // Callers get kNoAttribute instead of 0 when the last three codes are all empty.
    return nAttribute != 0 ? nAttribute : kNoAttribute;
}

bool CsC_AvObject::HasAttributeAdvantage(const CsC_AvObject* pOther) const
{
    const uint32_t nMine = FirstAttribute(m_eAttribute);
    // An object without an attribute has no advantage, even over another that has none.
    if (nMine == 0 || nMine == kNoAttribute)
        return false;
    const uint32_t nTheirs = pOther != nullptr ? FirstAttribute(pOther->m_eAttribute) : 0;
    // Having an attribute counts as an advantage over an object without one, and a null object is
    // treated the same way. Only when both have one does the table decide: 16 beats 17, but 17
    // does not beat 16.
    if (nTheirs == 0 || nTheirs == kNoAttribute)
        return true;
    return Beats(nMine, nTheirs);
}

bool CsC_AvObject::HasAniEventValue100(int32_t nAniID)
{
    CsC_AniProp* pAni = GetAniProp();
    const std::vector<CsC_LoadSequence::sTEXTKEY_EVENT*>* pEvents = nullptr;
    int32_t nCount = 0;
    if (pAni == nullptr || !pAni->GetAniEvents(nAniID, pEvents, nCount))
        return false;
    // Compares the value alone and not the event type, so a special sound of value 100 counts as
    // well as a projectile launch.
    for (const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent : *pEvents)
        if (pEvent->nValue == 100)
            return true;
    return false;
}

void CsC_AvObject::RemoveSlotEffect(int32_t nSlot)
{
    if (CsC_EffectProp* pEffects = GetEffectProp())
        pEffects->RemoveEffect(pEffects->GetSlotEffect(nSlot));
}

void CsC_AvObject::RemoveShaderEffect()
{
    if (g_pSEffectMgr != nullptr)
        g_pSEffectMgr->RemoveShaderEffect(this);
}

void CsC_AvObject::SetHighlightOutline()
{
    // A pulsing outline of colour preset 1 every 0.5 s until removed; an outline already there stays.
    if (g_pSEffectMgr == nullptr)
        return;
    SEffectMgr::sDESC kDesc;
    kDesc.eTimeMode = 3;
    kDesc.eAniType = SEffectMgr::ANI_PULSE;
    kDesc.eColor = 1;
    kDesc.nShaderValue = 1;
    kDesc.eKind = SEffectMgr::KIND_OUTLINE;
    kDesc.dwFlags = 0;
    kDesc.nReserved = 9;
    g_pSEffectMgr->AddShaderEffect(0.0f, this, kDesc, 0.5f);
}
