// NSBImplementation and NSBPass on Direct3D 10: an implementation's requirements, constant maps,
// render states and passes copied into an NiD3D10BinaryShader.
#include "engine/shaderlib/NSBImplementation.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/main/render/NiShaderRegistry.h"

namespace {

// A new group with the states, or null for a missing or empty state group. False when the group
// has entries but could not be applied.
bool BuildGroup(const NSBStateGroup* states, NiD3D10RenderStateGroupPtr& group)
{
    // The output is cleared first, so a group left over from the caller never survives an empty or
    // failed conversion. A true result with a null group therefore means there was nothing to
    // apply, and callers must not treat it as an error.
    group = nullptr;
    if (!states || states->GetStateCount() == 0) {
        return true;
    }
    group = new NiD3D10RenderStateGroup;
    if (!states->ApplyRenderStates(group)) {
        group = nullptr;
        return false;
    }
    return true;
}

// The Direct3D 10 map of `programType` made from the description map (null for an empty slot).
NiPointer<NiD3D10ShaderConstantMap> ConvertMap(const NSBConstantMap* map, uint32_t programType,
                                               const NiShaderInfo* info)
{
    if (!map) {
        return nullptr;
    }
    // Each getter checks the map's own program type again, so a map stored in the wrong list
    // converts to null instead of reaching the wrong stage.
    switch (programType) {
    case NSBConstantMap::PROGRAM_VERTEX:
        return map->GetD3D10VertexConstantMap(info);
    case NSBConstantMap::PROGRAM_GEOMETRY:
        return map->GetD3D10GeometryConstantMap(info);
    default:
        return map->GetD3D10PixelConstantMap(info);
    }
}

// These values also index the three-element list arrays built by both callers, which are ordered
// vertex, pixel, geometry. The constants must therefore stay within 0 to 2 and match that order;
// SetupShaderPass also uses them for the pass's program files, entry points and targets.
constexpr uint32_t kProgramTypes[] = {NSBConstantMap::PROGRAM_VERTEX, NSBConstantMap::PROGRAM_PIXEL,
                                      NSBConstantMap::PROGRAM_GEOMETRY};

// Every slot of the three description lists into `set(programType, index, map)`, empty slots as null.
template <class Set>
void ConvertMaps(NSBConstantMapList* const (&lists)[3], const NiShaderInfo* info, Set set)
{
    // A missing list is skipped, but a null map inside a list is still passed to `set`, so the
    // index of every later map stays the same as in the description.
    for (uint32_t type : kProgramTypes) {
        const NSBConstantMapList* list = lists[type];
        for (unsigned int i = 0; list && i < list->GetCount(); ++i) {
            set(type, i, ConvertMap(list->GetAt(i), type, info));
        }
    }
}

} // namespace

// Fills the shader in the order requirements, constant maps, render states, passes. Any failure
// returns false at once and leaves the shader partly filled, so the caller has to discard it.
// GetD3D10Shader does that, and runs the vertex description and Initialize only after this has
// succeeded.
bool NSBImplementation::SetupNiD3D10BinaryShader(NiD3D10BinaryShader& shader, const NiShaderInfo* info)
{
    if (const NSBRequirements* requirements = FindRequirements()) {
        shader.SetConfigurationFlag(requirements->UsesNiRenderState());
        shader.SetRequirementValues({requirements->GetBonesPerPartition(), requirements->GetBoneMatrixRegisters(),
                                     requirements->GetBoneCalcMethod(), requirements->GetBinormalTangentMethod(),
                                     requirements->GetBinormalTangentUVSource()});
    } else {
        // Without requirements the shader still gets a full set of values, so nothing from its
        // creation callback remains in these fields.
        shader.SetConfigurationFlag(false);
        shader.SetRequirementValues({0, 0, 0, 0, 0xFFFF});
    }
    shader.SetImplementationUserDefinedDataSet(m_spUserDefinedDataSet);

    NSBConstantMapList* const lists[3] = {&m_kVertexMaps, &m_kPixelMaps, &m_kGeometryMaps};
    // The map arrives as a raw pointer taken from a temporary that ends with the call, so
    // SetConstantMap has to take its own reference before it returns.
    ConvertMaps(lists, info, [&](uint32_t type, unsigned int i, NiD3D10ShaderConstantMap* map) {
        shader.SetConstantMap(type, i, map);
    });

    NiD3D10RenderStateGroupPtr group;
    if (!BuildGroup(m_pkRenderStateGroup.get(), group)) {
        return false;
    }
    shader.SetRenderStateGroup(group);

    // Counts the passes actually stored, apart from the description index. Null passes leave no
    // gap: with passes at 0 and 2 and null at 1, the shader receives them as 0 and 1.
    uint32_t stored = 0;
    for (unsigned int i = 0; i < GetPassCount(); ++i) {
        NSBPass* pass = GetPass(i, false);
        if (!pass) {
            continue;
        }
        const char* vertexFile = pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_D3D10);
        // Only a pass that names a Direct3D 10 vertex program needs a packing definition; a null
        // or empty file name lets the pass through without one.
        if (vertexFile && *vertexFile && !m_kPackingDef.IsSet()) {
            NiShaderRegistry::ReportError(1, 0,
                                          "* ERROR:  NSBD3D10Implementation::SetupNiD3D10BinaryShader\n"
                                          "Failed to find packing definition for implementation that uses vertex "
                                          "shaders.\n"
                                          "Shader %s, implementation %s\n",
                                          shader.GetName().CStr() ? shader.GetName().CStr() : "",
                                          GetName() ? GetName() : "");
            return false;
        }
        // The implementation's setting can only switch the pass's flag on. A pass that has it set
        // already keeps it when the implementation does not ask for it.
        if (m_bSoftwareVP) {
            pass->SetSoftwareVP(true);
        }
        NiD3D10PassPtr d3dPass = new NiD3D10Pass;
        if (!pass->SetupShaderPass(*d3dPass, info)) {
            return false;
        }
        // The user data must use the same index as the pass, so `stored` is advanced only in the
        // call after it.
        shader.SetPassUserDefinedDataSet(stored, pass->GetUserDefinedDataSet());
        shader.SetPass(stored++, d3dPass);
    }
    // Caching comes last, so a shader that failed above is never kept here. GetD3D10Shader
    // releases the cached shader again if one of its later steps fails.
    SetCachedShader(&shader);
    return true;
}

