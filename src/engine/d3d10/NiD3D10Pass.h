#pragma once
// One pass of a Direct3D 10 shader: its vertex, geometry and pixel programs with their constant
// maps, up to 16 textures per stage, the names of its textures and samplers (the pixel program's
// reflection maps its registers to them), and an optional render-state group.
//
// The constant maps are linked to the programs' reflections on first use and again after any
// program or map is set; the register maps are built on first use and again only after SetTexture.

#include "engine/d3d10/NiD3D10ConstantMapLists.h"
#include "engine/d3d10/NiD3D10GeometryShader.h"
#include "engine/d3d10/NiD3D10PixelShader.h"
#include "engine/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/d3d10/NiD3D10VertexShader.h"
#include "engine/main/image/NiTexture.h"

#include <cstdint>
#include <string>
#include <vector>

class NiD3D10Pass : public NiRefObject {
public:
    static constexpr uint32_t MAX_TEXTURES = 16;
    static constexpr uint32_t NO_TEXTURE_SLOT = 0xFFFFFFFF;
    static constexpr uint8_t UNMAPPED = 255;

    NiD3D10Pass();
    ~NiD3D10Pass() override;

    // --- the operations of a draw, in their fixed order (all answer 0) ---
    virtual uint32_t ApplyShaderPrograms();
    virtual uint32_t SetConstants(const NiD3D10ShaderConstantMap::DrawInputs& inputs);
    virtual uint32_t ApplyTextures();
    virtual uint32_t ApplyStates();
    virtual uint32_t EndPass(uint32_t) { return 0; }

    // --- programs and constant maps ---
    void SetVertexShader(NiD3D10VertexShader* program);
    void SetGeometryShader(NiD3D10GeometryShader* program);
    void SetPixelShader(NiD3D10PixelShader* program);
    NiD3D10VertexShader* GetVertexShader() const { return m_spVertexShader; }
    NiD3D10GeometryShader* GetGeometryShader() const { return m_spGeometryShader; }
    NiD3D10PixelShader* GetPixelShader() const { return m_spPixelShader; }
    NiD3D10ShaderProgram* GetProgram(uint32_t programType) const;  // programType 0 vertex, 1 pixel, 2 geometry
    // The list grows to reach `index`; programType 0 vertex, 1 pixel, 2 geometry.
    void SetConstantMap(uint32_t programType, uint32_t index, NiD3D10ShaderConstantMap* map);
    uint32_t GetConstantMapCount(uint32_t programType) const;
    NiD3D10ShaderConstantMap* GetConstantMap(uint32_t programType, uint32_t index) const;  // null past the end

    void SetRenderStateGroup(NiD3D10RenderStateGroup* group) { m_spRenderStateGroup = group; }
    NiD3D10RenderStateGroup* GetRenderStateGroup() const { return m_spRenderStateGroup; }

    // --- the program texts a shader description names per stage (programType as above) ---
    // A null text clears it; the getters answer "" for an unset text or a type out of range.
    void SetProgramFileName(uint32_t programType, const char* text) { SetText(m_akFileNames, programType, text); }
    void SetProgramEntryPoint(uint32_t programType, const char* text) { SetText(m_akEntryPoints, programType, text); }
    void SetProgramTarget(uint32_t programType, const char* text) { SetText(m_akTargets, programType, text); }
    const char* GetProgramFileName(uint32_t programType) const { return GetText(m_akFileNames, programType); }
    const char* GetProgramEntryPoint(uint32_t programType) const { return GetText(m_akEntryPoints, programType); }
    const char* GetProgramTarget(uint32_t programType) const { return GetText(m_akTargets, programType); }

