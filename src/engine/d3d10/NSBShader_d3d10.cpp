// NSBShader on Direct3D 10: which implementations the device can run and which one is the best.
#include "engine/shaderlib/NSBShader.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/d3d10/NiD3D10Renderer.h"
#include "engine/d3d10/NiD3D10VertexDescription.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/shaderlib/NSBPackingDef.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBRequirements.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"

#include <algorithm>
#include <vector>

// <windows.h> (through the Direct3D headers) renames GetClassName; the implementation's own is meant.
#undef GetClassName

namespace {

// One callback shared by all shaders. It is never null, since the setter puts the default in place
// of null, so GetD3D10Shader calls it unchecked.
NSBShader::D3D10ClassCreateCallback s_pfnD3D10ClassCreate = NSBShader::DefaultCreateNiD3D10BinaryShader;

// Both ends are included.
bool Within(uint32_t version, uint32_t low, uint32_t high)
{
    return version >= low && version <= high;
}

} // namespace

// Returns 0 for unusable, 1 for usable and 2 when all four versions equal the device's targets.
// The callers below only tell zero from non-zero.
uint32_t NSBShader::IsImplementationUsable(const NSBImplementation* implementation,
                                           const NSBSelectionCriteria& capabilities)
{
    if (!implementation) {
        return 0;
    }
    const NSBRequirements* requirements = implementation->FindRequirements();
    // Works without requirements as well, so an implementation that states none is still checked
    // against the version ranges.
    const NSBSelectionCriteria::Versions v = NSBSelectionCriteria::EffectiveVersions(requirements);
    const uint32_t platforms = requirements ? requirements->GetPlatformFlags() : 0;
    // Platform flags of 0 mean no restriction; otherwise one shared bit is enough.
    if (platforms != 0 && (platforms & capabilities.platforms) == 0) {
        return 0;
    }
    // Required software vertex processing rules an implementation out whatever its versions are.
    if (v.pixel > capabilities.pixel.maximum || (requirements && requirements->GetSoftwareVPRequired())) {
        return 0;
    }
    if (!Within(v.vertex, capabilities.vertex.minimum, capabilities.vertex.maximum) ||
        !Within(v.geometry, capabilities.geometry.minimum, capabilities.geometry.maximum) ||
        v.pixel < capabilities.pixel.minimum || !Within(v.user, capabilities.user.minimum, capabilities.user.maximum)) {
        return 0;
    }
    const bool preferred = v.vertex == capabilities.vertex.target && v.geometry == capabilities.geometry.target &&
                           v.pixel == capabilities.pixel.target && v.user == capabilities.user.target;
    return preferred ? 2 : 1;
}

// Two steps: collect the usable implementations, each once and in index order, then take the first
// whose versions all lie between minimum and target. The order in the shader decides, not the
// highest version. With a vertex minimum of 2, target of 4 and maximum of 5, a version 3 listed
// before a version 4 wins, and a version 5 is usable but never picked here.
NSBImplementation* NSBShader::FindBestImplementation(const NSBSelectionCriteria& capabilities) const
{
    std::vector<NSBImplementation*> usable;
    for (unsigned int i = 0; i < GetImplementationCount(); ++i) {
        NSBImplementation* implementation = GetImplementationByIndex(i);
        if (implementation && IsImplementationUsable(implementation, capabilities) != 0 &&
            std::find(usable.begin(), usable.end(), implementation) == usable.end()) {
            usable.push_back(implementation);
        }
    }
    for (NSBImplementation* implementation : usable) {
        const NSBSelectionCriteria::Versions v =
            NSBSelectionCriteria::EffectiveVersions(implementation->FindRequirements());
        if (Within(v.vertex, capabilities.vertex.minimum, capabilities.vertex.target) &&
            Within(v.geometry, capabilities.geometry.minimum, capabilities.geometry.target) &&
            Within(v.pixel, capabilities.pixel.minimum, capabilities.pixel.target) &&
            Within(v.user, capabilities.user.minimum, capabilities.user.target)) {
            return implementation;
        }
    }
    // Also reached when usable implementations exist but each has some version above its target.
    NiShaderRegistry::ReportError(1, 0, "* ERROR: Unable to find usable implementation for %s\n",
                                  GetName() ? GetName() : "");
    return nullptr;
}

void NSBShader::SetD3D10ClassCreateCallback(D3D10ClassCreateCallback callback)
{
    // Null restores the default, which keeps the stored callback callable.
    s_pfnD3D10ClassCreate = callback ? callback : DefaultCreateNiD3D10BinaryShader;
}

NiD3D10BinaryShader* NSBShader::DefaultCreateNiD3D10BinaryShader(const char*)
{
    // Null asks GetD3D10Shader to make a plain NiD3D10BinaryShader itself.
    return nullptr;
}

// Chooses an implementation, creates the shader, lets the implementation fill it, adds the vertex
// description and initializes it. Each step runs only if the one before succeeded, and a failure
// gives null.
NiPointer<NiD3D10BinaryShader> NSBShader::GetD3D10Shader(uint32_t index)
{
    // Taken once, so the usability test and the search for the best one judge by the same
    // capabilities.
    const NSBSelectionCriteria capabilities = NiD3D10Renderer::GetCurrentShaderCapabilities();
    bool best = false;
    NSBImplementation* implementation = ChooseImplementation(
        index, [&](NSBImplementation* candidate) { return IsImplementationUsable(candidate, capabilities) != 0; },
        [&] { return FindBestImplementation(capabilities); }, best);
    if (!implementation) {
        return nullptr;
    }

    // The callback may supply a derived shader for the implementation's class name; the smart
    // pointer takes hold of it at once, so every later exit releases it.
    NiPointer<NiD3D10BinaryShader> shader = s_pfnD3D10ClassCreate(implementation->GetClassName());
    if (!shader) {
        shader = new NiD3D10BinaryShader;
    }
    shader->SetName(NiSharedString(GetName()));
    shader->SetImplementation(index);
    shader->SetPreferredImplementation(best);
    HandUserData(*shader, implementation);

    bool built = implementation->SetupNiD3D10BinaryShader(*shader, GetShaderInfo());
    // An implementation that names no packing definition is built without a vertex description. If
    // it names one, a definition that is not found or cannot be converted fails the build.
    if (built && implementation->GetPackingDef()) {
        NSBPackingDef* packing = GetPackingDef(implementation->GetPackingDef(), false);
        NiPointer<NiD3D10VertexDescription> description =
            packing ? packing->BuildD3D10VertexDescription() : nullptr;
        shader->SetVertexDescription(description);
        built = description != nullptr;
    }
    if (built) {
        // Initialize comes last because it needs the passes, maps and vertex description in place.
        built = shader->Initialize();
    }
    if (!built) {
        // The implementation may already keep this shader; it must not outlive the failure.
        if (implementation->GetCachedShader() == shader) {
            implementation->ReleaseCachedShader();
        }
        return nullptr;
    }
    return shader;
}
