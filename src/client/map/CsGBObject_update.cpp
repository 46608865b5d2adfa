// A map object's frame: the pass mark, animation, visibility, the sort list; lights and moving.
#include "client/map/CsGBObject.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBLight.h"
#include "client/map/CsGBObjProp.h"
#include "client/map/CsGBSortList.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"

#include "engine/main/scene/NiLight.h"
#include "engine/main/scene/NiNode.h"

namespace {

// Flags that draw in the sort list's second pass ("f1", "thp", "tbp").
constexpr uint32_t UD_LATE_PASS = UD_SORT_PASS_2 | UD_TERRAIN_HIDE_PICK | UD_TERRAIN_BASE_PICK;
static_assert(UD_LATE_PASS == 0x820800);

bool IsVisible(NiNode* pNode)
{
    // Without a camera nothing is visible.
    return g_pCamera != nullptr && g_pCamera->IsVisible(pNode);
}

} // namespace

void CsGBObject::Update(float fElapsed, bool bTestVisible)
{
    if (m_bVisit == 0)
        return; // already updated in this pass
    // Cleared even for a hidden object, so the mark must be set again before each pass.
    m_bVisit = 0;
    if (m_bShow == 0)
        return;
    // The clock runs before the visibility test, so an object coming back into view shows the
    // current pose instead of resuming an old one. With a speed of 2, a step of 0.02 adds 0.04.
    if (m_Info.bAnimate == 1)
        m_fAniTime += fElapsed * m_Info.fAniSpeed;
    UpdateProperties(fElapsed, m_fAniTime);
    // Without the test the node is not updated here, yet the object is still listed for drawing.
    if (bTestVisible && !UpdateNode(fElapsed, false))
        return;
    m_bDrawn = 1;
    // Anything other than exactly 1 counts as translucent.
    if (const auto* pAlpha = static_cast<const CsGBObjProp_Alpha*>(FindProperty(CsGBObjProp::ALPHA)))
        m_NodeObj.RefreshAlphaFlags(pAlpha->m_fAlpha != 1.0f);
    const int32_t nPass = (GetUserFlags() & UD_LATE_PASS) != 0 ? 2 : 0;
    g_SortList.AddNodeObj(&m_NodeObj, m_nModelID, nPass);
}

bool CsGBObject::UpdateNode(float, bool bForce)
{
    NiNode* pNode = GetNode();
    if (pNode == nullptr)
        return false;
    const uint32_t dwOptions = m_pUserDefine != nullptr ? static_cast<uint32_t>(m_pUserDefine->m_nModelOption) : 0;
    // These objects are animated before the visibility test, so they keep moving out of view; the
    // others below are updated only when visible.
    if ((GetUserFlags() & UD_ALWAYS_ANIMATION) != 0) {
        if (m_Info.bAnimate == 1)
            pNode->Update(m_fAniTime, true);
        m_NodeObj.ApplyOptionFlags(pNode, dwOptions, m_fAniTime);
        return IsVisible(pNode);
    }
    if (!IsVisible(pNode))
        return false;
    float fTime = 0.0f;
    if (m_Info.bAnimate == 1) {
        pNode->Update(m_fAniTime, true);
        fTime = m_fAniTime;
    } else if (bForce) {
        // A still object has no pose to advance, so its node is updated only on request, at time
        // 0.
        pNode->Update(0.0f, false);
    }
    m_NodeObj.ApplyOptionFlags(pNode, dwOptions, fTime);
    return true;
}

void CsGBObject::AttachLight(CsGBLight* pLight)
{
    if ((GetUserFlags() & UD_NO_LIGHT) != 0 || pLight == nullptr || GetNode() == nullptr)
        return;
    if (NiLight* pNiLight = pLight->GetNiLight()) {
        GetNode()->AddEffect(pNiLight);
        // The effect list changed on this node only; this carries the change down to its children.
        GetNode()->UpdateEffectsDownward(nullptr);
    }
}

void CsGBObject::DetachLight(CsGBLight* pLight)
{
    // The same tests as in AttachLight, so an object that refuses lights is skipped both ways.
    if ((GetUserFlags() & UD_NO_LIGHT) != 0 || pLight == nullptr || GetNode() == nullptr)
        return;
    if (NiLight* pNiLight = pLight->GetNiLight()) {
        GetNode()->DetachEffect(pNiLight);
        GetNode()->UpdateEffectsDownward(nullptr);
    }
}

void CsGBObject::AddHeight(float fDZ)
{
    if (fDZ == 0.0f || GetNode() == nullptr)
        return;
    // Changed in m_Info, so Save writes the new height too.
    m_Info.afTranslate[2] += fDZ;
    ApplyLocalTransform();
    GetNode()->Update(0.0f, true);
}

void CsGBObject::ApplyTextureFilter()
{
    nsCSGBFUNC::SetTextureFilter(GetNode(), g_nTextureFilter);
}
