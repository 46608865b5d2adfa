#pragma once
// The weather around the player (g_pWeather, made at world-engine start-up): snow or rain whose level
// (0-7) steps by one every 7 seconds of the client clock toward the level asked for and fades out
// below 0 when 0 is asked for; rain dims the map's lights and scatters splashes on the ground. The
// player's tamer chooses kind and level, the graphics options the texture set (3 hides the weather),
// the in-game flow sets the centre to the player each frame and updates and draws it. Main thread.
//
// Files: CsGBWeather.cpp (life, models, textures, kind, level, set), CsGBWeather_frame.cpp (the frame:
// steps, layers, splashes, drawing).

#include "client/map/CsNodeObj.h"

#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <vector>

class NiMat3;

class CsGBWeather : public NiMemObject
{
public:
    enum eKIND : int32_t { SNOW = 0, RAIN = 1, NONE = 2 };
    static constexpr int32_t MAX_LEVEL = 7;
    static constexpr int32_t LEVEL_COUNT = MAX_LEVEL + 1;
    static constexpr int32_t HIDDEN_SET = 3; // the texture set that turns the weather off

    // One rain splash on the ground.
    struct sSPLASH
    {
        float fX;
        float fY;
        float fZ;
        float fAge;
    };

    // g_pWeather: no kind, levels 0, inactive, the step clock started now.
    static void Create();
    static void Destroy();

    virtual ~CsGBWeather();

    // Loads the kind's models (nothing when the kind is the current one); the textures are bound when
    // every model loaded, otherwise loading stops at the missing one and nothing is bound.
    void SetKind(int32_t nKind);
    // The level steps toward it from now on; a level above 0 starts the weather (from 0 when it was
    // fading out). Levels above 7 count as 7.
    void SetLevel(int32_t nLevel);
    // The graphics option: sets 0-2 show the weather with their textures, 3 hides it.
    void SetTextureSet(int32_t nSet);
    // A map was entered: no weather, no splashes.
    void Reset();
    // The frame's level step, then the layers (and for rain the lean, the light and one splash);
    // afView is the renderer's view matrix (row-vector convention, row major). Nothing unless active
    // and shown.
    void Update(float fDeltaTime, const float (&afView)[16]);
    void Render();
    // Binds the level's textures to the layers, loading the kind's set first with bReload.
    void ApplyTextures(bool bReload);

    // The weather centre: the player's position, written by the caller each frame.
    void SetCentre(const NiPoint3& kCentre) { m_kCentre = kCentre; }

    int32_t GetKind() const { return m_nKind; }
    int32_t GetLevel() const { return m_nLevel; }
    int32_t GetTargetLevel() const { return m_nTargetLevel; }
    int32_t GetTextureSet() const { return m_nTextureSet; }
    bool IsActive() const { return m_bActive; }
    bool IsVisible() const { return m_bVisible; }
    float GetAnimTime() const { return m_fAnimTime; }
    float GetSplashLifetime() const { return m_fSplashLifetime; }
    const std::vector<sSPLASH>& GetSplashes() const { return m_Splashes; }
    NiSourceTexture* GetPrecipTexture(int32_t nLevel) const;
    NiSourceTexture* GetFogTexture(int32_t nLevel) const;
    // The layers: 0 far, 1 outer, 2 near, 3 and 4 the particle layers, 5 the splash model.
    CsNodeObj& GetLayer(int32_t nLayer);

private:
    enum eLAYER : int32_t { FAR_LAYER, OUTER_LAYER, NEAR_LAYER, PARTICLE_A, PARTICLE_B, SPLASH, LAYER_COUNT };

    CsGBWeather();
    void ReleaseModels();
    void ReleaseTextures();
    void LoadTextures();
    // A model of the kind's table in its slot; false when the file cannot be loaded.
    bool LoadModel(eLAYER eLayer, const char* szPath);
    // One level step every step interval; true when the level changed.
    bool StepLevel();
    void UpdateSnow(float fDeltaTime);
    void UpdateRain(float fDeltaTime, const float (&afView)[16]);
    // Rain leaning with the camera's motion since the last frame.
    NiMat3 RainLean(float fDeltaTime, const float (&afView)[16]);
    void SpawnSplash();
    void RenderSplashes();
    // Rain's light rate toward a level's, or back to 1.
    static void FadeLight(float fStep, float fTarget);
    static void ResetLight();

    int32_t m_nKind = NONE;
    uint32_t m_nLastStepTick = 0;
    int32_t m_nStepInterval = 7000;
    int32_t m_nTargetLevel = 0;
    int32_t m_nLevel = 0;
    int32_t m_nTextureSet = 0;
    int32_t m_anFilterModes[3] = {1, 5, 2};
    NiPoint3 m_kCentre;
    float m_fSpeed = 0.0f;
    float m_fAnimTime = 0.0f;
    bool m_bActive = false;
    bool m_bVisible = true;
    std::vector<sSPLASH> m_Splashes;
    float m_fSplashLifetime = 0.0f;
    CsNodeObj m_akLayers[LAYER_COUNT];
    NiPoint3 m_kLastCamera;
    bool m_bHasLastCamera = false;
    NiSourceTexturePtr m_aspPrecipTextures[LEVEL_COUNT];
    NiSourceTexturePtr m_aspFogTextures[LEVEL_COUNT];
};

extern CsGBWeather* g_pWeather;
