/*
 * Holds the one running scene and the list of waiting event ids, and looks up actors by id. The
 * ways of letting go of a scene differ: ClearScene does not delete it, and SetScene and Clear
 * leave m_nSceneState as it was.
 */
#include "client/object/CEventSceneMng.h"

#include <algorithm>

CEventSceneMng* g_pEventSceneMng = nullptr;

CsC_AvObject* CEventScene::FindActor(int32_t nActorID) const
{
    for (const sACTOR& kActor : m_kActors)
        if (kActor.nActorID == nActorID)
            return kActor.pObject;
    return nullptr;
}

void CEventSceneMng::SetScene(CEventScene* pScene)
{
    // Setting the held scene again must not delete it, or the manager would keep a dangling
    // pointer.
    if (m_pScene != pScene)
        delete m_pScene;
    m_pScene = pScene;
}

void CEventSceneMng::DeleteScene()
{
    m_nSceneState = 0;
    delete m_pScene;
    m_pScene = nullptr;
}

void CEventSceneMng::ClearScene()
{
    m_pScene = nullptr;
    m_nSceneState = 0;
}

void CEventSceneMng::Clear()
{
    delete m_pScene;
    m_pScene = nullptr;
    m_kPending.clear();
}

CsC_AvObject* CEventSceneMng::FindSceneObject(int32_t nActorID) const
{
    return m_pScene != nullptr ? m_pScene->FindActor(nActorID) : nullptr;
}

bool CEventSceneMng::RemovePendingEvent(uint32_t nEventID)
{
    // Entries can repeat, since adding does not check for duplicates.
    const auto it = std::remove(m_kPending.begin(), m_kPending.end(), nEventID);
    const bool bFound = it != m_kPending.end();
    m_kPending.erase(it, m_kPending.end());
    return bFound;
}

bool CEventSceneMng::IsPendingEvent(uint32_t nEventID) const
{
    return std::find(m_kPending.begin(), m_kPending.end(), nEventID) != m_kPending.end();
}
