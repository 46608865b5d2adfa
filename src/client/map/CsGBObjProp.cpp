// The property base, the pools of the six kinds and the fade.
#include "client/map/CsGBObjProp.h"

#include "client/map/CsGBObject.h"

CsGBPool<CsGBObjProp_Alpha>* g_pPropAlphaPool = nullptr;
CsGBPool<CsGBObjProp_ABV>* g_pPropABVPool = nullptr;
CsGBPool<CsGBObjProp_AvCap>* g_pPropAvCapPool = nullptr;
CsGBPool<CsGBObjProp_AvTbp>* g_pPropAvTbpPool = nullptr;
CsGBPool<CsGBObjProp_Sound>* g_pPropSoundPool = nullptr;
CsGBPool<CsGBObjProp_Actor>* g_pPropActorPool = nullptr;

namespace {

template <class T> CsGBObjProp* TakeFrom(CsGBPool<T>* pPool)
{
    return TakeFromPool(pPool, L"Map object property");
}

// The downcast holds only because Return picks the pool by the object's own GetType; each kind
// must be paired with its own pool there.
template <class T> void ReturnTo(CsGBPool<T>* pPool, CsGBObjProp* pProperty)
{
    if (pPool != nullptr)
        pPool->Return(static_cast<T*>(pProperty));
}

} // namespace

// --- base ---

int32_t CsGBObjProp::Release()
{
    m_pOwner = nullptr;
    m_pNode = nullptr;
    return 0;
}

void CsGBObjProp::Init(CsGBObject* pOwner)
{
    m_pOwner = pOwner;
    // A copy of the pointer taken now: if the owner's node changes later, SetNode has to pass on
    // the new one.
    m_pNode = pOwner != nullptr ? pOwner->GetNode() : nullptr;
}

CsGBObjProp* CsGBObjProp::Take(int32_t nKind)
{
    switch (nKind) {
    case ALPHA:
        return TakeFrom(g_pPropAlphaPool);
    case ABV:
        return TakeFrom(g_pPropABVPool);
    case AV_CAP:
        return TakeFrom(g_pPropAvCapPool);
    case AV_TBP:
        return TakeFrom(g_pPropAvTbpPool);
    case SOUND:
        return TakeFrom(g_pPropSoundPool);
    case ACTOR:
        return TakeFrom(g_pPropActorPool);
    default:
        return nullptr;
    }
}

void CsGBObjProp::Return(CsGBObjProp* pProperty)
{
    if (pProperty == nullptr)
        return;
    // GetType is answered by the class and not by stored state, so it still works after Release
    // has cleared the object.
    switch (pProperty->GetType()) {
    case ALPHA:
        ReturnTo(g_pPropAlphaPool, pProperty);
        break;
    case ABV:
        ReturnTo(g_pPropABVPool, pProperty);
        break;
    case AV_CAP:
        ReturnTo(g_pPropAvCapPool, pProperty);
        break;
    case AV_TBP:
        ReturnTo(g_pPropAvTbpPool, pProperty);
        break;
    case SOUND:
        ReturnTo(g_pPropSoundPool, pProperty);
        break;
    case ACTOR:
        ReturnTo(g_pPropActorPool, pProperty);
        break;
    default:
        break;
    }
}

// --- the fade ---

int32_t CsGBObjProp_Alpha::Release()
{
    // The object goes back to a pool. A backup left in it would make the next owner's fade-out
    // skip saving its own materials.
    m_Backup.Clear();
    return CsGBObjProp::Release();
}

void CsGBObjProp_Alpha::SetNode(NiNode* pNode)
{
    CsGBObjProp::SetNode(pNode);
    m_fAlpha = 1.0f;
    m_nFade = FADE_NONE;
}

void CsGBObjProp_Alpha::Init(CsGBObject* pOwner)
{
    CsGBObjProp::Init(pOwner);
    // Reset here because a pooled object still carries the values of its last owner.
    m_fAlpha = 1.0f;
    m_nFade = FADE_NONE;
}

void CsGBObjProp_Alpha::Update(float fElapsed, float)
{
    if (m_nFade == FADE_IN) {
        // FADE_SPEED is about 1.214 per second, so a step of 0.1 s adds about 0.12, and going from
        // 0.15 to 1 takes 0.7 s.
        m_fAlpha += fElapsed * FADE_SPEED;
        if (m_fAlpha > 1.0f) {
            m_fAlpha = 1.0f;
            // Must come before the Clear. It brings back the saved materials instead of leaving
            // them at the last alpha the fade set.
            nsCSGBFUNC::RestoreMaterial(m_pNode, m_Backup);
            m_Backup.Clear();
            m_nFade = FADE_NONE;
        } else {
            nsCSGBFUNC::SetMaterialAlpha(m_pNode, m_fAlpha);
        }
        return;
    }
    // With no fade running the alpha holds, for example at 0.15 until m_nFade is set to FADE_IN.
    if (m_nFade != FADE_OUT)
        return;
    m_fAlpha -= fElapsed * FADE_SPEED;
    // Ending the fade does not return: the code below must still run to put MIN_ALPHA on the
    // materials. The backup is kept for the later fade-in. If a fade-in is turned round halfway,
    // the backup is still there, so half-faded materials are not saved as the originals.
    if (m_fAlpha < MIN_ALPHA) {
        m_fAlpha = MIN_ALPHA;
        m_nFade = FADE_NONE;
    }
    // The first step of a fade saves the materials; later steps only set the alpha.
    if (m_Backup.GetCount() == 0)
        nsCSGBFUNC::BackupForAlpha(m_pNode, m_fAlpha, m_Backup);
    else
        nsCSGBFUNC::SetMaterialAlpha(m_pNode, m_fAlpha);
}
