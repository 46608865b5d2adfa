#pragma once
// The field bosses of the current map: a row of portraits at the top right with a countdown each (or
// "출현" once the boss is out), a six-second red warning when a boss comes out, and, when a boss gate
// opens where the player stands, a six-second emergency overlay with a close-up of the boss model, boss
// music and gate effects. Not a window: the window manager's part PART_BOSS_SCENE makes the one scene,
// g_pBossScene, updates it every frame and draws it in two layers (back: the portrait row, front: the
// warning and the close-up); the game-server handlers call its operations through the application.
//
// Warning states: 0 rest, 1 warning (a boss came out, or a timed warning), 2 emergency (a boss gate). The
// six-second timer runs while a state is set or the gate flag is set; when it passes, the gate flag
// clears, the model fades out and the music fades back to the volume saved when it was ducked. Music
// calls need the sound manager; without one they do nothing.
//
// Files: cBossScene.cpp (entries, warnings, the gate), cBossScene_render.cpp (update and drawing).

#include "client/ui/ICameraView.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/UITypes.h"
#include "client/ui/cSprite.h"
#include "client/ui/cSpriteAni.h"
#include "client/ui/cText.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class CsC_AvObject;
class cCharImage;
struct sINTERFACE_PART_HANDLERS;

class cBossScene
{
public:
    // RegisterWindow's role: the window manager's part (handlers in BannerWindows.cpp).
    static constexpr int kInterfacePart = UI::PART_BOSS_SCENE;
    static sINTERFACE_PART_HANDLERS PartHandlers();
    enum eWARNING : int32_t { WARNING_NONE = 0, WARNING_ALARM = 1, WARNING_EMERGENCY = 2 };
    static constexpr float kWarningTime = 6.0f;
    static constexpr float kPulseSpeed = 1.2f;
    static constexpr float kDuckedVolume = 0.1f;
    static constexpr const char* kWarningSound = "System\\Warning.wav";
    static constexpr const char* kBossMusic = "Duza_Duduvuv_ezerera_rozivi.ra3";
    static constexpr const char* kGateEffect = "system\\Boss_Pelko_gate.nif";
    static constexpr const char* kFinalityEffect = "system\\LevelEffect\\BossFinalityEffect.nif";
    static constexpr int32_t kGateAnimation = 901104;
    static constexpr int kAniWidth = 580;
    static constexpr int kAniHeight = 230;
    static constexpr int kAniY = 240;
    // The portrait row.
    static constexpr int kRowRight = 230; // the first portrait's x is the screen width less this
    static constexpr int kRowStep = 37;
    static constexpr int kRowY = 180;
    static constexpr int kPortraitSize = 35;
    // The close-up: slot camera 12 of the game camera.
    static constexpr int32_t kCloseUpCamera = 12;

    // A boss of the row.
    struct sENTRY
    {
        cCharImage* pPortrait = nullptr; // a counted reference of the world marks
        std::unique_ptr<cText> pCount;
        uint32_t nValue = 0;
        int nCount = -1;
        bool bBoss = false; // grade 3, 4 or 6
    };

    cBossScene();
    ~cBossScene(); // releases the entries and the model

    // The graphics (sprites, animations) for the current screen.
    void Create();

    // --- entries ---
    // Stores the count when it differs and sets the count text (the number, or "출현" for 0); the
    // entry, or null when there is none.
    sENTRY* SetBossCount(uint32_t nMonsterID, int nCount);
    // A new entry of the monster's portrait, value and boss flag, then its count; an existing one only
    // takes the count.
    sENTRY* AddBossEntry(uint32_t nMonsterID, uint32_t nValue, int nCount);
    // Releases every entry's portrait and text, and the boss model.
    void ClearBossEntries();
    // Releases and erases the entry, then plays the music of the player's region again.
    void RemoveBossEntry(uint32_t nMonsterID);
    // True while an entry has count 0 (a boss is out).
    bool HasAppearedBoss() const;

