// NSBShader on Direct3D 9: choosing the implementation the renderer can run and building the
// NiBinaryShader from it. The traces of these steps go to the engine's debug trace, which shows
// nothing in this program, and are left out.
#include "engine/shaderlib/NSBShader.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"
#include "engine/shaderlib/NiBinaryShader.h"

#include <algorithm>
#include <vector>

// <windows.h> (through the Direct3D headers) renames GetClassName; the implementation's own is meant.
#undef GetClassName

namespace {

// Never null: SetClassCreateCallback puts the default back for a null callback, so GetD3DShader
// can call it unchecked.
NSBShader::ClassCreateCallback s_pfnClassCreate = NSBShader::DefaultCreateNiBinaryShader;

} // namespace

NSBSelectionCriteria NSBSelectionCriteria::FromRenderer(NiRenderer* renderer)
{
    NSBSelectionCriteria criteria;
    auto* dx9 = NiTypeCastTo<NiDX9Renderer>(renderer);
    if (!dx9) {
        return criteria;
    }
    // pixel max, min, target; vertex max, min, target; user max, min, target; platforms
    const uint32_t* record = dx9->GetShaderVersionRecord();
    // Each range takes three words of the record, so pixel starts at word 0, vertex at 3 and user
    // at 6, with the platforms in word 9. A target above the maximum is lowered to it: maximum 2
    // with target 3 gives target 2. No geometry range is read, so that one keeps its defaults.
    const auto range = [](const uint32_t* words) {
        Range r{words[0], words[1], words[2]};
        r.target = r.target > r.maximum ? r.maximum : r.target;
        return r;
    };
    criteria.pixel = range(record);
    criteria.vertex = range(record + 3);
    criteria.user = range(record + 6);
    criteria.platforms = record[9];
    criteria.softwareVertexProcessing = dx9->GetSWVertexProcessing() || dx9->GetMixedVertexProcessing();
    return criteria;
}

NSBSelectionCriteria::Versions NSBSelectionCriteria::EffectiveVersions(const NSBRequirements* requirements)
{
    Versions versions;
    if (requirements) {
        // A version of 0 stands for none and is replaced by the NO_ value of its kind, which is
        // what callers then compare. Without requirements the defaults of Versions stand.
        const auto pick = [](uint32_t version, uint32_t none) { return version ? version : none; };
        versions.vertex = pick(requirements->GetVSVersion(), NO_VERTEX_VERSION);
        versions.geometry = pick(requirements->GetGSVersion(), NO_GEOMETRY_VERSION);
        versions.pixel = pick(requirements->GetPSVersion(), NO_PIXEL_VERSION);
        versions.user = pick(requirements->GetUserVersion(), NO_USER_VERSION);
    }
    return versions;
}

void NSBShader::SetClassCreateCallback(ClassCreateCallback callback)
{
    s_pfnClassCreate = callback ? callback : DefaultCreateNiBinaryShader;
}

NSBShader::ClassCreateCallback NSBShader::GetClassCreateCallback()
{
    return s_pfnClassCreate;
}

NiBinaryShader* NSBShader::DefaultCreateNiBinaryShader(const char*)
{
    return nullptr;
}

