#pragma once
// What a shader (or, as NiShaderLibraryDescription, a whole library) requires: version ranges of
// the vertex, geometry and pixel programs and of a user-defined version, the platforms it runs on
// and a few skinning and vertex-processing needs.
//
// A range starts empty (minimum 0xFFFFFFFF above maximum 0); the first version added sets both
// bounds, later ones widen it.

#include "engine/main/render/NiShaderDescriptionBase.h"

#include <cstdint>

class NiShaderDescription : public NiShaderDescriptionBase {
public:
    // Platform flag bits with accessors of their own.
    static constexpr uint32_t PLATFORM_DX9 = 0x02;    // bit 1
    static constexpr uint32_t PLATFORM_XENON = 0x08;  // bit 3
    static constexpr uint32_t PLATFORM_PS3 = 0x10;
    static constexpr uint32_t PLATFORM_D3D10 = 0x20;  // bit 5

    static constexpr uint32_t NO_VERSION_MIN = 0xFFFFFFFF;
    static constexpr uint16_t DEFAULT_NBT_TEXTURE_SET = 0xFFFF;  // the geometry's default set

    NiShaderDescription() = default;

    // --- the virtual operations added here, in their fixed order ---
    virtual uint32_t GetMinVertexShaderVersion() const;
    virtual uint32_t GetMaxVertexShaderVersion() const;
    virtual uint32_t GetMinGeometryShaderVersion() const;
    virtual uint32_t GetMaxGeometryShaderVersion() const;
    virtual uint32_t GetMinPixelShaderVersion() const;
    virtual uint32_t GetMaxPixelShaderVersion() const;
    virtual uint32_t GetMinUserVersion() const;
    virtual uint32_t GetMaxUserVersion() const;
    virtual uint32_t GetPlatformFlags() const;
    virtual bool GetPlatformDX9() const;
    virtual bool GetPlatformD3D10() const;
    virtual bool GetPlatformXenon() const;
    // Each widens its range to include `version` (unsigned comparisons).
    virtual void AddVertexShaderVersion(uint32_t version);
    virtual void AddGeometryShaderVersion(uint32_t version);
    virtual void AddPixelShaderVersion(uint32_t version);
    virtual void AddUserVersion(uint32_t version);
    virtual void AddPlatformFlags(uint32_t flags);     // ORs the bits in
    virtual void RemovePlatformFlags(uint32_t flags);  // clears the bits
    virtual void SetPlatformDX9(bool on);
    virtual void SetPlatformD3D10(bool on);
    virtual void SetPlatformXenon(bool on);
    virtual void SetFlagByte(uint8_t value);  // kept for the libraries; nothing here reads it
    virtual void SetBonesPerPartition(uint32_t bones);
    virtual void SetBinormalTangentMethod(uint32_t method);
    virtual void SetBinormalTangentUVSource(uint16_t textureSet);
    virtual void SetSoftwareVPFallback(uint8_t fallback);
    virtual void SetSoftwareVPRequired(uint8_t required);

    // --- plain readers of the remaining values ---
    uint8_t GetFlagByte() const { return m_ucFlagByte; }
    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    uint16_t GetBinormalTangentUVSource() const { return m_usBinormalTangentUVSource; }
    uint8_t GetSoftwareVPFallback() const { return m_ucSoftwareVPFallback; }
    uint8_t GetSoftwareVPRequired() const { return m_ucSoftwareVPRequired; }

private:
    static void Widen(uint32_t& minimum, uint32_t& maximum, uint32_t version);
    void SetPlatformBit(uint32_t bit, bool on);

    uint32_t m_uiMinVertexShaderVersion = NO_VERSION_MIN;
    uint32_t m_uiMaxVertexShaderVersion = 0;
    uint32_t m_uiMinGeometryShaderVersion = NO_VERSION_MIN;
    uint32_t m_uiMaxGeometryShaderVersion = 0;
    uint32_t m_uiMinPixelShaderVersion = NO_VERSION_MIN;
    uint32_t m_uiMaxPixelShaderVersion = 0;
    uint32_t m_uiMinUserVersion = NO_VERSION_MIN;
    uint32_t m_uiMaxUserVersion = 0;
    uint32_t m_uiPlatformFlags = 0;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    uint16_t m_usBinormalTangentUVSource = DEFAULT_NBT_TEXTURE_SET;
    uint8_t m_ucSoftwareVPFallback = 0;
    uint8_t m_ucSoftwareVPRequired = 0;
    uint8_t m_ucFlagByte = 0;
};

using NiShaderDescriptionPtr = NiPointer<NiShaderDescription>;
