#pragma once
// A binary shader: the in-memory form of one shader description, as the shader-description
// compiler builds it and binary shader files store it. A named shader with alternative
// implementations (by index), the shader's attributes and scene objects, its vertex packing
// definitions (by name) and user-defined data. The renderer-specific libraries build their runtime
// shaders from the implementation that fits the hardware.
//
// The version ranges and platform mask sum up the implementations' requirements
// (AddImplementationRequirements); a range starts empty (minimum 0xFFFFFFFF above maximum 0).
//
// Binary shader files (".NSB", NSBStream gives the encoding): the magic "nsb\0" and the version
// (u32, always little-endian), from VERSION_BYTE_ORDER a byte-order byte (1 little-endian, anything
// else big-endian: the rest is swapped), then name and description (texts), from VERSION_USER_DATA
// the optional user-defined data set, the global and the shader's attribute tables, the packing
// definitions and the implementations (a u32 count and the records each). The writer writes
// VERSION_CURRENT; the reader takes VERSION_FIRST to VERSION_CURRENT. Load into a new shader: a
// load that fails leaves it half filled, and the caller discards it.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/shaderlib/NSBAttributeTable.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBObjectTable.h"
#include "engine/shaderlib/NSBPackingDef.h"
#include "engine/shaderlib/NSBString.h"
#include "engine/shaderlib/NSBUserDefinedDataSet.h"
#include "engine/shaderlib/NiShaderInfo.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTStringMap.h"

#include <cstdint>
#include <functional>

class NSBStream;
class NiBinaryShader;
class NiBufferedFile;
class NiRenderer;
struct NSBSelectionCriteria;
class NiD3D10BinaryShader;

class NSBShader : public NiRefObject {
public:
    static constexpr uint32_t NO_VERSION_MIN = 0xFFFFFFFF;

    NSBShader();
    ~NSBShader() override;  // frees the implementations and packing definitions

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name) { m_kName.Set(name); }
    const char* GetDescription() const { return m_kDescription.Get(); }
    void SetDescription(const char* description) { m_kDescription.Set(description); }

    // --- version ranges and platforms ---
    uint32_t GetMinVertexShaderVersion() const { return m_kVertex.minimum; }
    uint32_t GetMaxVertexShaderVersion() const { return m_kVertex.maximum; }
    uint32_t GetMinGeometryShaderVersion() const { return m_kGeometry.minimum; }
    uint32_t GetMaxGeometryShaderVersion() const { return m_kGeometry.maximum; }
    uint32_t GetMinPixelShaderVersion() const { return m_kPixel.minimum; }
    uint32_t GetMaxPixelShaderVersion() const { return m_kPixel.maximum; }
    uint32_t GetMinUserVersion() const { return m_kUser.minimum; }
    uint32_t GetMaxUserVersion() const { return m_kUser.maximum; }
    uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }
    // Widens the ranges to the requirements' versions (the geometry range only with
    // `withGeometry`) and adds their platforms.
    void AddImplementationRequirements(const NSBRequirements& requirements, bool withGeometry);

    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserDefinedDataSet = set; }
    // Attributes that feed global shader constants, and the shader's own attributes.
    NSBAttributeTable* GetGlobalAttributeTable() { return &m_kGlobalAttributes; }
    NSBAttributeTable* GetAttributeTable() { return &m_kAttributes; }
    NSBObjectTable* GetObjectTable() { return &m_kObjects; }

    // --- packing definitions (names compare exactly) ---
    // The definition of that name; when there is none, a new empty one of that name if `create`
    // is set, else null.
    NSBPackingDef* GetPackingDef(const char* name, bool create);
    unsigned int GetPackingDefCount() const { return m_kPackingDefs.GetCount(); }
    // Iteration in the map's order: the first definition, then each next one; null at the end.
    NSBPackingDef* GetFirstPackingDef();
    NSBPackingDef* GetNextPackingDef();

    // --- implementations ---
    // The first implementation named exactly `name` (letter case counts). When there is none and
    // `create` is set, a new one of that name is stored at slot `index` and returned; otherwise
    // null (also when another implementation holds that slot).
    NSBImplementation* GetImplementation(const char* name, bool create, uint32_t index);
    unsigned int GetImplementationCount() const { return m_kImplementations.GetSize(); }
    NSBImplementation* GetImplementationByIndex(unsigned int index) const;  // null for an empty slot

    // --- the engine's description of the shader, built once by the renderer's library (null until
    // then) ---
    NiShaderInfo* FindShaderInfo() const { return m_spShaderInfo; }
    void SetShaderInfo(NiShaderInfo* info) { m_spShaderInfo = info; }

    // --- Direct3D 9 (NSBShader_d3d9.cpp) ---
    // Makes the class an implementation names (null: a plain NiBinaryShader is made).
    using ClassCreateCallback = NiBinaryShader* (*)(const char* className);
    static void SetClassCreateCallback(ClassCreateCallback callback);  // null restores the default
    static ClassCreateCallback GetClassCreateCallback();
    static NiBinaryShader* DefaultCreateNiBinaryShader(const char* className);  // traces; always null
    // 0 invalid, 1 valid, 2 valid and at every target version. May mark the implementation as
    // running with software vertex processing.
    static uint32_t IsImplementationValid(NSBImplementation* implementation, const NSBSelectionCriteria& criteria);
    // The first valid implementation within the renderer's targets; null, reported, when none.
    NSBImplementation* GetBestImplementation(NiRenderer* renderer);
    // A new shader of the requested implementation (0xFFFFFFFF or one the hardware cannot run: the
    // best one) built and initialised for the renderer; null when none can be built. The shader keeps
    // the requested number as its implementation, and the implementation keeps the shader.
    NiPointer<NiBinaryShader> GetD3DShader(NiRenderer* renderer, uint32_t implementation);
    // The global constants that the implementation's stage transformations read from the global
    // attributes; false when an attribute is missing (the others are still handled).
    bool RegisterGlobalTextureStageVariables(NSBImplementation* implementation);
    bool ReleaseGlobalTextureStageVariables(NSBImplementation* implementation);
    // The description the library publishes, built on the first request.
    NiShaderInfo* GetShaderInfo();

    // --- Direct3D 10 (defined in the Direct3D 10 library) ---
    // 0 unusable, 1 usable, 2 usable with every version at its preferred value: a platform mask
    // sharing a bit with the capabilities' (when set), no demand for software vertex processing,
    // vertex and user versions within their ranges, geometry and pixel versions within theirs (0
    // read as version 0.0 of its kind). The geometry maximum bounds the geometry version too, so a
    // program the device cannot run is never chosen.
    static uint32_t IsImplementationUsable(const NSBImplementation* implementation,
                                           const NSBSelectionCriteria& capabilities);
    // The first usable implementation whose versions each lie between the minimum and the preferred
    // value; null, reported, when none does.
    NSBImplementation* FindBestImplementation(const NSBSelectionCriteria& capabilities) const;
    // Makes the class an implementation names (null: a plain NiD3D10BinaryShader is made).
    using D3D10ClassCreateCallback = NiD3D10BinaryShader* (*)(const char* className);
    static void SetD3D10ClassCreateCallback(D3D10ClassCreateCallback callback);  // null restores the default
    static NiD3D10BinaryShader* DefaultCreateNiD3D10BinaryShader(const char* className);  // always null
    // A new shader of the requested implementation (0xFFFFFFFF, past the count, or one the current
    // Direct3D 10 renderer's capabilities cannot run: the best one), filled by the implementation,
    // given the packing definition's vertex description and initialised; it keeps the requested
    // number and whether it is the best. Null when no implementation is usable or a step fails; a
    // failed shader is dropped from the implementation's cache.
    NiPointer<NiD3D10BinaryShader> GetD3D10Shader(uint32_t implementation);

    // --- binary shader files ---
    // Writes the file through the engine's file services; `swap` writes it big-endian. False when
    // the file cannot be opened or a record cannot be written.
    bool SaveBinary(const char* path, bool swap) const;
    // False when the file cannot be opened or is not a whole binary shader file of a known version.
    bool LoadBinary(const char* path);
    // The same on an open file, from its position.
    bool SaveBinary(NiBufferedFile& file, bool swap) const;
    bool LoadBinary(NiBufferedFile& file);

