// Implementation blocks with their requirements, passes, render states and vertex and pixel
// programs.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBShader.h"
#include "engine/system/EngineString.h"

#include <cstring>

namespace {

// Platform-list names and the file slot of each platform's program.
struct PlatformName {
    // Ties a platform's spelling in a platform list to two separate numberings: the requirement
    // bit that builds a mask, and the slot that a pass keeps its program file in. The two need not
    // match in value, so code must go through this table to get from one to the other.
    const char* name;
    uint32_t bit;
    uint32_t file;
};

// GetPlatformBit, SetProgram and SetPlatformProgramFile all loop over this table, so a row added
// here reaches name lookup and both ways of storing files. A platform without a row can neither be
// named nor receive a program file.
constexpr PlatformName kPlatforms[] = {
    {"DX9", NSBRequirements::PLATFORM_DX9, NSBPass::FILE_DX9},
    {"XENON", NSBRequirements::PLATFORM_XENON, NSBPass::FILE_XENON},
    {"PS3", NSBRequirements::PLATFORM_PS3, NSBPass::FILE_PS3},
    {"D3D10", NSBRequirements::PLATFORM_D3D10, NSBPass::FILE_D3D10},
};

// Longer platform names are not looked at.
constexpr size_t kMaxPlatformNameLength = 63;

constexpr uint32_t kBinormalTangentMethodNi = 0x1000;
// Fills the high half of a pixel shader version, as Direct3D version tokens do, and leaves the low
// half for the major and minor numbers.
constexpr uint32_t kPixelShaderVersionMark = 0xFFFF0000;

} // namespace

// Compares without regard to case. A null, overlong or unknown name gives 0, which adds nothing
// when ORed into a mask, and nothing is reported here.
uint32_t NSFParseContext::GetPlatformBit(const char* name)
{
    if (!name || std::strlen(name) > kMaxPlatformNameLength) {
        return 0;
    }
    for (const PlatformName& platform : kPlatforms) {
        if (EngineStrEqualNoCase(name, platform.name)) {
            return platform.bit;
        }
    }
    return 0;
}

// --- implementations ---

void NSFParseContext::BeginImplementation(const char* name)
{
    // Cleared first so that without a shader the pointer stays null, and the setters that test it
    // then do nothing.
    m_pkImplementation = nullptr;
    if (m_pkShader) {
        // The index passed in is the next free one. With the counter at 2, a new name gets index 2
        // and the counter moves to 3; a name already held under index 0 comes back with 0, so the
        // counter stays at 2 and no number is skipped.
        m_pkImplementation = m_pkShader->GetImplementation(name, true, m_uiImplementationIndex);
        // A name used before continues its implementation under its old index.
        if (m_pkImplementation && m_pkImplementation->GetIndex() == m_uiImplementationIndex) {
            ++m_uiImplementationIndex;
        }
    }
    // Passes are numbered from 0 in each block, so a continued implementation has its pass 0
    // fetched again by the first pass block rather than a pass added after the earlier ones.
    m_uiPassIndex = 0;
}

void NSFParseContext::SetImplementationDescription(const char* description)
{
    if (m_pkImplementation) {
        m_pkImplementation->SetDescription(description ? description : "");
    }
}

void NSFParseContext::SetImplementationClassName(const char* className)
{
    if (m_pkImplementation) {
        m_pkImplementation->SetClassName(className);
    }
}

// Looks the name up without asking for creation, so the packing definition must already be in the
// shader when it is used. A missing one is reported and not stored; a found one is dropped
// silently if no implementation is open.
void NSFParseContext::UsePackingDef(const char* name)
{
    if (!m_pkShader) {
        return;
    }
    if (!m_pkShader->GetPackingDef(name, false)) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    PackingDefinition %s\n    at line %d\n    NOT FOUND!\n",
                                      GetFileName(), name, m_iLine);
    } else if (m_pkImplementation) {
        m_pkImplementation->SetPackingDef(name);
    }
}

void NSFParseContext::EndImplementation()
{
    // A pass with software vertex processing makes it a requirement of the implementation, in the
    // compiled file as the binary reader would (requirements made here widen the shader's ranges as
    // read ones do), so that a compiled file reads back and saves to the same bytes.
    if (m_pkImplementation && m_pkImplementation->RequireSoftwareVPOfPasses() && m_pkShader) {
        // Runs after the passes have been read, because the requirement is derived from them. The
        // dereference relies on RequireSoftwareVPOfPasses returning true only when the
        // implementation has requirements to find.
        m_pkShader->AddImplementationRequirements(*m_pkImplementation->FindRequirements(), true);
    }
    m_pkImplementation = nullptr;
    m_kImplementationMaps = MapCounters();
}