// Returns 0 when the renderer cannot run the implementation, 2 when all its versions equal the
// renderer's targets, and 1 otherwise; the callers here only test for non-zero. It can also turn
// on the implementation's software vertex processing, which GetBestImplementation reads
// afterwards.
uint32_t NSBShader::IsImplementationValid(NSBImplementation* implementation, const NSBSelectionCriteria& criteria)
{
    if (!implementation) {
        return 0;
    }
    const NSBRequirements* requirements = implementation->GetRequirements();
    const NSBSelectionCriteria::Versions v = NSBSelectionCriteria::EffectiveVersions(requirements);
    // No platform flags means any platform. Otherwise one shared bit is enough: against platforms
    // 2, flags 3 pass and flags 1 are refused.
    if (requirements->GetPlatformFlags() != 0 && (requirements->GetPlatformFlags() & criteria.platforms) == 0) {
        return 0;
    }
    // A pixel version above the maximum is final, while a vertex version may still fall back to
    // software below.
    if (v.pixel > criteria.pixel.maximum) {
        return 0;
    }
    const bool hardwareFits = v.vertex <= criteria.vertex.maximum;
    // Software processing comes in when it is required, even if the hardware would do, or when the
    // vertex version is too high. With maximum 2, version 3 passes this step only if the
    // implementation requires or accepts software processing and the renderer offers it.
    if (requirements->GetSoftwareVPRequired() || !hardwareFits) {
        if (!requirements->GetSoftwareVPRequired() && !requirements->GetSoftwareVPAcceptable()) {
            return 0;
        }
        if (!criteria.softwareVertexProcessing) {
            return 0;
        }
        implementation->SetSoftwareVP(true);
    }
    if (v.vertex < criteria.vertex.minimum || v.geometry < criteria.geometry.minimum ||
        v.pixel < criteria.pixel.minimum || v.user < criteria.user.minimum || v.user > criteria.user.maximum) {
        return 0;
    }
    const bool atTargets = v.vertex == criteria.vertex.target && v.geometry == criteria.geometry.target &&
                           v.pixel == criteria.pixel.target && v.user == criteria.user.target;
    return atTargets ? 2 : 1;
}

// Works in two passes: the first gathers the implementations the renderer can run, each once, and
// the second returns the first of them that also stays within the renderer's targets. Order
// decides, not the highest version: with pixel target 3, a fitting implementation for 2 listed
// before one for 3 is taken.
NSBImplementation* NSBShader::GetBestImplementation(NiRenderer* renderer)
{
    const NSBSelectionCriteria criteria = NSBSelectionCriteria::FromRenderer(renderer);
    std::vector<NSBImplementation*> valid;
    for (unsigned int i = 0; i < GetImplementationCount(); ++i) {
        NSBImplementation* implementation = GetImplementationByIndex(i);
        if (implementation && IsImplementationValid(implementation, criteria) != 0 &&
            std::find(valid.begin(), valid.end(), implementation) == valid.end()) {
            valid.push_back(implementation);
        }
    }
    for (NSBImplementation* implementation : valid) {
        const NSBSelectionCriteria::Versions v =
            NSBSelectionCriteria::EffectiveVersions(implementation->FindRequirements());
        // Being valid is not enough here: with target 2 and maximum 3, vertex version 3 is valid
        // but fits only through software processing. IsImplementationValid may have set the flag
        // read here, so the first pass has to be complete.
        const bool vertexFits = v.vertex <= criteria.vertex.target ||
                                (criteria.softwareVertexProcessing && implementation->GetSoftwareVP());
        if (v.vertex >= criteria.vertex.minimum && vertexFits && v.geometry >= criteria.geometry.minimum &&
            v.geometry <= criteria.geometry.target && v.pixel >= criteria.pixel.minimum &&
            v.pixel <= criteria.pixel.target && v.user >= criteria.user.minimum && v.user <= criteria.user.target) {
            return implementation;
        }
    }
    NiShaderRegistry::ReportError(1, 0, "* ERROR: Unable to find usable implementation for %s\n",
                                  GetName() ? GetName() : "");
    return nullptr;
}

