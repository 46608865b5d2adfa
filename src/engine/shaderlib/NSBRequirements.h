#pragma once
// What one implementation of a binary shader needs of the hardware and of the geometry: program
// versions (Direct3D version tokens, 0 = none), platforms, engine state use, skinning layout and
// binormal-tangent generation, and software vertex processing.

#include "engine/system/NiMemObject.h"

#include <cstdint>

class NSBStream;

class NSBRequirements : public NiMemObject {
public:
    // Platform bits; 0 means any platform.
    static constexpr uint32_t PLATFORM_DX9 = 0x02;
    static constexpr uint32_t PLATFORM_XENON = 0x08;
    static constexpr uint32_t PLATFORM_PS3 = 0x10;
    static constexpr uint32_t PLATFORM_D3D10 = 0x20;
    static constexpr uint32_t DEFAULT_BINORMAL_TANGENT_UV_SOURCE = 0xFFFF;  // the geometry's default set

    uint32_t GetVSVersion() const { return m_uiVSVersion; }
    void SetVSVersion(uint32_t version) { m_uiVSVersion = version; }
    uint32_t GetGSVersion() const { return m_uiGSVersion; }
    void SetGSVersion(uint32_t version) { m_uiGSVersion = version; }
    uint32_t GetPSVersion() const { return m_uiPSVersion; }
    void SetPSVersion(uint32_t version) { m_uiPSVersion = version; }
    uint32_t GetUserVersion() const { return m_uiUserVersion; }
    void SetUserVersion(uint32_t version) { m_uiUserVersion = version; }
    uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }
    void SetPlatformFlags(uint32_t flags) { m_uiPlatformFlags = flags; }
    bool UsesNiRenderState() const { return m_bUsesNiRenderState; }
    void SetUsesNiRenderState(bool uses) { m_bUsesNiRenderState = uses; }
    bool UsesNiLightState() const { return m_bUsesNiLightState; }
    void SetUsesNiLightState(bool uses) { m_bUsesNiLightState = uses; }
    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(uint32_t bones) { m_uiBonesPerPartition = bones; }
    // Registers per bone matrix: 3 or 4 (0 until set).
    uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(uint32_t registers) { m_uiBoneMatrixRegisters = registers; }
    // 1: set by a bone-matrix mapping; 0: by a skin-bone-matrix mapping.
    uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(uint32_t method) { m_uiBoneCalcMethod = method; }
    uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(uint32_t method) { m_uiBinormalTangentMethod = method; }
    uint32_t GetBinormalTangentUVSource() const { return m_uiBinormalTangentUVSource; }
    void SetBinormalTangentUVSource(uint32_t source) { m_uiBinormalTangentUVSource = source; }
    bool GetSoftwareVPAcceptable() const { return m_bSoftwareVPAcceptable; }
    void SetSoftwareVPAcceptable(bool acceptable) { m_bSoftwareVPAcceptable = acceptable; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    void SetSoftwareVPRequired(bool required) { m_bSoftwareVPRequired = required; }

    // --- binary shader files: pixel, vertex and (from VERSION_GEOMETRY) geometry version, user
    // version, platforms, engine render and light state (bool), bones per partition, bone matrix
    // registers and kind, binormal-tangent method, (from VERSION_BINORMAL_TANGENT_UV) its UV source,
    // (from VERSION_SOFTWARE_VP) software vertex processing acceptable and required (bool). Fields
    // an older file lacks keep their values. ---
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    uint32_t m_uiVSVersion = 0;
    uint32_t m_uiGSVersion = 0;
    uint32_t m_uiPSVersion = 0;
    uint32_t m_uiUserVersion = 0;
    uint32_t m_uiPlatformFlags = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBoneMatrixRegisters = 0;
    uint32_t m_uiBoneCalcMethod = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    uint32_t m_uiBinormalTangentUVSource = DEFAULT_BINORMAL_TANGENT_UV_SOURCE;
    bool m_bSoftwareVPAcceptable = false;
    bool m_bSoftwareVPRequired = false;
};
