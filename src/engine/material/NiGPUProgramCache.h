#pragma once
// A material's cache of compiled GPU programs of one kind (vertex or pixel): program name ->
// program and the uniforms it uses, plus the names whose compilation failed, kept in a cache file
// under a working directory so that later runs load programs instead of compiling them. The
// renderer derives the real caches (compiling through its program factory, owning the maps and the
// file); generated materials and the program writer use them through this interface.
//
// Semantics: a resource's Semantic ("Position", "TexCoord" ...) maps to an HLSL semantic text and to
// an order used to sort structure members; both tables are fixed here.
//
// Used on the rendering thread only.

#include "engine/main/NiGPUProgram.h"
#include "engine/main/NiMaterialResource.h"
#include "engine/main/NiPointer.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSharedString.h"
#include "engine/main/NiTRefVector.h"
#include "engine/system/NiTSet.h"

#include <cstdint>

class NiGPUProgramCache : public NiRefObject {
public:
    // The uniforms of one program, in the order the program writer met them (the caller owns it).
    using UniformList = NiTRefVector<NiMaterialResource>;
    // Shader profiles ("vs_2_0", "ps_3_0" ...), best first.
    using ProfileList = NiTObjectSet<NiSharedString>;

    static constexpr uint32_t SEMANTIC_LIMIT = 13;         // the highest known semantic order
    static constexpr uint32_t UNKNOWN_SEMANTIC_ORDER = 6;  // the order of an unknown semantic

    ~NiGPUProgramCache() override;

    // --- programs ---
    // The cached program of that name, its uniforms appended to `uniforms`; null when there is none,
    // and then `failed` is set when the name is recorded as failed (otherwise it is left alone).
    virtual NiGPUProgramPtr FindCachedProgram(const NiSharedString& name, UniformList& uniforms, bool& failed) = 0;
    // Compiles the program text (entry point "Main", the cache's profile) and caches it under the
    // name with the uniforms it really uses (the others are removed from `uniforms`). Null when it
    // cannot be compiled; then `uniforms` is emptied. The caller records a failure.
    virtual NiGPUProgramPtr GenerateProgram(const char* name, const char* source, UniformList& uniforms) = 0;
    virtual void AddFailedProgram(const NiSharedString& name) = 0;

    // --- what programs are written for ---
    virtual const ProfileList& GetAcceptedProfiles() const = 0;  // code-block targets, best first
    virtual NiSharedString GetShaderProfile() const = 0;
    virtual NiSharedString GetShaderLanguage() const = 0;  // "hlsl"
    virtual NiSharedString GetPlatformName() const = 0;    // "DX9"

    // The HLSL semantic of a resource semantic: "Position" POSITION, "BlendWeight" BLENDWEIGHT,
    // "BlendIndices" BLENDINDICES, "Normal" NORMAL, "PSize" PSIZE, "TexCoord" TEXCOORD, "Tangent"
    // TANGENT, "Binormal" BINORMAL, "TessFactor" TESSFACTOR, "PositionT" POSITIONT, "Color" COLOR,
    // "Fog" FOG, "Depth" DEPTH, "Sample" SAMPLE; anything else (empty included) TEXCOORD.
    virtual const char* GetSemanticName(const NiSharedString& semantic) const;
    // The same semantics numbered 0 to 13 in that order; anything else UNKNOWN_SEMANTIC_ORDER. Note
    // that an unknown semantic is written TEXCOORD (5) but sorted as a Tangent (6).
    virtual uint32_t GetSemanticUsage(const NiSharedString& semantic) const;
    virtual uint32_t GetSemanticLimit() const { return SEMANTIC_LIMIT; }

    // --- the cache file ---
    virtual bool Load() = 0;   // false when there is no usable file
    virtual void Clear() = 0;  // drops every program and failed name
    virtual bool IsLoaded() const = 0;
    virtual const char* GetWorkingDirectory() const = 0;
    // A relative path is made absolute against the current directory; a changed directory means
    // another cache file, so the cache empties (and reloads where the cache does so).
    virtual void SetWorkingDirectory(const char* directory) = 0;

protected:
    NiGPUProgramCache() = default;  // abstract: the renderers create the real caches
};

using NiGPUProgramCachePtr = NiPointer<NiGPUProgramCache>;
