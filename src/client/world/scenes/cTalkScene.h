#pragma once
// The story talk scenes (g_pTalkScene): a short dialogue played over the world with black bars at the top
// and bottom, up to five speakers shown as portraits rendered from their models, a text box with the
// speaker's name and line, Next and (when the scene offers it) Skip. A scene is entirely data of the
// scene table (CsSceneDataMng): its head gives the title, the skip flag, the music and the map region
// that starts it; each line gives the speaker, the five portrait actors, the speaker's animation, the
// text, an effect and a sound. Actor 10001 is the player's tamer, 10002 the player's partner; other ids
// are the table's actors.
//
// A scene the character has seen does not play again while a game server is connected: the seen record
// is the settings' (cResist::MarkGameEventDone, saved to the character's GameEvent.arf). While a scene
// plays the shell's scene mode is 1 and the window manager's interface is hidden; the in-game controller
// updates it, the window manager draws it.
//
// Files: cTalkScene.cpp (life, region index, start, actors, end), cTalkScene_step.cpp (frame, steps,
// dialogue), cTalkScene_render.cpp (overlays, drawing, device reset). Main thread only; the actors'
// models are built by the character loader.

#include "client/table/CsSceneDataMng.h"
#include "client/ui/cStringList.h"
#include "client/ui/cText.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <map>
#include <memory>

class CsC_AvObject;
class cButton;
class cRenderTex;
class cSprite;

class cTalkScene : public NiMemObject
{
public:
    static constexpr int32_t kTamerActor = 10001;
    static constexpr int32_t kPartnerActor = 10002;
    static constexpr int kPortraitCount = CsSceneDataMng::sSCENE_LINE::kPortraitCount;
    static constexpr int kPortraitSize[2] = {1024, 768};
    static constexpr int kRegionKeyPerMap = 100;
    static constexpr int32_t kSceneMode = 1;
    static constexpr int32_t kStartChatCode = 3345;

    // Dialogue fade states.
    enum eFADE : int32_t { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2 };

    // What a step shows in one portrait slot: the actor and where the portrait camera stands.
    struct sPORTRAIT
    {
        int32_t nActorID = 0;   // 0: the slot is empty
        float fDistance = 0.0f; // from the actor
        float fHeight = 0.0f;   // the camera target's height, in the actor's heights
    };

    cTalkScene();
    ~cTalkScene();
    cTalkScene(const cTalkScene&) = delete;
    cTalkScene& operator=(const cTalkScene&) = delete;

    // --- life (cTalkScene.cpp, overlays in cTalkScene_render.cpp) ---
    // The bars, the dim sprite, the text box, Skip and Next, the title text and the five portrait targets
    // (a target the renderer cannot make leaves its slot empty).
    void Init();
    // Deletes the actors, targets, sprites, buttons, text and lines, then empties the maps.
    void Release();

    // --- scenes ---
    // On every map entry: the region index holds the scenes of the map, by map id x 100 + region index.
    void SetMap(uint32_t nMapID);
    // The scene of a region of the current map, taken off the index (each region scene plays at most
    // once per map entry); 0 when there is none.
    int32_t TakeRegionScene(uint32_t nMapID, int32_t nRegion);
    // Starts a scene (see the file comment). A scene that is playing is not replaced: the call is logged
    // and ignored.
    void Start(int32_t nSceneID);
    // Once a frame in scene mode 1.
    void Update(float fDeltaTime);
    // The next line; past the last one the scene ends. Also the release of Enter during a scene.
    void NextStep();
    // Ends the scene; also the release of Esc during a scene. Nothing when none plays.
    void End();

    // --- drawing (cTalkScene_render.cpp) ---
    // From the window manager's render step: nothing when no scene plays. The dialogue fades by the
    // frame's time (g_fDeltaTime).
    void Render();
    // Re-places Skip, Next, the title and the portrait targets after a device reset.
    void ResetDevice();

