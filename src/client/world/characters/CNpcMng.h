#pragma once
// The NPC manager (g_pNpcObjMng): the NPCs of the current map in a slot table of 4096 (slot = NPC id
// modulo 90000), the event NPC and the dialogue display model, and the interaction target that the
// close-up view draws. Created once at start-up; the game loop updates, draws and picks through it every
// frame; the NPC windows set the target and ask for NPCs.
//
// Files: CNpcMng.cpp (life, creation, removal, map change, look-ups), CNpcMng_award.cpp (the infinite
// war's per-server NPC overrides), CNpcMng_interaction.cpp (target, display model, event NPC, the
// per-frame walks), CNpcMng_closeup.cpp (the close-up view). Main thread only.

#include "client/network/port/WindowTypes.h"
#include "client/world/characters/CObjSlotTable.h"

#include "client/table/CsNpcMng.h"

#include <cstdint>
#include <map>
#include <string>

class CNpc;
class CsC_AvObject;
class NiCamera;

class CNpcMng : public CObjSlotTable
{
public:
    static constexpr int32_t kCapacity = 4096;
    static constexpr int32_t kNoWindow = 177;
    static constexpr int32_t kLoadProgressStart = 85;
    static constexpr int32_t kLoadProgressCleared = 82;
    static constexpr int32_t kLoadProgressRemoved = 84;
    static constexpr uint32_t kPropFlags = 0x1001;
    static constexpr uint32_t kMovingPropFlag = 0x10000;
    static constexpr uint32_t kLoadOption = 0x1111;
    static constexpr uint32_t kDisplayLoadOption = 0x101;
    static constexpr uint32_t kEventNpcBase = 94000;    // + the tamer type id modulo 80000
    static constexpr uint32_t kTamerTypeBase = 80000;
    static constexpr uint32_t kEventPropFlags = 1;
    static constexpr int32_t kOwnTamerWindow = 114;     // the player's own tamer became the target
    static constexpr int32_t kCloseUpSlotCamera = 9;

    // Storage for 4096 NPCs; no map, target, event NPC or display model; no NPC window.
    void Init();
    // Every NPC, the event NPC and the display model to the delete thread; the storage freed.
    void Destroy();

    // The NPC in slot (id modulo 90000); null beyond the table or for an empty slot. Slot indexes pass
    // through unchanged.
    CNpc* GetNpc(uint32_t nNpcID) const;
    // Whether the slot of the NPC id (modulo 90000) lies in the table and holds an NPC.
    bool IsUsedIndex(uint32_t nNpcID) const;
    // Creates the NPC of the table id in slot nIDX. Nothing without the NPC table or record; a slot in
    // use is left to its NPC (logged), nothing is taken.
    void CreateNpc(uint32_t nIDX, uint32_t nNpcID);
    // Removes the NPC whose table id is exactly nNpcID; nothing when none is.
    void DeleteNpc(uint32_t nNpcID);
    // The map's NPCs replace the current ones, with the load progress reported through game event 24.
    // For the map already loaded only the quest mark records are cleared, and the answer is false.
    bool LoadMapNpcs(uint32_t nMapID);

    // --- interaction ---
    // The object becomes the target (alpha 0, fading in), unless it is already or is an NPC that may not.
    void SetTarget(CsC_AvObject* pObject);
    CsC_AvObject* GetTarget() const { return m_pTarget; }
    // A dialogue display model of the model id, loading; the caller makes it the target. The target is
    // cleared (alpha 0, fading in); the model shown already is kept, another one replaced.
    CNpc* GetDisplayModel(uint32_t nModelID);
    // The event NPC of the player's tamer type (NPC 94000 + type id modulo 80000), made and queued for
    // loading on first use and kept until the interaction resets. Null without its NPC record.
    CNpc* GetEventNpc();
    // Target cleared; event NPC and display model to the delete thread; no NPC window.
    void ResetInteraction();
    void ReleaseTarget() { ResetInteraction(); }

    // --- the close-up view (CNpcMng_closeup.cpp) ---
    // The sub-camera's distance and look height for a target of a height (first row whose bound the
    // height is below).
    struct sCLOSE_UP_CAMERA
    {
        float fBelow;
        float fDistance;
        float fLookHeight;
    };
    static sCLOSE_UP_CAMERA CloseUpCamera(float fHeight);
    // The close-up ends: it fades out and the NPC window type is none.
    void CloseCloseUp();
    // Moves the close-up alpha by the frame time (a full fade takes 0.22 s). False when there is no
    // target, or when a fade-out has just taken the alpha below 0: the target is then cleared and the
    // NPC window type is none.
    bool AdvanceCloseUpFade(float fDeltaTime);
    // Draws the interaction target a second time, large, through slot camera 9 over the scene (called
    // by the window manager while it draws). Nothing without a target or during a full-screen scene.
    void RenderCloseUp(float fDeltaTime);
    // The card event window's mode and whether its NPC animation started.
    void SetCardEventMode(bool bOn) { m_bCardEvent = bOn; }
    bool IsCardEventMode() const { return m_bCardEvent; }
    void SetCardEventAniStarted(bool bStarted) { m_bCardEventAni = bStarted; }
    bool IsCardEventAniStarted() const { return m_bCardEventAni; }

    // --- the frame ---
    void Update(float fDeltaTime);
    void Render() { RenderAll(); }
    void RenderLabels();
    void RenderSecondPass() { RenderLabels(); }
    void RefreshVisibility();
    // Starts (on) or removes the highlight of every NPC of the table id.
    void SetHighlight(const uint32_t* pNpcID, bool bOn);
    CsC_AvObject* Pick(const NiPoint3& kOrigin, const NiPoint3& kDir, cType& kType, float& fBest);

    // --- state ---
    int32_t GetMapID() const { return m_nMapID; }
    int32_t GetWindowType() const { return m_nWindowType; }
    void SetWindowType(int32_t nType) { m_nWindowType = nType; }
    float GetCloseUpAlpha() const { return m_fAlpha; }
    bool IsFadingIn() const { return m_bFadeIn; }

private:
    // Puts back the table texts an earlier override replaced, then applies the override of the server
    // now selected, if any: its label text (empty without one) is returned.
    std::wstring ApplyAwardOverride(CsNpcMng::sNPC& kRecord);
    // The close-up's slot camera placed for the target; its engine camera, or null.
    NiCamera* PlaceCloseUpCamera(float fHeight);
    void PlayCloseUpAniOnce(bool& bStarted, int32_t nAniID);

    // What an award override replaced in a shared NPC record, kept from the first override on.
    struct sNPC_ORIGINAL
    {
        int32_t nModelID;
        std::wstring kName;
        std::wstring kTitle;
        std::wstring kTalk;
    };
    std::map<uint32_t, sNPC_ORIGINAL> m_mapOriginal;

    int32_t m_nMapID = -1;
    CNpc* m_pEventNpc = nullptr;
    CsC_AvObject* m_pTarget = nullptr;
    CNpc* m_pDisplayModel = nullptr;
    float m_fAlpha = 0.0f;
    bool m_bFadeIn = false;
    int32_t m_nWindowType = kNoWindow;
    bool m_bCardEvent = false;
    bool m_bCardEventAni = false;
    bool m_bGotchaAni = false;
};

extern CNpcMng* g_pNpcObjMng;

// The NPC of an id in the global manager (slot id modulo 90000), for callers without the manager.
CNpc* FindNpcById(uint32_t nNpcID);
