#pragma once
// The one shadow map of the world (g_pShadowMap): a square rendered texture with its own depth/stencil
// buffer, filled each frame from slot camera 0 of the game camera, an orthographic camera aimed along
// the map's shadow light and centred on the player. It chooses the shadow light when a map's lights
// are loaded (the main light for maps the game enters, else the first enabled light flagged for
// shadows), runs the begin and end of the shadow pass and hands the light's view-projection matrices
// to the shaders: "g_LightVP", "g_LightVPT" (times the texture-space bias) and their "_TO" copies; in
// the game's load mode the main light's ambient colour goes to "g_ZS_ShadowColor" and its "_TO" copy.
// Characters are drawn into it with the caster materials "ZS_CharObject" and "ZS_Object".
//
// A texture that cannot be made at either size leaves shadows off for the run, silently: every pass
// is skipped. Main thread.
//
// Files: CsGBShadowMap.cpp (life, camera, light choice, caster materials), CsGBShadowMap_pass.cpp (the
// pass).

#include "engine/main/image/NiRenderedTexture.h"
#include "engine/main/math/NiColor.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiRenderTargetGroup.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class CsGBLight;
class CsGBLightMng;
class CsGBSubCamera;
class NiCamera;
class NiRenderer;

class CsGBShadowMap : public NiMemObject
{
public:
    static constexpr uint32_t kSize = 1024;             // halved once when the device refuses it
    static constexpr float kHalfExtent = 3000.0f;       // of the orthographic frustum
    static constexpr float kLightDistance = 50000.0f;   // of the light camera from the player
    static constexpr uint32_t kBorderColor = 0xFFFFFFFF; // opaque white: outside the map nothing is shadowed

    // --- life ---
    static void Create();  // g_pShadowMap, then Init at kSize
    static void Destroy(); // Release, then the object; g_pShadowMap null
    // The bias; the texture at the size or, failing that, half of it; its target group with a new
    // compatible depth/stencil buffer; then slot camera 0 back to its defaults and SetupCamera.
    void Init(uint32_t uWidth, uint32_t uHeight);
    // The caster materials, the target group and the texture go; no light.
    void Release();

    // Border colour of samplers 0 to g_uSamplerCount - 1 to white; slot camera 0's orthographic frustum
    // of half extents 3000 with its node updated. Also after every device reset.
    void SetupCamera();

    // --- the shadow light, chosen when a map's lights are loaded ---
    // Rebuilds: the first light, in load order, that is enabled and casts shadows; null when none.
    void UpdateLight(const CsGBLightMng& kLights);
    // Maps the game enters: the main light; its ambient colour into "g_ZS_ShadowColor" and "_TO".
    void SetShadowColor(const CsGBLightMng& kLights);
    // Drops the light when it is this one (its list is about to free it).
    void ForgetLight(const CsGBLight* pLight);
    // The loaded map's background colour, given back to the renderer after each pass.
    void SetMapBackgroundColor(const NiColor& kColor) { m_kMapBackground = kColor; }

    // --- the pass (CsGBShadowMap_pass.cpp) ---
    // False and nothing done without a light or a target group. Otherwise ends the group in use, aims
    // slot camera 0 at the point along the light, clears the shadow texture to white and hands the
    // renderer that camera; the caller then draws the casters.
    bool BeginShadowPass(float fX, float fY, float fZ);
    // Ends the shadow group, writes the light matrices, gives the map's background colour back and
    // begins the main group (no clear) with the game camera's active camera.
    void EndShadowPass(NiRenderTargetGroup* pMainTarget);

    // --- caster materials, fetched on first use ---
    NiMaterial* GetCharMaterial();   // "ZS_CharObject": skinned character geometry
    NiMaterial* GetObjectMaterial(); // "ZS_Object": the rest

    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    NiRenderTargetGroup* GetRenderTarget() const { return m_spRenderTarget; }
    CsGBLight* GetLight() const { return m_pLight; }
    const float* GetBias() const { return m_afBias; } // 16 floats

private:
    // The game camera's shadow slot (sub camera 0); null without a game camera.
    static CsGBSubCamera* LightCamera();

    NiRenderTargetGroupPtr m_spRenderTarget;
    NiRenderedTexturePtr m_spTexture;
    // Clip space to texture space, row major, row-vector convention.
    float m_afBias[16] = {};
    CsGBLight* m_pLight = nullptr; // in the map's light list, not owned
    NiMaterialPtr m_spCharMaterial;
    NiMaterialPtr m_spObjectMaterial;
    NiColor m_kMapBackground{0.2f, 0.2f, 0.2f};
};

extern CsGBShadowMap* g_pShadowMap;