    // --- warnings ---
    // The entry's count (made when missing); a boss (grade 3, 4 or 6) starts the warning when the
    // boss-warning option is on.
    void BossAppear(uint32_t nMonsterID, uint32_t nValue, int nCount);
    // A warning that lasts the given milliseconds.
    void StartWarning(float fMilliseconds);
    // A boss gate opens here: the entry shows the boss is out; for a boss, the music ducks, the boss
    // music plays, the emergency starts (with the option on) and the close-up model loads.
    void BossGate(uint32_t nMonsterID, int nCount);
    // Queues the model's deletion on the loader and forgets it.
    void ReleaseBossModel();

    // --- frames ---
    void Update(float fElapsed);
    void UpdateBossEntries();
    void Render();            // the front layer: the warning or emergency and the close-up
    void RenderBossEntries(); // the back layer: the portrait row
    void ResetDevice();

    // The row's drawn entries (count above 0) in monster-id order with the x each is drawn at.
    std::vector<std::pair<uint32_t, int>> GetRowPlaces() const;
    // The close-up camera's height offset and distance for a model's bounding radius.
    static void GetCloseUpPlace(float fRadius, float& fHeight, float& fDistance);
    // What the close-up reads of the model.
    struct sCLOSE_UP_MODEL
    {
        NiPoint3 kPos{0.0f, 0.0f, 0.0f};
        float fFacing = 0.0f;       // its heading
        float fRadius = 0.0f;       // its scene root's bounding radius
        float fScaledHeight = 0.0f; // the model height times the model's scale
    };
    static sCLOSE_UP_MODEL DescribeCloseUpModel(CsC_AvObject& kModel);
    // The slot camera's place for the model, filling the screen: rotation (facing - 0.7, -0.05), the
    // radius table's distance d, and the target raised by the table's height plus 10 and moved back by
    // the shift along kAxis, the camera's viewing direction once turned.
    static UI::sSUB_CAMERA_PLACEMENT GetCloseUpPlacement(const sCLOSE_UP_MODEL& kModel, const NiPoint3& kAxis);

    const std::map<uint32_t, sENTRY>& GetEntries() const { return m_kEntries; }
    int GetWarningState() const { return m_nWarningState; }
    float GetWarningTime() const { return m_fWarningTime; }
    float GetPulse() const { return m_fPulse; }
    float GetModelFade() const { return m_fModelFade; }
    bool IsGateOpen() const { return m_bGate; }
    float GetSavedVolume() const { return m_fSavedVolume; }
    CsC_AvObject* GetBossModel() const { return m_pBossModel; }
    const cSprite& GetRedLight() const { return m_kRedLight; }
    // Sets the pulse (the red light's alpha) directly, for a frame drawn at a known pulse.
    void SetPulse(float fPulse);

private:
    void SetCountText(sENTRY& kEntry);
    void ReleaseEntry(sENTRY& kEntry);
    // Saves the music volume setting, ducks the music to at most 0.1 and plays the warning sound.
    void DuckMusic();
    void MakeBossModel(uint32_t nMonsterID);
    void RenderCloseUp();
    // The model and its effects through the close-up camera over a cleared depth buffer; the renderer's
    // camera is put back after.
    void DrawCloseUp();

    std::map<uint32_t, sENTRY> m_kEntries;
    cSprite m_kRedLight;
    cSpriteAni m_kWarning;
    cSpriteAni m_kEmergency;
    cSprite m_kDark;
    CsC_AvObject* m_pBossModel = nullptr;
    float m_fModelFade = 0.0f;
    int32_t m_nWarningState = WARNING_NONE;
    float m_fWarningTime = 0.0f;
    float m_fPulse = 0.0f;
    float m_fPulseDir = 1.0f;
    float m_fSavedVolume = 0.0f;
    bool m_bGate = false;
};

extern cBossScene* g_pBossScene;
