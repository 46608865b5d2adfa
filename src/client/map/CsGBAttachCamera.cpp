/*
 * Plays camera animations from files under Data\Camera as an offset to the game camera's own
 * motion. Play loads a file on first use, keeps its record in a map by name and makes it current;
 * Update then advances the clock and places the file's camera, which GetCamera hands out until the
 * duration is over. The map owns the records and the current pointer only borrows one, so both are
 * emptied together in Clear.
 */
#include "client/map/CsGBAttachCamera.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"

#include "engine/main/object/NifStream.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kPathSize = 260;

NiCamera* CameraOf(const NiNode* pNode)
{
    if (pNode == nullptr || pNode->GetArrayCount() == 0)
        return nullptr;
    return NiTypeCastTo<NiCamera>(pNode->GetAt(0));
}

// The first child of the top object that is a node named exactly "Camera01" and holds a camera first.
NiNodePtr FindCameraNode(NiObject* pTop)
{
    auto* pRoot = NiTypeCastTo<NiNode>(pTop);
    if (pRoot == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < pRoot->GetArrayCount(); ++i) {
        auto* pNode = NiTypeCastTo<NiNode>(pRoot->GetAt(i));
        if (pNode == nullptr || pNode->GetName().CStr() == nullptr || std::strcmp(pNode->GetName().CStr(), "Camera01") != 0)
            continue;
        // The first node with the matching name decides: if its first child is no camera the
        // search ends, and later siblings are not tried.
        if (CameraOf(pNode) == nullptr)
            return nullptr;
        // Takes a reference before the detach, since the parent's may be the last one keeping the
        // node alive.
        NiNodePtr spNode = pNode;
        // Kept alone: the rest of the file goes with the stream.
        pRoot->DetachChild(pNode);
        return spNode;
    }
    return nullptr;
}

void ShowLoadFailure(const char* szPath)
{
    CsMessageW(MB_OK, TranslateKorToEng(L"\n카메라 로드 실패\n\n\nObject Path = %s\n"), ConvertFromCP949(szPath));
}

} // namespace

CsGBAttachCamera::~CsGBAttachCamera()
{
    Clear();
}

CsGBAttachCamera::sINFO* CsGBAttachCamera::Load(const char* szName, bool bCinematic)
{
    char szPath[kPathSize] = {};
    const int nLength = std::snprintf(szPath, sizeof szPath, "Data\\Camera\\%s", szName);
    // snprintf returns the length it needed, so 260 or more means the path was cut. The prefix
    // takes 12 characters and the terminator one, which leaves 247 for the name.
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof szPath) {
        ShowLoadFailure(szPath);
        return nullptr;
    }
    NifStream kStream;
    NiNodePtr spNode = kStream.LoadFile(szPath) ? FindCameraNode(kStream.GetTopObjectAt(0)) : nullptr;
    if (spNode == nullptr) {
        ShowLoadFailure(szPath);
        return nullptr;
    }

    auto* pInfo = new sINFO;
    pInfo->s_spNode = spNode;
    pInfo->s_fDuration = nsCSGBFUNC::GetMaxAnimTime(spNode);
    // Poses the animation at time 0 before the inverse below is taken. Otherwise the offsets in
    // Update would be measured from whatever pose the file was saved in.
    spNode->Update(0.0f, true);
    pInfo->s_bCinematic = bCinematic;
    CameraOf(spNode)->GetWorldTransform().Invert(pInfo->s_kStartInverse);
    return pInfo;
}

void CsGBAttachCamera::Play(const char* szName, bool bCinematic)
{
    if (szName == nullptr)
        return;
    sINFO* pInfo = nullptr;
    if (!m_kInfoMap.Lookup(szName, pInfo)) {
        pInfo = Load(szName, bCinematic);
        // A failed load is not stored, so the next Play tries the file again, and an animation
        // already running carries on.
        if (pInfo == nullptr)
            return;
        m_kInfoMap.Insert(szName, pInfo);
    }
    m_pCurrent = pInfo;
    m_pCurrent->s_fElapsed = 0.0f;
}

void CsGBAttachCamera::Update(float fDeltaTime, NiCamera* pGameCamera)
{
    if (m_pCurrent == nullptr)
        return;
    sINFO& kInfo = *m_pCurrent;
    kInfo.s_fElapsed += fDeltaTime;
    // Reaching the duration ends the play: with 2.0 seconds, an elapsed 1.5 plus a step of 0.5
    // stops here. The record stays in the map for the next Play, while GetCamera answers null from
    // now on.
    if (kInfo.s_fDuration <= kInfo.s_fElapsed) {
        kInfo.s_fElapsed = 0.0f;
        m_pCurrent = nullptr;
        return;
    }
    kInfo.s_spNode->Update(kInfo.s_fElapsed, true);
    if (pGameCamera == nullptr)
        return;

    NiCamera* pCamera = CameraOf(kInfo.s_spNode);
    // The game camera sits at (0, -distance, 0) in its target node.
    const float fScale = std::sqrt(std::max(0.0f, -pGameCamera->GetTranslate().y)) * 0.1f;
    NiTransform kRelative;
    TransformCompose(pCamera->GetWorldTransform(), kRelative, kInfo.s_kStartInverse);

    NiTransform kWorld;
    // The offset grows with the square root of the camera distance: the factor is 1 at distance
    // 100 and 2 at 400. Only the translation of the relative motion is used; the rotation on the
    // next line is the game camera's.
    kWorld.m_Translate = pGameCamera->GetWorldTranslate() + kRelative.m_Translate * fScale;
    kWorld.m_Rotate = pGameCamera->GetWorldRotate();
    kWorld.m_fScale = pCamera->GetWorldScale();
    // The world transform is placed through the local one, which the animation keeps: it is put back.
    const NiTransform kAnimatedLocal = pCamera->GetLocalTransform();
    NiTransform kParentInverse;
    kInfo.s_spNode->GetWorldTransform().Invert(kParentInverse);
    // World equals parent times local, so multiplying by the parent's inverse gives the local
    // transform that lands on kWorld. The update that follows leaves controllers off, or the
    // animation would replace it.
    pCamera->SetLocalTransform(kParentInverse * kWorld);
    pCamera->Update(kInfo.s_fElapsed, false);
    pCamera->SetLocalTransform(kAnimatedLocal);

    // Projection and viewport follow the game camera each frame, so the file's own lens settings
    // do not show.
    pCamera->SetViewFrustum(pGameCamera->GetViewFrustum());
    pCamera->SetViewPort(pGameCamera->GetViewPort());
}

void CsGBAttachCamera::Clear()
{
    NiTMapIterator pos = m_kInfoMap.GetFirstPos();
    while (pos != nullptr) {
        const char* szKey = nullptr;
        sINFO* pInfo = nullptr;
        m_kInfoMap.GetNext(pos, szKey, pInfo);
        delete pInfo;
    }
    m_kInfoMap.RemoveAll();
    // The record it pointed to has just been deleted.
    m_pCurrent = nullptr;
}

NiCamera* CsGBAttachCamera::GetCamera() const
{
    return m_pCurrent != nullptr ? CameraOf(m_pCurrent->s_spNode) : nullptr;
}
