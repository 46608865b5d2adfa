#pragma once
// One implementation of a binary shader: an alternative way to draw it, with the hardware it needs
// (NSBRequirements), its render states, its constant maps, its passes and the vertex packing
// definition it uses (by name). The runtime shader last built from it is kept here, counted, so
// that the library can hand the same one out again.

#include "engine/main/object/NiPointer.h"
#include "engine/main/render/NiShader.h"
#include "engine/shaderlib/NSBConstantMapList.h"
#include "engine/shaderlib/NSBPass.h"
#include "engine/shaderlib/NSBRequirements.h"
#include "engine/shaderlib/NSBStateGroup.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiTArray.h"

#include <cstdint>
#include <memory>

class NSBStream;
class NiBinaryShader;
class NiD3D10BinaryShader;
class NiShaderInfo;

class NSBImplementation : public NiMemObject {
public:
    static constexpr uint32_t NO_INDEX = 0xFFFFFFFF;

    NSBImplementation();
    ~NSBImplementation();  // frees the passes, requirements and render states; releases the rest
    NSBImplementation(const NSBImplementation&) = delete;
    NSBImplementation& operator=(const NSBImplementation&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    const char* GetDescription() const { return m_kDescription.Get(); }
    void SetDescription(const char* description) { m_kDescription.Set(description); }
    // Chooses the runtime shader class.
    const char* GetClassName() const { return m_kClassName.Get(); }
    void SetClassName(const char* className) { m_kClassName.Set(className); }
    // The name of the shader's NSBPackingDef this implementation packs vertices with.
    const char* GetPackingDef() const { return m_kPackingDef.Get(); }
    void SetPackingDef(const char* name) { m_kPackingDef.Set(name); }
    // The position in its shader (NO_INDEX until set).
    uint32_t GetIndex() const { return m_uiIndex; }
    void SetIndex(uint32_t index) { m_uiIndex = index; }

    NSBRequirements* GetRequirements();  // created on first request
    const NSBRequirements* FindRequirements() const { return m_pkRequirements.get(); }  // null when none
    NSBStateGroup* GetRenderStateGroup();  // created on first request
    const NSBStateGroup* FindRenderStateGroup() const { return m_pkRenderStateGroup.get(); }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserDefinedDataSet = set; }
    // Set when the implementation may only run with software vertex processing.
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool softwareVP) { m_bSoftwareVP = softwareVP; }

    // --- constant maps: the map at `index`, made when the slot is empty or `index` equals the
    // count; null beyond the count ---
    NSBConstantMap* GetVertexConstantMap(unsigned int index) { return m_kVertexMaps.GetOrCreate(index); }
    NSBConstantMap* GetGeometryConstantMap(unsigned int index) { return m_kGeometryMaps.GetOrCreate(index); }
    NSBConstantMap* GetPixelConstantMap(unsigned int index) { return m_kPixelMaps.GetOrCreate(index); }
    NSBConstantMapList* GetConstantMaps(uint32_t program);  // NSBPass::PROGRAM_*; null for other values

    // --- passes ---
    // The pass at `index`; when there is none, a new one stored there if `create` is set, else null.
    NSBPass* GetPass(unsigned int index, bool create);
    unsigned int GetPassCount() const { return m_kPasses.GetSize(); }
    // When a pass asks for software vertex processing, marks it required in the requirements (made
    // when missing), as the binary reader does; the compiler calls it too so that a compiled file
    // reads back as written. True when the requirements were made here.
    bool RequireSoftwareVPOfPasses();

    // --- the runtime shader last built from this implementation ---
    NiShader* GetCachedShader() const { return m_spCachedShader; }
    void SetCachedShader(NiShader* shader) { m_spCachedShader = shader; }
    // Drops the reference; true when one was held.
    bool ReleaseCachedShader();

    // Fills the Direct3D 9 shader: requirements, the first vertex and pixel constant maps, render
    // states and the passes (numbered without the empty slots); the implementation then keeps it.
    // False, reported, when a pass has a vertex program but no packing definition is named.
    bool SetupNiBinaryShader(NiBinaryShader& shader, const NiShaderInfo* info);
    // The same for Direct3D 10 (defined in the Direct3D 10 library): the requirement values (0, 0,
    // 0, 0, 0xFFFF without requirements), every constant-map slot of every stage converted (empty
    // slots and maps that convert to nothing stay null at their positions), the render states and
    // one pass per present pass with its user-defined data. False, reported, when a pass names a
    // Direct3D 10 vertex program but the implementation no packing definition; false when a pass
    // fails. On success the implementation keeps the shader.
    bool SetupNiD3D10BinaryShader(NiD3D10BinaryShader& shader, const NiShaderInfo* info);

    // --- binary shader files ---
    // Name, description, (from VERSION_CLASS_NAME) class name (texts), index (u32), the
    // requirements (a u32 flag, the record only when it is exactly 1), (from VERSION_USER_DATA) the
    // optional user-defined data set, the packing definition name (text), the optional render
    // states, the constant maps (pixel, vertex and geometry lists; before VERSION_GEOMETRY one
    // optional pixel map and one optional vertex map), the passes (a u32 count and the passes in
    // slot order, stored in the order read) and (from VERSION_SOFTWARE_VP) the software-vertex-
    // processing flag (bool). A pass read with software vertex processing marks it required in the
    // requirements (RequireSoftwareVPOfPasses).
    bool SaveBinary(NSBStream& stream) const;
    bool LoadBinary(NSBStream& stream);

private:
    bool LoadPasses(NSBStream& stream);

    NSBString m_kName;
    NSBString m_kDescription;
    NSBString m_kClassName;
    uint32_t m_uiIndex = NO_INDEX;
    std::unique_ptr<NSBRequirements> m_pkRequirements;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    NSBString m_kPackingDef;
    std::unique_ptr<NSBStateGroup> m_pkRenderStateGroup;
    NSBConstantMapList m_kVertexMaps;
    NSBConstantMapList m_kGeometryMaps;
    NSBConstantMapList m_kPixelMaps;
    NiTPrimitiveArray<NSBPass*> m_kPasses;
    NiShaderPtr m_spCachedShader;
    bool m_bSoftwareVP = false;
};