    // --- state ---
    bool IsPlaying() const { return m_pScene != nullptr; }
    int32_t GetSceneID() const { return m_nSceneID; }
    bool IsReady() const { return m_bReady != 0; }
    int32_t GetStep() const { return m_nStep; }
    const CsSceneDataMng::sSCENE* GetScene() const { return m_pScene; }
    const std::map<int32_t, CsC_AvObject*>& GetActors() const { return m_kActors; }
    const std::map<int32_t, int32_t>& GetRegionIndex() const { return m_kRegionIndex; }
    const sPORTRAIT& GetPortrait(int nSlot) const { return m_akPortrait[nSlot]; }
    cRenderTex* GetPortraitTarget(int nSlot) const { return m_apTarget[nSlot].get(); }
    float GetTitleAlpha() const { return m_fTitleAlpha; }
    bool IsTitleFadingIn() const { return m_bTitleFadeIn != 0; }
    int32_t GetDialogueFade() const { return m_nDialogueFade; }
    float GetDialogueAlpha() const { return m_fDialogueAlpha; }
    cStringList& GetLines() { return m_kLines; }
    cText& GetTitle() { return m_kTitle; }
    cButton* GetSkipButton() const { return m_pSkip.get(); }
    cButton* GetNextButton() const { return m_pNext.get(); }
    cSprite* GetDimSprite() const { return m_pDim.get(); }
    cSprite* GetTopBar() const { return m_pTopBar.get(); }
    cSprite* GetBottomBar() const { return m_pBottomBar.get(); }
    cSprite* GetTextBox() const { return m_pTextBox.get(); }

    // The portrait camera's distance for the partner without a table entry: m x sqrt(m x 0.3 x 0.05)
    // with m its model height.
    static float PartnerPortraitDistance(float fModelHeight);

private:
    // --- cTalkScene.cpp ---
    // Creates the actor of an id (when the special ids or the actor table know it) into the actor map.
    void CreateActor(int32_t nActorID);
    void ReleaseActors();
    CsC_AvObject* FindActor(int32_t nActorID) const;

    // --- cTalkScene_step.cpp ---
    const CsSceneDataMng::sSCENE_LINE* CurrentLine() const;
    // Portraits, the speaker's animation and effect, the dialogue and the step's sound.
    void ShowStep();
    void ShowText(const CsSceneDataMng::sSCENE_LINE& kLine);
    // All actors loaded: true. Otherwise Skip and Next stay disabled.
    bool AreActorsLoaded() const;
    void UpdateTitle(float fDeltaTime);

    // --- cTalkScene_render.cpp ---
    void RenderPortraits();
    void RenderDialogue();

    std::map<int32_t, CsC_AvObject*> m_kActors;
    const CsSceneDataMng::sSCENE* m_pScene = nullptr; // the scene playing, null when none
    int32_t m_nStep = 0;
    int32_t m_nSceneID = 0;
    cText m_kTitle;
    uint8_t m_bSavedAmbient = 0;
    uint8_t m_bReady = 0;
    uint8_t m_bTitleFadeIn = 0;
    float m_fTitleAlpha = 0.0f;
    std::unique_ptr<cRenderTex> m_apTarget[kPortraitCount];
    sPORTRAIT m_akPortrait[kPortraitCount];
    std::unique_ptr<cSprite> m_pDim;
    std::unique_ptr<cSprite> m_pTopBar;
    std::unique_ptr<cSprite> m_pBottomBar;
    std::unique_ptr<cSprite> m_pTextBox;
    std::unique_ptr<cButton> m_pSkip;
    std::unique_ptr<cButton> m_pNext;
    cStringList m_kLines;
    int32_t m_nDialogueFade = FADE_NONE;
    float m_fDialogueAlpha = 0.0f;
    std::map<int32_t, int32_t> m_kRegionIndex;
};

extern cTalkScene* g_pTalkScene;
