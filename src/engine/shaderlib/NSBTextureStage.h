#pragma once
// One texture stage of a binary-shader pass: which texture feeds it, its texture-stage states and
// sampler states, and an optional texture transformation (its own matrix, or one a global shader
// constant supplies).

#include "engine/shaderlib/NSBStateGroup.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <memory>

class NSBStream;
class NiD3DPassStage;

class NSBTextureStage : public NiMemObject {
public:
    NSBTextureStage();   // transformation = identity
    ~NSBTextureStage();
    NSBTextureStage(const NSBTextureStage&) = delete;
    NSBTextureStage& operator=(const NSBTextureStage&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    uint32_t GetStage() const { return m_uiStage; }
    void SetStage(uint32_t stage) { m_uiStage = stage; }
    uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(uint32_t flags) { m_uiTextureFlags = flags; }
    uint16_t GetObjTextureFlags() const { return m_usObjTextureFlags; }
    void SetObjTextureFlags(uint16_t flags) { m_usObjTextureFlags = flags; }

    // Both groups are created on first request.
    NSBStateGroup* GetTextureStageGroup();
    NSBStateGroup* GetSamplerStageGroup();
    // The groups when they exist (null otherwise), without creating them.
    const NSBStateGroup* FindTextureStageGroup() const { return m_pkTextureStageGroup.get(); }
    const NSBStateGroup* FindSamplerStageGroup() const { return m_pkSamplerStageGroup.get(); }

    // --- texture transformation ---
    bool GetTextureTransform() const { return m_bTextureTransform; }
    void SetTextureTransform(bool enabled) { m_bTextureTransform = enabled; }
    const float* GetTextureTransformation() const { return m_afTextureTransformation; }  // 16, row-major
    void SetTextureTransformation(const float matrix[16]);
    uint32_t GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }
    void SetTextureTransformFlags(uint32_t flags) { m_uiTextureTransformFlags = flags; }
    // The global shader constant that supplies the transformation, or null.
    const char* GetGlobalName() const { return m_kGlobalName.Get(); }
    void SetGlobalName(const char* name) { m_kGlobalName.Set(name); }

    // Index, texture flags, transform flags and global name, object flags, stage and sampler states
    // and the transformation into the Direct3D 9 stage.
    bool FillDirect3DStage(NiD3DPassStage* stage) const;

    // --- binary shader files: name (text), stage, texture flags (u32), the optional stage-state and
    // sampler-state groups, the transformation (bool enabled, 16 f32 row by row, u32 flags, the
    // global name as text) and (from VERSION_OBJECT_TEXTURE_FLAGS) the object texture flags as a u32
    // whose low 16 bits count. ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    NSBString m_kName;
    uint32_t m_uiStage = 0;
    uint32_t m_uiTextureFlags = 0;
    std::unique_ptr<NSBStateGroup> m_pkTextureStageGroup;
    std::unique_ptr<NSBStateGroup> m_pkSamplerStageGroup;
    uint16_t m_usObjTextureFlags = 0;
    bool m_bTextureTransform = false;
    float m_afTextureTransformation[16];
    uint32_t m_uiTextureTransformFlags = 0;
    NSBString m_kGlobalName;
};