// --- requirements ---

void NSFParseContext::BeginRequirements()
{
    // Stays null outside an implementation, which turns the requirement setters that follow into
    // no-ops.
    m_pkRequirements = m_pkImplementation ? m_pkImplementation->GetRequirements() : nullptr;
}

void NSFParseContext::SetVertexShaderVersion(uint32_t version)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetVSVersion(version);
    }
}

void NSFParseContext::SetPixelShaderVersion(uint32_t version)
{
    if (m_pkRequirements) {
        // Only the low 16 bits of the argument count. For example, 0x0200 is stored as 0xFFFF0200,
        // and a value that already carries the mark comes out unchanged.
        m_pkRequirements->SetPSVersion(kPixelShaderVersionMark | (version & 0xFFFF));
    }
}

void NSFParseContext::SetUserVersion(uint32_t version)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetUserVersion(version);
    }
}

void NSFParseContext::SetRequiredPlatforms(uint32_t platforms)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetPlatformFlags(platforms);
    }
}

void NSFParseContext::SetBonesPerPartition(int32_t bones)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetBonesPerPartition(static_cast<uint32_t>(bones));
    }
}

// Warns but still returns a method value, 0x1000, so the caller has something to hand to
// SetBinormalTangentMethod and parsing can go on.
uint32_t NSFParseContext::ReportDeprecatedBinormalTangentMethod() const
{
    NiShaderRegistry::ReportError(1, 1,
                                  "* PARSE WARNING: %s\n    Deprecated value for BinormalTangentMethod Requirement\n"
                                  "    at line %d\n",
                                  GetFileName(), m_iLine);
    return kBinormalTangentMethodNi;
}

void NSFParseContext::SetBinormalTangentMethod(uint32_t method)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetBinormalTangentMethod(method);
    }
}

void NSFParseContext::SetBinormalTangentUVSource(int32_t source)
{
    if (m_pkRequirements) {
        m_pkRequirements->SetBinormalTangentUVSource(static_cast<uint32_t>(source));
    }
}

// Names are matched without regard to case, and an unknown name is ignored with no report. The
// fallback keyword marks software vertex processing as acceptable, which is separate from marking
// it as required.
void NSFParseContext::SetRequirementFlag(const char* name, bool value)
{
    if (!m_pkRequirements || !name) {
        return;
    }
    if (EngineStrEqualNoCase(name, "USESNIRENDERSTATE")) {
        m_pkRequirements->SetUsesNiRenderState(value);
    } else if (EngineStrEqualNoCase(name, "USESNILIGHTSTATE")) {
        m_pkRequirements->SetUsesNiLightState(value);
    } else if (EngineStrEqualNoCase(name, "SOFTWAREVPREQUIRED")) {
        m_pkRequirements->SetSoftwareVPRequired(value);
    } else if (EngineStrEqualNoCase(name, "SOFTWAREVPFALLBACK")) {
        m_pkRequirements->SetSoftwareVPAcceptable(value);
    }
}

void NSFParseContext::EndRequirements()
{
    if (m_pkShader && m_pkRequirements) {
        // Handed to the shader only at the end of the block, once the setters have filled the
        // requirements in. Doing it in BeginRequirements would pass on values from before this
        // block.
        m_pkShader->AddImplementationRequirements(*m_pkRequirements, true);
    }
    m_pkRequirements = nullptr;
}

// --- passes ---

void NSFParseContext::BeginPass()
{
    // Uses the current pass number without advancing it; EndPass does that, so the two calls must
    // stay paired or two blocks would land in the same pass.
    m_pkPass = m_pkImplementation ? m_pkImplementation->GetPass(m_uiPassIndex, true) : nullptr;
}

void NSFParseContext::EndPass()
{
    ++m_uiPassIndex;
    // Must be cleared here because BeginRenderStates prefers an open pass. If it were left set, a
    // render state block written after the pass, at implementation level, would change the pass
    // instead.
    m_pkPass = nullptr;
    m_kPassMaps = MapCounters();
}

// --- render states ---