private:
    // The requested implementation when it is in range and `usable` accepts it (`isBest` when it is
    // also what `findBest` answers), else what `findBest` answers (`isBest` set); null when none.
    template <class Usable, class FindBest>
    NSBImplementation* ChooseImplementation(uint32_t index, Usable usable, FindBest findBest, bool& isBest) const
    {
        isBest = false;
        NSBImplementation* chosen = nullptr;
        if (index != 0xFFFFFFFF && index < GetImplementationCount()) {
            chosen = GetImplementationByIndex(index);
            if (chosen && usable(chosen)) {
                isBest = findBest() == chosen;
                return chosen;
            }
        }
        chosen = findBest();  // not runnable here (or none asked for): the best one stands in
        isBest = chosen != nullptr;
        return chosen;
    }

    // Hands the built shader the user data of this shader, of the implementation and of each pass
    // (at the pass's position in the implementation).
    template <class Built>
    void HandUserData(Built& shader, NSBImplementation* implementation) const
    {
        shader.SetShaderUserDefinedDataSet(GetUserDefinedDataSet());
        shader.SetImplementationUserDefinedDataSet(implementation->GetUserDefinedDataSet());
        for (unsigned int i = 0; i < implementation->GetPassCount(); ++i) {
            if (const NSBPass* pass = implementation->GetPass(i, false)) {
                shader.SetPassUserDefinedDataSet(i, pass->GetUserDefinedDataSet());
            }
        }
    }

    // Calls `use` on the global attribute of every stage of the implementation whose transform is global.
    bool ForEachGlobalStageAttribute(NSBImplementation* implementation,
                                     const std::function<void(NSBAttributeDesc&)>& use);

    bool LoadPackingDefs(NSBStream& stream);
    bool LoadImplementations(NSBStream& stream);

    struct VersionRange {
        uint32_t minimum = NO_VERSION_MIN;
        uint32_t maximum = 0;
        void Widen(uint32_t version);
    };

    NSBString m_kName;
    NSBString m_kDescription;
    VersionRange m_kVertex;
    VersionRange m_kGeometry;
    VersionRange m_kPixel;
    VersionRange m_kUser;
    uint32_t m_uiPlatformFlags = 0;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    NSBAttributeTable m_kGlobalAttributes;
    NSBAttributeTable m_kAttributes;
    NSBObjectTable m_kObjects;
    NiTStringPointerMap<NSBPackingDef*> m_kPackingDefs;  // copies of the names as keys
    NiTMapIterator m_kPackingDefIterator = nullptr;
    NiTPrimitiveArray<NSBImplementation*> m_kImplementations;
    NiShaderInfoPtr m_spShaderInfo;
};

using NSBShaderPtr = NiPointer<NSBShader>;
