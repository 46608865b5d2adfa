// Texture stages, samplers and textures of a pass: their blocks, stage and sampler states, texture
// sources and texture transformations.
#include "engine/shaderlib/NSFParseContext.h"

#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBPass.h"
#include "engine/shaderlib/NSBShader.h"

#include <iterator>

namespace {

// Texture flags: where the texture comes from (bits 20 to 27) and the decal or attribute slot.
constexpr uint32_t kKeepAllButMap = 0xF0FFFFFF;
// Clears bits 20 to 27, while the map mask above clears only 24 to 27. Both keep bits 28 to 31, so
// a set kUseMapIndex survives a later change of map or source.
constexpr uint32_t kKeepAllButSource = 0xF00FFFFF;
constexpr uint32_t kDecalSource = 0x1000000;
constexpr uint32_t kAttributeSource = 0x2000000;
constexpr uint32_t kUseMapIndex = 0x10000000;

// Texture-transform flags: where the transformation comes from.
constexpr uint32_t kTransformFromGlobal = 0x10000000;
constexpr uint32_t kTransformFromConstant = 0x20000000;

// A 4x4 matrix, the only size SetStageTransformConstant accepts.
constexpr uint32_t kMatrixFloats = 16;

// Names of the sampler states that report deprecated values, by state.
constexpr const char* kSamplerStateNames[] = {
    "TSAMP_ADDRESSU", "TSAMP_ADDRESSV", "TSAMP_ADDRESSW", nullptr, "TSAMP_MAGFILTER", "TSAMP_MINFILTER",
    "TSAMP_MIPFILTER",
};
// Keeps the table in step with the sampler state numbers, since a state indexes it directly. The
// null entry marks a state whose deprecated value is not reported.
static_assert(std::size(kSamplerStateNames) == NSFParseContext::SAMPLER_MIPFILTER + 1);

// Object types whose objects carry a texture: environment, projected shadow, projected light and fog
// maps.
bool IsTextureObject(uint32_t type)
{
    // A range test, so it depends on the four map types staying next to each other in the
    // enumeration, with the environment map first and the fog map last.
    return type >= NiShaderMappingTable::OBJECT_ENVIRONMENT_MAP && type <= NiShaderMappingTable::OBJECT_FOG_MAP;
}

// The object texture flags naming an object: its type in the high byte, its index in the low one.
uint16_t ObjectTextureFlags(const NSBObjectTable::ObjectDesc& object)
{
    // Type 2 with index 3 gives 0x0203. Each part must fit in 8 bits: a larger index would run
    // into the type, and the cast drops the upper bits of a larger type.
    return static_cast<uint16_t>((static_cast<uint32_t>(object.GetType()) << 8) |
                                 static_cast<uint32_t>(object.GetIndex()));
}

} // namespace

// --- blocks ---

void NSFParseContext::BeginStage(int32_t index)
{
    m_pkStage = m_pkPass ? m_pkPass->GetStage(static_cast<uint32_t>(index), true) : nullptr;
    if (m_pkStage) {
        // Turns the transformation off until an entry in this block turns it on, so a stage that
        // is opened again does not keep one from before.
        m_pkStage->SetTextureTransform(false);
    }
}

void NSFParseContext::BeginSampler(bool indexGiven, int32_t index, const char* name)
{
    m_pkStage = nullptr;
    if (!m_pkPass) {
        return;
    }
    // A sampler without an index is a new stage at the end.
    const uint32_t stage = indexGiven ? static_cast<uint32_t>(index) : m_pkPass->GetStageCount();
    // With two stages present, a sampler without an index becomes stage 2. The index and the count
    // share one numbering, so samplers with and without an index can be mixed within a pass.
    m_pkStage = m_pkPass->GetStage(stage, true);
    if (m_pkStage) {
        m_pkStage->SetName(name ? name : "");
    }
}

void NSFParseContext::EndStage()
{
    m_pkStage = nullptr;
}

void NSFParseContext::BeginTexture(bool indexGiven, int32_t index, const char* name)
{
    m_pkTexture = nullptr;
    if (!m_pkPass) {
        return;
    }
    // Follows the same rule as samplers, but counts the pass's textures, which are numbered apart
    // from its stages.
    const uint32_t slot = indexGiven ? static_cast<uint32_t>(index) : m_pkPass->GetTextureCount();
    m_pkTexture = m_pkPass->GetTexture(slot, true);
    if (m_pkTexture) {
        m_pkTexture->SetName(name ? name : "");
    }
}