void NSFParseContext::BeginRenderStates()
{
    m_pkStateGroup = nullptr;
    // The innermost open block wins: states go to the pass if there is one, else to the
    // implementation. With neither, the group is null and ApplyRenderState discards what it is
    // given.
    if (m_pkPass) {
        m_pkStateGroup = m_pkPass->GetRenderStateGroup();
    } else if (m_pkImplementation) {
        m_pkStateGroup = m_pkImplementation->GetRenderStateGroup();
    }
}

void NSFParseContext::EndRenderStates()
{
    m_pkStateGroup = nullptr;
}

void NSFParseContext::BeginRenderState(const char* name)
{
    const uint32_t state = NSBRenderStates::LookupState(name);
    // Starts each entry from a fresh pending state, so an invalid or deprecated name leaves it not
    // valid, and the value and apply steps that follow have no effect.
    m_kPending = PendingState();
    if (state == NSBRenderStates::INVALID) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    InvalidRenderState (%s)\n    at line %d\n",
                                      GetFileName(), name, m_iLine);
    } else if (state == NSBRenderStates::UNSUPPORTED) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s\n    DeprecatedRenderState (%s)\n    at line %d\n",
                                      GetFileName(), name, m_iLine);
    } else {
        m_kPending.state = state;
        m_kPending.valid = true;
    }
}

void NSFParseContext::SetPendingRenderStateValue(const char* valueName)
{
    if (!m_kPending.valid) {
        return;
    }
    uint32_t value = 0;
    if (!NSBRenderStates::LookupValue(m_kPending.state, valueName, value)) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    Invalid RenderStateValue (%s)\n    at line %d\n",
                                      GetFileName(), valueName, m_iLine);
        // A bad value cancels the whole entry, so ApplyRenderState does not write the state with a
        // leftover value.
        m_kPending.valid = false;
        return;
    }
    m_kPending.value = value;
}

void NSFParseContext::ApplyRenderState(bool save)
{
    if (m_kPending.valid && m_pkStateGroup) {
        m_pkStateGroup->SetState(m_kPending.state, m_kPending.value, save, false);
    }
    // Cleared whether or not the state was written, so one entry cannot be applied again by the
    // next.
    m_kPending.valid = false;
}

// Takes numbers that are already resolved, so no name lookup or check is done here.
// SetPendingSamplerState ends in this call once its own checks pass.
void NSFParseContext::SetPendingState(uint32_t state, uint32_t value)
{
    m_kPending.state = state;
    m_kPending.value = value;
    m_kPending.valid = true;
}

void NSFParseContext::SetPendingValue(uint32_t value)
{
    // Leaves the valid mark alone, so a value that follows a rejected state name still does not
    // get applied.
    m_kPending.value = value;
}

void NSFParseContext::DropPendingState()
{
    m_kPending.valid = false;
}

// --- programs ---

void NSFParseContext::SetProgram(uint32_t program, const char* file, const char* entryPoint, const char* target)
{
    if (!m_pkPass) {
        return;
    }
    // Writes the same file into each platform's slot, replacing files set earlier for single
    // platforms. Entry point and target are stored once per program, not per platform, and a null
    // for either leaves the stored one as it was.
    for (const PlatformName& platform : kPlatforms) {
        m_pkPass->SetProgramFile(program, platform.file, file);
    }
    if (entryPoint) {
        m_pkPass->SetProgramEntryPoint(program, entryPoint);
    }
    if (target) {
        m_pkPass->SetProgramShaderTarget(program, target);
    }
}

void NSFParseContext::SetPlatformProgramFile(uint32_t program, const char* file)
{
    if (!m_pkPass) {
        return;
    }
    for (const PlatformName& platform : kPlatforms) {
        // With a mask of the DX9 and PS3 bits, two slots are written and the XENON and D3D10 slots
        // keep what they had. An empty mask writes nothing.
        if ((m_uiPlatformMask & platform.bit) != 0) {
            m_pkPass->SetProgramFile(program, platform.file, file);
        }
    }
}

void NSFParseContext::SetProgramEntryPoint(uint32_t program, const char* entryPoint)
{
    if (m_pkPass) {
        m_pkPass->SetProgramEntryPoint(program, entryPoint);
    }
}

void NSFParseContext::SetProgramShaderTarget(uint32_t program, const char* target)
{
    if (m_pkPass) {
        m_pkPass->SetProgramShaderTarget(program, target);
    }
}

// The flag set here is not only local to the pass: EndImplementation asks the implementation to
// derive a requirement from its passes' flags.
void NSFParseContext::SetPassSoftwareVP(bool softwareVP)
{
    if (m_pkPass) {
        m_pkPass->SetSoftwareVP(softwareVP);
    }
}