// Chooses an implementation, creates the shader object and fills it in. The result is null when no
// implementation is chosen, or when the set-up, the vertex declaration or the initialization
// fails.
NiPointer<NiBinaryShader> NSBShader::GetD3DShader(NiRenderer* renderer, uint32_t index)
{
    const NSBSelectionCriteria criteria = NSBSelectionCriteria::FromRenderer(renderer);
    bool best = false;
    NSBImplementation* implementation = ChooseImplementation(
        index, [&](NSBImplementation* candidate) { return IsImplementationValid(candidate, criteria) != 0; },
        [&] { return GetBestImplementation(renderer); }, best);
    if (!implementation) {
        return nullptr;
    }

    NiBinaryShaderPtr shader = s_pfnClassCreate(implementation->GetClassName());
    // The default callback returns null for every class name, which leads to a plain
    // NiBinaryShader.
    if (!shader) {
        shader = new NiBinaryShader;
    }
    shader->SetD3DRenderer(NiTypeCastTo<NiDX9Renderer>(renderer));
    shader->SetName(NiSharedString(GetName()));
    shader->SetImplementation(index);
    shader->SetDefaultImplementation(best);

    HandUserData(*shader, implementation);

    // The answer is ignored, so a stage naming an unknown global does not stop the build. Up to
    // the release below there must be no early return, or the registered constants would stay
    // behind; failures are carried in `built` instead.
    RegisterGlobalTextureStageVariables(implementation);
    bool built = implementation->SetupNiBinaryShader(*shader, GetShaderInfo());
    NiPointer<NiD3DShaderDeclaration> declaration;
    // An implementation without a packing definition goes on with a null declaration. One that
    // names a definition must get a declaration from it, so an unknown name fails the build.
    if (built && implementation->GetPackingDef()) {
        NSBPackingDef* packing = GetPackingDef(implementation->GetPackingDef(), false);
        declaration = packing ? packing->BuildDeclaration(renderer) : nullptr;
        built = declaration != nullptr;
    }
    if (built) {
        shader->SetVertexDeclaration(declaration);
    }
    ReleaseGlobalTextureStageVariables(implementation);
    if (built) {
        built = shader->Initialize();
    }
    if (!built) {
        // The implementation may already keep this shader; it must not outlive the failure.
        if (implementation->GetCachedShader() == shader) {
            // The comparison above means that a different shader kept by the implementation stays
            // in place.
            implementation->ReleaseCachedShader();
        }
        return nullptr;
    }
    return shader;
}

bool NSBShader::ForEachGlobalStageAttribute(NSBImplementation* implementation,
                                            const std::function<void(NSBAttributeDesc&)>& use)
{
    // Stages whose transform comes from a global (flag value 1 in bits 28-31) name an attribute of the
    // global table; a name the table lacks makes the answer false.
    bool result = true;
    for (unsigned int p = 0; implementation && p < implementation->GetPassCount(); ++p) {
        NSBPass* pass = implementation->GetPass(p, false);
        for (unsigned int s = 0; pass && s < pass->GetStageCount(); ++s) {
            const NSBTextureStage* stage = pass->GetStage(s, false);
            // The shift leaves the top four bits: 0x10000002 gives 1 and is used, 0x20000002 gives
            // 2 and is skipped.
            if (!stage || (stage->GetTextureTransformFlags() >> 28) != 1) {
                continue;
            }
            NSBAttributeDesc* attribute = GetGlobalAttributeTable()->GetAttributeByName(stage->GetGlobalName());
            if (!attribute) {
                // The walk goes on after a missing name, so the attributes of the other stages are
                // still handled.
                result = false;
                continue;
            }
            use(*attribute);
        }
    }
    return result;
}

bool NSBShader::RegisterGlobalTextureStageVariables(NSBImplementation* implementation)
{
    return ForEachGlobalStageAttribute(implementation, [](NSBAttributeDesc& attribute) {
        // Starting from the identity gives the constant a defined value even if GetMatrix4 writes
        // nothing.
        float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        attribute.GetMatrix4(matrix);
        NiShaderRegistry::AddGlobalConstant(NiSharedString(attribute.GetName()), attribute.GetAttributeType(),
                                            sizeof(matrix), matrix);
    });
}

