#pragma once
// The holder of the running scripted scene (g_pEventSceneMng, made by the loader's set-up and destroyed
// first by its shutdown). While a scene runs (scene state 1) the world draws and updates only the
// scene's actors. The manager owns the scene it holds.
//
// It also keeps the ids of the events waiting to be played; a dropped quest takes its event off the
// list. Main thread only.

#include "client/object/CEventScene.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CsC_AvObject;

class CEventSceneMng
{
public:
    CEventSceneMng() = default;
    ~CEventSceneMng() { Clear(); }
    CEventSceneMng(const CEventSceneMng&) = delete;
    CEventSceneMng& operator=(const CEventSceneMng&) = delete;

    // Takes a scene (an earlier one is deleted).
    void SetScene(CEventScene* pScene);
    CEventScene* GetScene() const { return m_pScene; }
    // State 0 and the scene deleted (a map is being loaded).
    void DeleteScene();
    // Forgets the scene without deleting it; state 0 (the loader's set-up).
    void ClearScene();
    // Deletes the scene and empties the waiting list (the loader's shutdown).
    void Clear();
    // The actor of the running scene with that id; null without a scene.
    CsC_AvObject* FindSceneObject(int32_t nActorID) const;

    void AddPendingEvent(uint32_t nEventID) { m_kPending.push_back(nEventID); }
    // Takes every entry of the event id off the waiting list; false when it held none.
    bool RemovePendingEvent(uint32_t nEventID);
    bool IsPendingEvent(uint32_t nEventID) const;
    size_t GetPendingCount() const { return m_kPending.size(); }

    int32_t m_nSceneState = 0; // 1 while a scene runs

private:
    std::vector<uint32_t> m_kPending;
    CEventScene* m_pScene = nullptr;
};

extern CEventSceneMng* g_pEventSceneMng;
