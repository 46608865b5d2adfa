#pragma once
// One rendering pass of a binary-shader implementation: its vertex, geometry and pixel programs
// (a file name per platform, entry point and shader target), their constant maps, the pass's
// render states, texture stages and textures, and its user-defined data.

#include "engine/shaderlib/NSBConstantMapList.h"
#include "engine/shaderlib/NSBStateGroup.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/shaderlib/NSBTexture.h"
#include "engine/shaderlib/NSBTextureStage.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

#include <cstdint>
#include <memory>

class NSBStream;
class NiD3DShaderPass;
class NiD3D10Pass;
class NiShaderInfo;

class NSBPass : public NiMemObject {
public:
    // Programs, in the constant maps' numbering.
    static constexpr uint32_t PROGRAM_VERTEX = NSBConstantMap::PROGRAM_VERTEX;
    static constexpr uint32_t PROGRAM_PIXEL = NSBConstantMap::PROGRAM_PIXEL;
    static constexpr uint32_t PROGRAM_GEOMETRY = NSBConstantMap::PROGRAM_GEOMETRY;
    static constexpr uint32_t PROGRAM_COUNT = 3;
    // Platforms a program names a file for.
    static constexpr uint32_t FILE_DX9 = 0;
    static constexpr uint32_t FILE_XENON = 1;
    static constexpr uint32_t FILE_PS3 = 2;
    static constexpr uint32_t FILE_D3D10 = 3;
    static constexpr uint32_t FILE_PLATFORM_COUNT = 4;

    NSBPass();
    ~NSBPass();  // frees the stages, textures and render states; releases maps and data
    NSBPass(const NSBPass&) = delete;
    NSBPass& operator=(const NSBPass&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserDefinedDataSet = set; }
    NSBStateGroup* GetRenderStateGroup();  // created on first request
    const NSBStateGroup* FindRenderStateGroup() const { return m_pkRenderStateGroup.get(); }  // null when none

    // --- programs (`program` is PROGRAM_*, `platform` FILE_*) ---
    const char* GetProgramFile(uint32_t program, uint32_t platform) const;
    void SetProgramFile(uint32_t program, uint32_t platform, const char* file);
    const char* GetProgramEntryPoint(uint32_t program) const;
    void SetProgramEntryPoint(uint32_t program, const char* entryPoint);
    const char* GetProgramShaderTarget(uint32_t program) const;
    void SetProgramShaderTarget(uint32_t program, const char* target);
    // Whether the pass names a file for that program on any platform (a pass with a vertex file
    // uses a vertex shader).
    bool HasProgram(uint32_t program) const;

    // --- constant maps: the map at `index`, made when the slot is empty or `index` equals the
    // count; null beyond the count ---
    NSBConstantMap* GetVertexConstantMap(unsigned int index) { return m_kVertexMaps.GetOrCreate(index); }
    NSBConstantMap* GetGeometryConstantMap(unsigned int index) { return m_kGeometryMaps.GetOrCreate(index); }
    NSBConstantMap* GetPixelConstantMap(unsigned int index) { return m_kPixelMaps.GetOrCreate(index); }
    NSBConstantMapList* GetConstantMaps(uint32_t program);  // PROGRAM_*; null for other values

    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool softwareVP) { m_bSoftwareVP = softwareVP; }

    // --- texture stages and textures ---
    // The stage at `index`. When it is missing and `create` is set, every missing stage up to
    // `index` is made (each numbered by its index) and the last one returned; otherwise null.
    NSBTextureStage* GetStage(unsigned int index, bool create);
    unsigned int GetStageCount() const { return m_kStages.GetSize(); }
    // The same for textures.
    NSBTexture* GetTexture(unsigned int index, bool create);
    unsigned int GetTextureCount() const { return m_kTextures.GetSize(); }

    // Fills a Direct3D 9 pass: render states, the first vertex and pixel constant maps, program
    // names and the stages. False without a current Direct3D 9 renderer or for more stages than a
    // pass takes.
    bool FillDirect3DPass(NiD3DShaderPass* pass, const NiShaderInfo* info);
    // Fills a Direct3D 10 pass (defined in the Direct3D 10 library): render states, every
    // constant-map slot, the D3D10 program files with entry points and targets, one named sampler
    // per stage (its sampler states in the pass's group) and the textures (one per stage when the
    // pass has no texture records) with converted flags. False for more than 16 stages, for render
    // states that cannot be applied, or for a texture whose flags do not convert.
    bool SetupShaderPass(NiD3D10Pass& pass, const NiShaderInfo* info);
    // Texture flags for a Direct3D 10 pass: 0 stays 0, a map kind 1-9 in bits 20-23 is kept; else
    // bits 24-27 = 1 give a decal (0xA00000) and 2 a shader map (0xB00000) with the low 16 bits as
    // index; anything else is not valid (0).
    static uint32_t ConvertD3D10TextureFlags(uint32_t flags, bool& valid);

    // --- binary shader files ---
    // Name (text), (from VERSION_USER_DATA) the optional user-defined data set, the optional render
    // states, then per program (pixel, vertex, geometry) six texts (the DX9, XENON, PS3 and D3D10
    // files, entry point, shader target) and its constant-map list; the software-vertex-processing
    // flag (bool); the texture stages and (from VERSION_TEXTURES) the textures, each a u32 count and
    // the records, stored in the order read. Files before VERSION_GEOMETRY hold only the pixel and
    // vertex programs, each in its older form followed by one optional constant map.
    // A program file name that is absolute, has a drive or climbs out with ".." fails the load,
    // reported.
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    struct Program {
        NSBString m_akFiles[FILE_PLATFORM_COUNT];
        NSBString m_kEntryPoint;
        NSBString m_kShaderTarget;
    };
    Program* FindProgram(uint32_t program);
    const Program* FindProgram(uint32_t program) const;
    static bool SaveProgram(NSBStream& stream, const Program& program);
    static bool LoadProgram(NSBStream& stream, Program& program);
    // The forms before VERSION_GEOMETRY.
    static bool LoadOlderProgram(NSBStream& stream, Program& program, bool pixel);
    bool LoadStages(NSBStream& stream);
    bool LoadTextures(NSBStream& stream);
    bool CheckProgramFiles() const;

    NSBString m_kName;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    std::unique_ptr<NSBStateGroup> m_pkRenderStateGroup;
    NSBConstantMapList m_kVertexMaps;
    NSBConstantMapList m_kGeometryMaps;
    NSBConstantMapList m_kPixelMaps;
    Program m_akPrograms[PROGRAM_COUNT];  // by PROGRAM_*
    bool m_bSoftwareVP = false;
    NiTPrimitiveArray<NSBTextureStage*> m_kStages;
    NiTPrimitiveArray<NSBTexture*> m_kTextures;
};