bool NSBShader::ReleaseGlobalTextureStageVariables(NSBImplementation* implementation)
{
    // This is the same walk as for registering, so adds and releases pair up: two stages naming
    // one attribute add it twice and release it twice.
    return ForEachGlobalStageAttribute(implementation, [](NSBAttributeDesc& attribute) {
        NiShaderRegistry::ReleaseGlobalConstant(NiSharedString(attribute.GetName()));
    });
}

NiShaderInfo* NSBShader::GetShaderInfo()
{
    // Built on the first call and kept, so later changes to the shader do not reach it.
    // InsertShader asks for it, so a shader must be completely loaded before it goes into a
    // library.
    if (m_spShaderInfo) {
        return m_spShaderInfo;
    }
    NiShaderInfoPtr info = new NiShaderInfo;
    info->SetName(GetName());
    info->SetDescription(GetDescription());
    const auto widen = [](const VersionRange& range, auto add) {
        if (range.minimum <= range.maximum) {
            add(range.minimum);
            add(range.maximum);
        }
    };
    widen(m_kVertex, [&](uint32_t v) { info->AddVertexShaderVersion(v); });
    widen(m_kGeometry, [&](uint32_t v) { info->AddGeometryShaderVersion(v); });
    widen(m_kPixel, [&](uint32_t v) { info->AddPixelShaderVersion(v); });
    widen(m_kUser, [&](uint32_t v) { info->AddUserVersion(v); });
    info->AddPlatformFlags(m_uiPlatformFlags);

    // The table itself remembers the position of this walk, so the loop body must not start
    // another one on it.
    for (NSBAttributeDesc* desc = m_kAttributes.GetFirstAttribute(); desc; desc = m_kAttributes.GetNextAttribute()) {
        if (desc->GetAttributeType() == NiShaderAttributeInfo::ATTRIB_TYPE_UNDEFINED) {
            continue;
        }
        NiPointer<NiShaderAttributeInfo> attribute = new NiShaderAttributeInfo;
        attribute->CopyFrom(*desc);
        info->AddAttributeInfo(attribute);
    }

    uint32_t count = 0;
    for (unsigned int i = 0; i < GetImplementationCount(); ++i) {
        NSBImplementation* implementation = GetImplementationByIndex(i);
        if (!implementation) {
            continue;
        }
        ++count;
        const NSBRequirements* requirements = implementation->GetRequirements();
        // The description of the whole shader takes these three values from implementation 0;
        // those of the others appear only in their own records.
        if (i == 0) {
            info->SetBonesPerPartition(requirements->GetBonesPerPartition());
            info->SetBinormalTangentMethod(requirements->GetBinormalTangentMethod());
            info->SetBinormalTangentUVSource(static_cast<uint16_t>(requirements->GetBinormalTangentUVSource()));
        }
        NiShaderDescriptionPtr record = new NiShaderDescription;
        record->SetName(implementation->GetName());
        record->SetDescription(implementation->GetDescription());
        // The versions go in as the requirements state them, a 0 included; EffectiveVersions is
        // not applied here.
        record->AddVertexShaderVersion(requirements->GetVSVersion());
        record->AddGeometryShaderVersion(requirements->GetGSVersion());
        record->AddPixelShaderVersion(requirements->GetPSVersion());
        record->AddUserVersion(requirements->GetUserVersion());
        record->AddPlatformFlags(requirements->GetPlatformFlags());
        record->SetBonesPerPartition(requirements->GetBonesPerPartition());
        record->SetBinormalTangentMethod(requirements->GetBinormalTangentMethod());
        record->SetBinormalTangentUVSource(static_cast<uint16_t>(requirements->GetBinormalTangentUVSource()));
        record->SetSoftwareVPFallback(requirements->GetSoftwareVPAcceptable() ? 1 : 0);
        record->SetSoftwareVPRequired(requirements->GetSoftwareVPRequired() ? 1 : 0);
        info->SetRequirementInfo(i, record);
    }
    info->SetImplementationCount(count);
    m_spShaderInfo = info;
    return m_spShaderInfo;
}