void NSFParseContext::EndTexture()
{
    m_pkTexture = nullptr;
}

// --- stage states and transformations ---

void NSFParseContext::ApplyStageState(bool save)
{
    // Uses the same pending state as render states but writes it to the stage's own group. It is
    // dropped afterwards even if no stage is open, so it cannot reach the next entry.
    if (m_kPending.valid && m_pkStage) {
        m_pkStage->GetTextureStageGroup()->SetState(m_kPending.state, m_kPending.value, save, false);
    }
    m_kPending.valid = false;
}

void NSFParseContext::ReportDeprecatedStageState(const char* state)
{
    NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s\n    DeprecatedTextureStageState (%s)\n    at line %d\n",
                                  GetFileName(), state, m_iLine);
    // Drops the state so that an apply call following the warning writes nothing.
    DropPendingState();
}

void NSFParseContext::UseStageMapIndex()
{
    if (m_pkStage) {
        // Adds one bit and leaves the map and source bits as they are, so it can come before or
        // after SetTextureMap.
        m_pkStage->SetTextureFlags(m_pkStage->GetTextureFlags() | kUseMapIndex);
    }
}

void NSFParseContext::EnableStageTransform()
{
    if (m_pkStage) {
        m_pkStage->SetTextureTransform(true);
    }
}

void NSFParseContext::SetStageTransformGlobal(uint32_t option, const char* name)
{
    if (!m_pkStage) {
        return;
    }
    m_pkStage->SetTextureTransformFlags(option | kTransformFromGlobal);
    m_pkStage->SetGlobalName(name);
    // BeginStage switched the transformation off, so setting the flags and the global name alone
    // would not enable it.
    m_pkStage->SetTextureTransform(true);
}

void NSFParseContext::SetStageTransformConstant(uint32_t option)
{
    // The matrix is taken from the floats collected in the context, and there must be exactly 16.
    // With 15 or 17 the stage is left untouched and nothing is reported.
    if (!m_pkStage || m_kFloats.size() != kMatrixFloats) {
        return;
    }
    m_pkStage->SetTextureTransformFlags(option | kTransformFromConstant);
    m_pkStage->SetTextureTransformation(m_kFloats.data());
    m_pkStage->SetTextureTransform(true);
}

// --- texture sources ---

template <class Change>
void NSFParseContext::ChangeTextureFlags(Change change)
{
    // An open stage takes precedence over an open texture, so EndStage must run before entries of
    // a texture block can reach their texture. With neither open the change is dropped. The
    // callback gets the current flags and returns the full new value, so it has to keep the bits
    // it does not own.
    if (m_pkStage) {
        m_pkStage->SetTextureFlags(change(m_pkStage->GetTextureFlags()));
    } else if (m_pkTexture) {
        m_pkTexture->SetTextureFlags(change(m_pkTexture->GetTextureFlags()));
    }
}

void NSFParseContext::SetObjectTextureFlags(uint16_t flags)
{
    if (m_pkStage) {
        m_pkStage->SetObjTextureFlags(flags);
    } else if (m_pkTexture) {
        m_pkTexture->SetObjTextureFlags(flags);
    }
}

void NSFParseContext::SetTextureMap(uint32_t map)
{
    // The map value is expected to lie in bits 24 to 27. Flags of 0x12000000 with map 0x03000000
    // become 0x13000000: the old map 2 is replaced and the map index bit stays.
    ChangeTextureFlags([map](uint32_t flags) { return (flags & kKeepAllButMap) | map; });
}

void NSFParseContext::SetDecalTexture(int32_t decal)
{
    const uint32_t source = static_cast<uint32_t>(decal) | kDecalSource;
    ChangeTextureFlags([source](uint32_t flags) { return (flags & kKeepAllButSource) | source; });
}