// Bits 20-23 are looked at first: a kind of 1 to 9, or flags of 0, pass unchanged. Otherwise bits
// 24-27 choose, and only the low 16 bits survive: 0x01000002 becomes 0xA00002 and 0x02000003
// becomes 0xB00003. Flags such as 0x5, with neither field set, are invalid and make
// SetupShaderPass fail.
uint32_t NSBPass::ConvertD3D10TextureFlags(uint32_t flags, bool& valid)
{
    valid = true;
    const uint32_t kind = (flags >> 20) & 0xF;
    if (flags == 0 || (kind >= 1 && kind <= 9)) {
        return flags;
    }
    switch ((flags >> 24) & 0xF) {
    case 1:
        return 0xA00000 | (flags & 0xFFFF);  // a decal
    case 2:
        return 0xB00000 | (flags & 0xFFFF);  // a shader map
    default:
        valid = false;
        return 0;
    }
}

bool NSBPass::SetupShaderPass(NiD3D10Pass& pass, const NiShaderInfo* info)
{
    NiD3D10RenderStateGroupPtr group;
    if (!BuildGroup(m_pkRenderStateGroup.get(), group)) {
        return false;
    }
    // The pass's group is set before the stages are read, because their sampler states are added
    // to this same group.
    pass.SetRenderStateGroup(group);

    NSBConstantMapList* const lists[3] = {&m_kVertexMaps, &m_kPixelMaps, &m_kGeometryMaps};
    ConvertMaps(lists, info, [&](uint32_t type, unsigned int i, NiD3D10ShaderConstantMap* map) {
        pass.SetConstantMap(type, i, map);
    });

    for (uint32_t type : kProgramTypes) {
        pass.SetProgramFileName(type, GetProgramFile(type, FILE_D3D10));
        pass.SetProgramEntryPoint(type, GetProgramEntryPoint(type));
        pass.SetProgramTarget(type, GetProgramShaderTarget(type));
    }

    // Checked before any sampler is named. Null stages count towards the limit too.
    if (GetStageCount() > NiD3D10Pass::MAX_TEXTURES) {
        return false;
    }
    for (unsigned int i = 0; i < GetStageCount(); ++i) {
        const NSBTextureStage* stage = m_kStages.GetAt(i);
        if (!stage) {
            continue;
        }
        // The pass's own count gives the sampler number, not `i`, so a null stage does not use one
        // up.
        const uint32_t sampler = pass.GetSamplerCount();
        pass.SetSamplerName(sampler, stage->GetName() ? stage->GetName() : "");
        if (const NSBStateGroup* samplerStates = stage->FindSamplerStageGroup()) {
            // A pass without render states has no group yet, so the first stage with sampler
            // states creates it and later stages share it.
            if (!pass.GetRenderStateGroup()) {
                pass.SetRenderStateGroup(new NiD3D10RenderStateGroup);
            }
            // The result can be ignored: an empty sampler group answers false and simply adds no
            // settings.
            samplerStates->ApplySamplerStates(pass.GetRenderStateGroup(), sampler);
        }
    }

    // Texture records, or one per stage when the pass has none.
    const bool fromStages = GetTextureCount() == 0;
    // The choice is made once for the whole pass; a single texture record is enough for the
    // stages' own texture flags to be left unused.
    const unsigned int count = fromStages ? GetStageCount() : GetTextureCount();
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        uint32_t flags = 0;
        uint16_t objectTexture = 0;
        if (fromStages) {
            const NSBTextureStage* stage = m_kStages.GetAt(i);
            if (!stage) {
                continue;
            }
            name = stage->GetName();
            flags = stage->GetTextureFlags();
            objectTexture = stage->GetObjTextureFlags();
        } else {
            const NSBTexture* texture = m_kTextures.GetAt(i);
            if (!texture) {
                continue;
            }
            name = texture->GetName();
            flags = texture->GetTextureFlags();
            objectTexture = texture->GetObjTextureFlags();
        }
        bool valid = false;
        const uint32_t converted = ConvertD3D10TextureFlags(flags, valid);
        // One texture with flags that cannot be converted fails the whole pass, and with it the
        // implementation.
        if (!valid) {
            return false;
        }
        const uint32_t slot = pass.AddTextureSlot();
        // When no slot is given the texture is dropped and the setup goes on.
        if (slot != NiD3D10Pass::NO_TEXTURE_SLOT) {
            pass.SetTexture(slot, name ? name : "", converted, 0, objectTexture);
        }
    }
    return true;
}
