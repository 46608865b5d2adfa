/*
 * Gathers what a shader needs from the platform. The four version adders each hand their own pair
 * of bounds to Widen, and the platform setters all end in one OR or AND-NOT on a shared flags
 * word. Version bounds only ever move outwards, since nothing here resets them, while platform
 * bits can be set and cleared again. The other setters store their value unchecked.
 */
#include "engine/main/render/NiShaderDescription.h"

uint32_t NiShaderDescription::GetMinVertexShaderVersion() const { return m_uiMinVertexShaderVersion; }
uint32_t NiShaderDescription::GetMaxVertexShaderVersion() const { return m_uiMaxVertexShaderVersion; }
uint32_t NiShaderDescription::GetMinGeometryShaderVersion() const { return m_uiMinGeometryShaderVersion; }
uint32_t NiShaderDescription::GetMaxGeometryShaderVersion() const { return m_uiMaxGeometryShaderVersion; }
uint32_t NiShaderDescription::GetMinPixelShaderVersion() const { return m_uiMinPixelShaderVersion; }
uint32_t NiShaderDescription::GetMaxPixelShaderVersion() const { return m_uiMaxPixelShaderVersion; }
uint32_t NiShaderDescription::GetMinUserVersion() const { return m_uiMinUserVersion; }
uint32_t NiShaderDescription::GetMaxUserVersion() const { return m_uiMaxUserVersion; }
uint32_t NiShaderDescription::GetPlatformFlags() const { return m_uiPlatformFlags; }
// Tests one bit and ignores the rest: with flags 0x22 this and GetPlatformD3D10 answer true and
// GetPlatformXenon answers false.
bool NiShaderDescription::GetPlatformDX9() const { return (m_uiPlatformFlags & PLATFORM_DX9) != 0; }
bool NiShaderDescription::GetPlatformD3D10() const { return (m_uiPlatformFlags & PLATFORM_D3D10) != 0; }
bool NiShaderDescription::GetPlatformXenon() const { return (m_uiPlatformFlags & PLATFORM_XENON) != 0; }

// Relies on the inverted start values. From 0xFFFFFFFF and 0, adding 0x200 sets both bounds to
// 0x200; adding 0x300 then moves only the maximum.
void NiShaderDescription::Widen(uint32_t& minimum, uint32_t& maximum, uint32_t version)
{
    if (version < minimum) {
        minimum = version;
    }
    // Must stay a separate test, not an else: the first version added to an empty range usually
    // has to move both bounds.
    if (maximum < version) {
        maximum = version;
    }
}

void NiShaderDescription::AddVertexShaderVersion(uint32_t version)
{
    Widen(m_uiMinVertexShaderVersion, m_uiMaxVertexShaderVersion, version);
}

void NiShaderDescription::AddGeometryShaderVersion(uint32_t version)
{
    Widen(m_uiMinGeometryShaderVersion, m_uiMaxGeometryShaderVersion, version);
}

void NiShaderDescription::AddPixelShaderVersion(uint32_t version)
{
    Widen(m_uiMinPixelShaderVersion, m_uiMaxPixelShaderVersion, version);
}

void NiShaderDescription::AddUserVersion(uint32_t version)
{
    Widen(m_uiMinUserVersion, m_uiMaxUserVersion, version);
}

void NiShaderDescription::AddPlatformFlags(uint32_t flags) { m_uiPlatformFlags |= flags; }
void NiShaderDescription::RemovePlatformFlags(uint32_t flags) { m_uiPlatformFlags &= ~flags; }

// Goes through the virtual AddPlatformFlags and RemovePlatformFlags, so a derived class that
// overrides those also sees changes made by the single-platform setters.
void NiShaderDescription::SetPlatformBit(uint32_t bit, bool on)
{
    if (on) {
        AddPlatformFlags(bit);
    } else {
        RemovePlatformFlags(bit);
    }
}

void NiShaderDescription::SetPlatformDX9(bool on) { SetPlatformBit(PLATFORM_DX9, on); }
void NiShaderDescription::SetPlatformD3D10(bool on) { SetPlatformBit(PLATFORM_D3D10, on); }
void NiShaderDescription::SetPlatformXenon(bool on) { SetPlatformBit(PLATFORM_XENON, on); }
void NiShaderDescription::SetFlagByte(uint8_t value) { m_ucFlagByte = value; }
void NiShaderDescription::SetBonesPerPartition(uint32_t bones) { m_uiBonesPerPartition = bones; }
void NiShaderDescription::SetBinormalTangentMethod(uint32_t method) { m_uiBinormalTangentMethod = method; }
void NiShaderDescription::SetBinormalTangentUVSource(uint16_t textureSet) { m_usBinormalTangentUVSource = textureSet; }
void NiShaderDescription::SetSoftwareVPFallback(uint8_t fallback) { m_ucSoftwareVPFallback = fallback; }
void NiShaderDescription::SetSoftwareVPRequired(uint8_t required) { m_ucSoftwareVPRequired = required; }