// Looks for an attribute first and for an object only if there is no such attribute, so an
// attribute hides an object of the same name. Both must be declared before this use.
void NSFParseContext::SetTextureFromAttribute(const char* name)
{
    if (!m_pkShader) {
        return;
    }
    // Only the shader's own attributes name textures; global ones do not.
    if (const NSBAttributeDesc* attribute = m_pkShader->GetAttributeTable()->GetAttributeByName(name)) {
        uint32_t slot = 0;
        const char* file = nullptr;
        // An attribute that exists but yields no texture ends the search with an error; an object
        // of the same name is not tried.
        if (!attribute->GetTexture(slot, file)) {
            NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    GetValue_Texture at line %d\n    Attribute name = %s\n",
                                          GetFileName(), m_iLine, name);
            return;
        }
        const uint32_t source = slot | kAttributeSource;
        ChangeTextureFlags([source](uint32_t flags) { return (flags & kKeepAllButSource) | source; });
        return;
    }
    const NSBObjectTable::ObjectDesc* object = m_pkShader->GetObjectTable()->GetObjectByName(name);
    if (!object) {
        NiShaderRegistry::ReportError(1, 1,
                                      "* PARSE ERROR: %s\n    TextureNotFound at line %d\n    Attribute/Object name = %s\n",
                                      GetFileName(), m_iLine, name);
    } else if (!IsTextureObject(static_cast<uint32_t>(object->GetType()))) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE ERROR: %s\n    InvalidObjectType at line %d\n    Object name = %s\n",
                                      GetFileName(), m_iLine, name);
    } else {
        // Objects are recorded in the separate object texture flags, so the ordinary texture flags
        // are not changed on this path.
        SetObjectTextureFlags(ObjectTextureFlags(*object));
    }
}

void NSFParseContext::SetTextureFromObject(const char* name)
{
    if (!m_pkShader) {
        return;
    }
    const NSBObjectTable::ObjectDesc* object = m_pkShader->GetObjectTable()->GetObjectByName(name);
    if (!object) {
        NiShaderRegistry::ReportError(1, 0, "* PARSE ERROR: %s\n    GetObjectByName at line %d\n    Local name = %s\n",
                                      GetFileName(), m_iLine, name);
        return;
    }
    SetObjectTextureFlags(ObjectTextureFlags(*object));
}

// --- sampler states ---

uint32_t NSFParseContext::UseMapValue()
{
    // The mark lets SetPendingSamplerState tell this use of DEPRECATED_VALUE from a truly
    // deprecated value, so it must be set before that call sees the returned value.
    m_bUseMapValue = true;
    return DEPRECATED_VALUE;
}

void NSFParseContext::SetPendingSamplerState(uint32_t state, uint32_t value)
{
    // Dropped before the checks, so both early returns leave nothing for ApplySamplerState to
    // write.
    DropPendingState();
    if (state == SAMPLER_ADDRESSW && m_bUseMapValue) {
        NiShaderRegistry::ReportError(1, 0,
                                      "* PARSE ERROR: %s\n    UseMapValue not allowed for TSAMP_ADDRESSW SamplerState\n"
                                      "    at line %d\n",
                                      GetFileName(), m_iLine);
        return;
    }
    // The bounds check comes before the index, as states past SAMPLER_MIPFILTER have no entry. For
    // those, and for the null entry, the value is passed on without the deprecation check.
    const char* stateName = state < std::size(kSamplerStateNames) ? kSamplerStateNames[state] : nullptr;
    // DEPRECATED_VALUE for TSAMP_MAGFILTER is reported and dropped when written directly, but is
    // kept as pending when it came from UseMapValue.
    if (stateName && value == DEPRECATED_VALUE && !m_bUseMapValue) {
        NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s\n    Deprecated value for %s SamplerState\n    at line %d\n",
                                      GetFileName(), stateName, m_iLine);
        return;
    }
    SetPendingState(state, value);
}

void NSFParseContext::ReportDeprecatedSamplerState(const char* state)
{
    NiShaderRegistry::ReportError(1, 1, "* PARSE WARNING: %s\n    DeprecatedSamplerState (%s)\n    at line %d\n",
                                  GetFileName(), state, m_iLine);
    DropPendingState();
}

void NSFParseContext::ApplySamplerState(bool save)
{
    if (m_kPending.valid && m_pkStage) {
        // The map value mark goes along with the state, so it must still be set at this point;
        // EndSamplerEntry clears it only after the write.
        m_pkStage->GetSamplerStageGroup()->SetState(m_kPending.state, m_kPending.value, save, m_bUseMapValue);
    }
    m_kPending.valid = false;
    EndSamplerEntry();
}

// ApplySamplerState ends with this call even when nothing was written. If the mark stayed set, the
// next entry's deprecated value would pass unreported and a following TSAMP_ADDRESSW entry would
// be refused.
void NSFParseContext::EndSamplerEntry()
{
    // The mark belongs to the entry that wrote USEMAPVALUE.
    m_bUseMapValue = false;
}
