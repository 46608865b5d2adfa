#pragma once
// One compiled Direct3D 9 vertex or pixel program with what recreating it after a device reset
// needs: its names, its byte code and the creator that made it. Constant maps hand it their values
// (SetShaderConstant, SetShaderConstantArray); it writes them into the renderer's constant staging
// area, which uploads them before the draw.
//
//   NiD3DShaderProgram -> NiD3DVertexShader -> NiD3DHLSLVertexShader
//                      -> NiD3DPixelShader  -> NiD3DHLSLPixelShader
//
// Programs are made by the program creators (which hand over the Direct3D shader they created) and
// give it back through the renderer (ReleaseVertexShader / ReleasePixelShader), which also unbinds
// it. Rendering thread only.

#include "engine/main/render/NiGPUProgram.h"
#include "engine/main/render/NiShaderConstantEntry.h"

#include <d3d9.h>
#include <d3dx9shader.h>

#include <cstdint>
#include <string>
#include <vector>

class NiD3DProgramCreator;
class NiDX9RenderStateManager;
class NiDX9Renderer;
class NiDX9ShaderConstantStaging;

class NiD3DShaderProgram : public NiGPUProgram {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiD3DShaderProgram", below NiGPUProgram

    ~NiD3DShaderProgram() override;  // drops the device reference
    const NiRunTimeType* GetType() const override { return &ms_kRTTI; }

    // --- the virtual operations added here, in their fixed order ---
    virtual uint32_t GetVariableCount();                // 0; HLSL programs: their constants
    virtual const char* GetVariableName(uint32_t index);  // null; HLSL programs: the constant's name
    virtual const char* GetName() const;                // null when none
    virtual void SetName(const char* name);             // copied; null or empty clears
    virtual const char* GetShaderProgramFileName() const;
    virtual void SetShaderProgramFileName(const char* fileName);
    virtual uint32_t GetCodeSize() const { return static_cast<uint32_t>(m_kCode.size()); }
    virtual const void* GetCode() const { return m_kCode.empty() ? nullptr : m_kCode.data(); }
    virtual void SetCode(uint32_t size, const void* code);  // copied; kept for recreation
    virtual NiD3DProgramCreator* GetCreator() const { return m_pkCreator; }
    virtual void SetCreator(NiD3DProgramCreator* creator) { m_pkCreator = creator; }
    // One value into the entry's registers. `value` null: the entry's own data. `registerCount` 0:
    // the entry's register count (1 when that is 0 too). A value handed in holds at least that many
    // registers (the constant maps hand in 64-byte buffers). False when refused. Base: false.
    virtual bool SetShaderConstant(NiShaderConstantEntry* entry, const void* value = nullptr,
                                   uint32_t registerCount = 0);
    // `elementCount` elements of `registersPerElement` registers from `data` (null: the entry's
    // data); with `indexList`, slot i takes element indexList[i]. Base: false.
    virtual bool SetShaderConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                        uint32_t registersPerElement, const uint16_t* indexList = nullptr);
    // Before a device reset: the Direct3D objects go, the byte code stays. Base: nothing.
    virtual void ReleaseDeviceObject();
    // After the reset. Rebuilding from the byte code is the creators' work; until a creator does
    // it, true only while the Direct3D shader still exists.
    virtual bool RecreateDeviceObject();
    virtual bool HasShaderHandle() const { return false; }

    // --- binding: device (counted), renderer and its render-state manager ---
    void SetD3DRenderer(NiDX9Renderer* renderer);  // null releases the device
    // Every program alive in the process bound to `renderer` (null: every one lets its device go).
    // Renderer start-up and shutdown; GetBoundRenderer tells the last one given.
    static void SetD3DRendererForAll(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetBoundRenderer();
    static uint32_t GetLiveProgramCount();
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9RenderStateManager* GetD3DRenderState() const { return m_pkD3DRenderState; }

    // A number no other program of this process has (never 0): what constant entries remember the
    // program they were resolved for by.
    uint32_t GetSerial() const { return m_uiSerial; }

protected:
    NiD3DShaderProgram(NiDX9Renderer* renderer, ProgramType type);

    // The staging area of the bound renderer, or null.
    NiDX9ShaderConstantStaging* GetStaging() const;
    // Writes into this program type's register file; false when the registers do not fit.
    bool WriteFloats(uint32_t start, const void* data, uint32_t count) const;
    bool WriteInts(uint32_t start, const void* data, uint32_t count) const;
    bool WriteBools(uint32_t start, const void* data, uint32_t count) const;
    uint32_t FloatRegisterCount() const;

    // The assembled programs' forms of the two operations.
    bool SetAssembledConstant(NiShaderConstantEntry* entry, const void* value, uint32_t registerCount);
    bool SetAssembledConstantArray(NiShaderConstantEntry* entry, const void* data, uint32_t elementCount,
                                   uint32_t registersPerElement, const uint16_t* indexList);

    // The HLSL programs' forms (NiD3DShaderProgram_hlsl.cpp): registers come from `table` by the
    // entry's variable name (its key when it has none), resolved again whenever the entry was last
    // resolved for another program. `className` names the program in the debug message.
    bool SetHLSLConstant(ID3DXConstantTable* table, const char* className, NiShaderConstantEntry* entry,
                         const void* value, uint32_t registerCount);
    bool SetHLSLConstantArray(ID3DXConstantTable* table, const char* className, NiShaderConstantEntry* entry,
                              const void* data, uint32_t elementCount, uint32_t registersPerElement,
                              const uint16_t* indexList);
    // The constant's description, the entry resolved for this program first. False (after the debug
    // message) when the table has no constant of that name.
    bool ResolveHLSLConstant(ID3DXConstantTable* table, const char* className, NiShaderConstantEntry* entry,
                             D3DXCONSTANT_DESC& desc);
    static uint32_t CountHLSLConstants(ID3DXConstantTable* table);
    static const char* HLSLConstantName(ID3DXConstantTable* table, uint32_t index);

private:
    std::string m_kName;
    std::string m_kFileName;
    std::vector<unsigned char> m_kCode;
    NiD3DProgramCreator* m_pkCreator = nullptr;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;  // counted
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderStateManager* m_pkD3DRenderState = nullptr;
    uint32_t m_uiSerial;
};

using NiD3DShaderProgramPtr = NiPointer<NiD3DShaderProgram>;