    // --- textures and samplers ---
    // Each stage's 16 textures; an index above 15 is ignored (null when read).
    void SetVertexTexture(uint32_t index, NiTexture* texture) { SetStageTexture(NiGPUProgram::PROGRAM_VERTEX, index, texture); }
    void SetGeometryTexture(uint32_t index, NiTexture* texture) { SetStageTexture(NiGPUProgram::PROGRAM_GEOMETRY, index, texture); }
    void SetPixelTexture(uint32_t index, NiTexture* texture) { SetStageTexture(NiGPUProgram::PROGRAM_PIXEL, index, texture); }
    NiTexture* GetVertexTexture(uint32_t index) const { return GetStageTexture(NiGPUProgram::PROGRAM_VERTEX, index); }
    NiTexture* GetGeometryTexture(uint32_t index) const { return GetStageTexture(NiGPUProgram::PROGRAM_GEOMETRY, index); }
    NiTexture* GetPixelTexture(uint32_t index) const { return GetStageTexture(NiGPUProgram::PROGRAM_PIXEL, index); }
    uint32_t AddTextureSlot();  // the next slot, NO_TEXTURE_SLOT when 16 are in use
    // False above 15; the count grows to index + 1 (never shrinks); flags are `flags | part`.
    bool SetTexture(uint32_t index, const NiSharedString& name, uint32_t flags, uint16_t part, uint16_t value);
    bool SetSamplerName(uint32_t index, const NiSharedString& name);  // false above 15
    uint32_t GetTextureCount() const { return m_uiTextureCount; }
    uint32_t GetSamplerCount() const { return m_uiSamplerCount; }
    uint32_t GetTextureFlags(uint32_t index) const;  // 0 beyond the count
    uint16_t GetTextureIndex(uint32_t index) const;  // 0 beyond the count
    // Pixel texture register -> texture slot, and sampler register -> sampler name (255: none).
    uint8_t GetTextureRegisterSlot(uint32_t reg) const { return reg < MAX_TEXTURES ? m_aucTextureMap[reg] : UNMAPPED; }
    uint8_t GetSamplerRegisterSlot(uint32_t reg) const { return reg < MAX_TEXTURES ? m_aucSamplerMap[reg] : UNMAPPED; }
    bool AreRegisterMapsBuilt() const { return m_bRegisterMapsBuilt; }

private:
    void SetStageTexture(uint32_t programType, uint32_t index, NiTexture* texture);
    NiTexture* GetStageTexture(uint32_t programType, uint32_t index) const;
    static void SetText(std::string (&texts)[3], uint32_t programType, const char* text);
    static const char* GetText(const std::string (&texts)[3], uint32_t programType);
    // The view of each texture register of a stage: slot = register, or registerMap[register].
    void CollectViews(uint32_t programType, const uint8_t* registerMap,
                      ID3D10ShaderResourceView* (&views)[MAX_TEXTURES]) const;
    void LinkConstantMaps();
    void BuildRegisterMaps();

    NiD3D10RenderStateGroupPtr m_spRenderStateGroup;
    NiD3D10ConstantMapLists m_kMaps;
    NiD3D10VertexShaderPtr m_spVertexShader;
    NiD3D10GeometryShaderPtr m_spGeometryShader;
    NiD3D10PixelShaderPtr m_spPixelShader;
    NiTexturePtr m_aspTextures[3][MAX_TEXTURES];  // by program type
    std::string m_akFileNames[3];  // by program type
    std::string m_akEntryPoints[3];
    std::string m_akTargets[3];
    uint32_t m_uiTextureCount = 0;
    uint32_t m_uiSamplerCount = 0;
    NiSharedString m_akTextureNames[MAX_TEXTURES];
    NiSharedString m_akSamplerNames[MAX_TEXTURES];
    uint8_t m_aucTextureMap[MAX_TEXTURES];
    uint8_t m_aucSamplerMap[MAX_TEXTURES];
    uint32_t m_auiTextureFlags[MAX_TEXTURES] = {};
    uint16_t m_ausTextureIndices[MAX_TEXTURES] = {};
    bool m_bConstantMapsLinked = false;
    bool m_bRegisterMapsBuilt = false;
};

using NiD3D10PassPtr = NiPointer<NiD3D10Pass>;
