// The repeating positional sound of a map object.
#include "client/map/CsGBObjProp.h"

#include "client/map/CsGBObject.h"
#include "client/map/sUSER_DEFINE.h"
#include "client/shell/sound/CsSoundMng.h"

#include "engine/main/scene/NiNode.h"

#include <cstring>

// The fields are cleared before the record is looked up, so a property reused for an object
// without a sound record stays silent: Update finds szFile empty.
void CsGBObjProp_Sound::Init(CsGBObject* pOwner)
{
    CsGBObjProp::Init(pOwner);
    m_fTimer = 0.0f;
    szFile[0] = '\0';
    m_fInterval = 0.0f;
    m_fMinDist = 0.0f;
    m_fMaxDist = 0.0f;
    const sUSER_DEFINE* pUserDefine = pOwner != nullptr ? pOwner->GetUserDefine() : nullptr;
    const auto* pSound = pUserDefine != nullptr ? static_cast<const sUDD_Sound*>(pUserDefine->Find(UDD_SOUND)) : nullptr;
    if (pSound == nullptr)
        return;
    m_fInterval = pSound->fInterval;
    m_fMinDist = pSound->fMinDist;
    m_fMaxDist = pSound->fMaxDist;
    std::memcpy(szFile, pSound->szFile, sizeof(szFile));
    szFile[sizeof(szFile) - 1] = '\0';
}

void CsGBObjProp_Sound::Update(float fElapsed, float)
{
    if (g_pCsSoundMng == nullptr)
        return;
    // The timer starts at 0, so the first update with a positive elapsed time plays at once. With
    // an interval of 5 it then counts down from 5 and plays again on the first frame below 0; the
    // overshoot is dropped, not carried into the next round.
    m_fTimer -= fElapsed;
    if (m_fTimer >= 0.0f)
        return;
    m_fTimer = m_fInterval;
    if (szFile[0] == '\0' || m_pNode == nullptr)
        return;
    const NiPoint3& kAt = m_pNode->GetTranslate();
    g_pCsSoundMng->PlayPositionedSound(szFile, kAt.x, kAt.y, kAt.z, m_fMinDist, m_fMaxDist);
}
