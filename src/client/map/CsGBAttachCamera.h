#pragma once
// Plays short camera animations stored as scene files under "Data\Camera\" (a critical-hit shake, an
// evolution close-up). While one plays the world is drawn through the file's animated camera: unchanged
// (cinematic, the game camera pauses) or as the game camera moved by the animation's displacement since
// its first frame, scaled with the square root of the zoom distance. Every file read stays cached by
// name until Clear. Main thread.

#include "engine/main/scene/NiCamera.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/math/NiTransform.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTStringMap.h"

class CsGBAttachCamera : public NiMemObject
{
public:
    // One loaded camera file.
    struct sINFO : public NiMemObject
    {
        NiNodePtr s_spNode;            // the file's "Camera01"; its first child is the animated camera
        NiTransform s_kStartInverse;   // inverse of that camera's world transform on the first frame
        float s_fElapsed = 0.0f;       // play time of the current run, seconds
        float s_fDuration = 0.0f;      // the largest controller end time under the node
        bool s_bCinematic = false;     // of the first play of the name
    };

    CsGBAttachCamera() = default;
    ~CsGBAttachCamera();
    CsGBAttachCamera(const CsGBAttachCamera&) = delete;
    CsGBAttachCamera& operator=(const CsGBAttachCamera&) = delete;

    // Starts the named file from its beginning, reading it on its first play. A file that does not load
    // (or holds no "Camera01" node with a camera, or whose path does not fit) shows a box and plays
    // nothing; what played goes on.
    void Play(const char* szName, bool bCinematic);
    // Advances the current run; null for a cinematic one (the file's camera is left as animated).
    void Update(float fDeltaTime, NiCamera* pGameCamera);
    // Releases every cached file; nothing plays.
    void Clear();

    bool IsPlaying() const { return m_pCurrent != nullptr; }
    bool IsCinematic() const { return m_pCurrent != nullptr && m_pCurrent->s_bCinematic; }
    // The animated camera of the current run, or null.
    NiCamera* GetCamera() const;
    unsigned int GetCachedCount() const { return m_kInfoMap.GetCount(); }

private:
    static sINFO* Load(const char* szName, bool bCinematic);

    NiTStringPointerMap<sINFO*> m_kInfoMap{37, true};
    sINFO* m_pCurrent = nullptr;
};
