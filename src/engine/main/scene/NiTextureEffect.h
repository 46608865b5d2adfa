#pragma once
// A dynamic effect (effect type 8) that projects a texture onto the geometry it reaches: a projected
// light, a projected shadow, an environment map or a fog map.
//
// It holds a model-space projection (a 3x3 matrix and a translation) that maps positions or normals
// to texture coordinates, how the coordinates are generated, and an optional clipping plane. Each
// world update turns the projection and the plane into world space (UpdateProjections); the renderer
// reads the world-space values, the texture, the filter and the clamp.

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPlane.h"
#include "engine/main/math/NiPoint3.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/image/NiTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstdint>

class NiTextureEffect : public NiDynamicEffect {
    NI_DECLARE_STREAMABLE(NiTextureEffect)

public:
    // Texture types are NiDynamicEffect::TextureType (PROJECTED_LIGHT ... FOG_MAP).
    static constexpr uint32_t TEXTURE_TYPE_COUNT = 4;

    enum CoordGenType : uint32_t {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
        NUM_COORD_GEN,
    };

    // Identity projections, FILTER_NEAREST, WRAP_S_WRAP_T, PROJECTED_LIGHT, WORLD_PARALLEL, plane
    // off with normal (1, 0, 0) and constant 0.
    NiTextureEffect();
    ~NiTextureEffect() override;  // the renderer forgets the effect first

    // --- the type lookup names "ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap" ---
    static void CreateTypeNames();   // engine start-up
    static void ReleaseTypeNames();  // engine shutdown
    // Type 0-3 of `name` (same handle, or the same text in any letter case).
    static bool GetTypeFromName(const NiSharedString& name, uint32_t& type);

    // --- projection ---
    const NiMat3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMat3& matrix) { m_kModelProjMat = matrix; }
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& translation) { m_kModelProjTrans = translation; }
    const NiMat3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }
    // Recomputes the world projection and plane from the world transform; revision + 1.
    void UpdateProjections();

    // --- texture and how it is sampled ---
    NiTexture* GetEffectTexture() const { return m_spSourceTexture; }
    void SetEffectTexture(NiTexture* texture) { m_spSourceTexture = texture; }
    uint32_t GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(uint32_t filter) { m_eFilter = filter; }
    uint32_t GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(uint32_t clamp) { m_eClamp = clamp; }
    uint32_t GetTextureType() const override { return m_eTextureType; }
    void SetTextureType(uint32_t type) { m_eTextureType = type; }
    uint32_t GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(uint32_t mode) { m_eCoordMode = mode; }

    // --- clipping plane ---
    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool enable) { m_bPlaneEnable = enable; }
    const NiPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const NiPlane& plane) { m_kModelPlane = plane; }
    const NiPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    // --- scene and NiObject operations ---
    void UpdateWorldData() override;  // the world transform, then UpdateProjections
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // The texture and the world-space members are not compared.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    // The effect copy, the texture (shared), the model projection, the modes and both planes; the
    // world projection is left for the copy's next world update.
    void CopyMembers(NiTextureEffect* copy, NiCloneContext& context);

private:
    NiMat3 m_kModelProjMat = NiMat3::IDENTITY;
    NiPoint3 m_kModelProjTrans;
    NiMat3 m_kWorldProjMat = NiMat3::IDENTITY;
    NiPoint3 m_kWorldProjTrans;
    NiTexturePtr m_spSourceTexture;
    uint32_t m_eFilter = NiTexturingProperty::FILTER_NEAREST;
    uint32_t m_eClamp = NiTexturingProperty::WRAP_S_WRAP_T;
    uint32_t m_eTextureType = PROJECTED_LIGHT;
    uint32_t m_eCoordMode = WORLD_PARALLEL;
    bool m_bPlaneEnable = false;
    NiPlane m_kModelPlane{NiPoint3::UNIT_X, 0.0f};
    NiPlane m_kWorldPlane{NiPoint3::UNIT_X, 0.0f};
};

using NiTextureEffectPtr = NiPointer<NiTextureEffect>;

// The sampler name of texture type 0-3 ("ProjectedLight" ... "FogMap", the handles start-up interns
// for NiTextureEffect::GetTypeFromName); null for any other index.
const NiSharedString* GetTextureEffectSamplerName(uint32_t index);
