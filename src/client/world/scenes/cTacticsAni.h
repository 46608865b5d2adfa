#pragma once
// The hatch reveal (g_pTacticsAni): when the player obtains a new creature, the camera turns to the object
// where it happened, the screen flashes white, black bars slide in from both sides, and the creature's
// evolution forms walk onto a picture background one after another while its name and description fade
// in. States: 0 idle, 1 camera and flash, 2 bars, 3 forms and texts, 4 finished. While it plays the
// shell's scene mode is 2 and the window manager's interface is hidden; the in-game controller updates
// and draws it.
//
// The forms come from the evolution table: entries 1 to 16 of the creature's tree (by slot number), at
// most four shown, entries of type 52 and entries without a model or without their show flag skipped.
// Each evolution slot carries its presentation in the tree sheets' columns 55 to 67 (sFORM_ENTRY).
//
// Files: cTacticsAni.cpp (life, start, forms, end), cTacticsAni_frame.cpp (update, drawing, device reset).
// Main thread only; the forms' models are built by the character loader.

#include "client/table/CsEvolutionMng.h"
#include "client/ui/cScriptUI.h"
#include "client/ui/cStringList.h"

#include "engine/main/math/NiPoint3.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSound;
class CsC_AvObject;
class cButton;
class cSprite;
class cTacticsObject;

class cTacticsAni : public cScriptUI
{
public:
    static constexpr int kMaxItems = 4;
    static constexpr int32_t kLastEntry = 16;
    static constexpr int32_t kSkippedType = 52;
    static constexpr int32_t kSceneMode = 2;
    static constexpr int32_t kSlotCamera = 10;
    static constexpr int32_t kTargetAni = 902910;
    static constexpr int32_t kEndAni = 902907;
    static constexpr const char* kMovieSound = "System\\Tactics_movie.mp3";

    enum eSTATE : int32_t { STATE_IDLE = 0, STATE_CAMERA = 1, STATE_BARS = 2, STATE_SHOW = 3, STATE_FINISHED = 4 };

    // An evolution slot's presentation as the reveal reads it (columns 55 to 65, 66 and 67).
    struct sFORM_ENTRY
    {
        int32_t nType = 0;
        bool bShow = false;
        int32_t anTint[3] = {}; // 0 to 255; only the first entry's is used
        float fStartOffset = 0.0f; // along the world's y from the player's tamer
        float fStartHeading = 0.0f; // degrees
        float fEndOffset = 0.0f;
        float fTurnSpeed = 0.0f; // degrees per second
        float fMoveSpeed = 0.0f;
        int32_t nAniID = 0;
        float fAniSpeed = 0.0f; // the animation's start time
        float fDisplayTime = 0.0f; // the animation's end time
    };
    static sFORM_ENTRY ReadFormEntry(const CsEvolutionMng::sEVO_SLOT& kSlot);

    // One creature form on show.
    struct sITEM
    {
        float fProgress = 0.0f; // 0 to 1, also its fade-in alpha
        NiPoint3 kStart{0.0f, 0.0f, 0.0f};
        NiPoint3 kEnd{0.0f, 0.0f, 0.0f};
        float fStartHeading = 0.0f; // radians
        float fTurnSpeed = 0.0f;    // radians per second
        float fMoveSpeed = 0.0f;
        cTacticsObject* pObject = nullptr; // handed to the loader's delete thread by Clear
    };

    cTacticsAni();
    ~cTacticsAni() override;

    // --- life (cTacticsAni.cpp) ---
    // Makes g_pTacticsAni and initialises it; Destroy clears and deletes it.
    static void Create();
    static void Destroy();
    // Idle, nothing built, skip-camera flag 0, the window at the origin; slot camera 10 raised by 200,
    // without its distance limit, unturned, 30 from its target.
    void Init();

    // --- the presentation ---
    // Starts with a tactics id (or a creature id) and the object the camera looks at.
    void Start(int32_t nID, CsC_AvObject* pTarget);
    // The mercenary egg window's start: with a target, Start and then straight to the bars.
    void StartAtBars(int32_t nID, CsC_AvObject* pTarget);
    // The creature key and the forms of the id; without a form the presentation ends at once.
    void LoadForms(int32_t nID);
    // Once a frame in scene mode 2.
    void Update(float fDeltaTime);
    void End();
    // Deletes the window's controls, the sprites, the Skip button, the texts and the forms.
    void Clear();

    // --- drawing (cTacticsAni_frame.cpp) ---
    void Render();
    // Re-places the flash, background and bars and the Skip button after a device reset.
    void ResetDevice();

    // --- state ---
    int32_t GetState() const { return m_nState; }
    bool IsPlaying() const { return m_nState != STATE_IDLE; }
    float GetStageTime() const { return m_fStageTime; }
    float GetFlashAlpha() const { return m_fFlashAlpha; }
    int32_t GetBarOffset() const { return m_nBarOffset; }
    int32_t GetCreatureKey() const { return m_nCreatureKey; }
    int32_t GetItemCount() const { return m_nItemCount; }
    const sITEM* GetItem(int i) const { return i >= 0 && i < m_nItemCount ? m_apItem[i].get() : nullptr; }
    cStringList& GetLines() { return m_kLines; }
    cSprite* GetBackground() const { return m_pBackground.get(); }
    cSprite* GetFlash() const { return m_pFlash.get(); }
    cSprite* GetTopBar() const { return m_pTopBar.get(); }
    cSprite* GetBottomBar() const { return m_pBottomBar.get(); }
    cButton* GetSkipButton() const { return m_pSkip.get(); }
    CSound* GetMovieSound() const { return m_pMovieSound; }

    // 1: a start goes straight to the bars (the server's hatch handlers set it, the egg window clears it).
    uint8_t m_bSkipCamera = 0;

private:
    void BuildSprites();
    void AddForm(const sFORM_ENTRY& kEntry, uint32_t nModelID, const NiPoint3& kTamerPos);
    // --- cTacticsAni_frame.cpp ---
    void UpdateCamera(float fDeltaTime);
    void UpdateBars(float fDeltaTime);
    void UpdateShow(float fDeltaTime);
    void UpdateItem(sITEM& kItem, float fDeltaTime);
    void ShowTexts();
    void RenderForms();

    std::unique_ptr<cSprite> m_pBackground;
    std::unique_ptr<cSprite> m_pTopBar;
    std::unique_ptr<cSprite> m_pBottomBar;
    CsC_AvObject* m_pTarget = nullptr;
    int32_t m_nState = STATE_IDLE;
    std::unique_ptr<cSprite> m_pFlash;
    float m_fFlashAlpha = 0.0f;
    uint32_t m_nCounter = 0;
    int32_t m_nBarOffset = 0;
    float m_fStageTime = 0.0f;
    int32_t m_nID = 0;
    int32_t m_nCreatureKey = 0;
    int32_t m_nItemCount = 0;
    std::unique_ptr<sITEM> m_apItem[kMaxItems];
    cStringList m_kLines;
    std::unique_ptr<cButton> m_pSkip;
    CSound* m_pMovieSound = nullptr;
};

extern cTacticsAni* g_pTacticsAni;
