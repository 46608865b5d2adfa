#pragma once
// The base of every material: a named, reference-counted object that decides which shader draws a
// geometry. The concrete materials (standard, fragment, single-shader) belong to the material
// library; the core names them, finds them by name and holds them (geometry material entries, the
// renderer's default materials).
//
// Name map. Every material with a non-empty name is findable by it (FindMaterial) from construction
// to destruction; the map holds no reference. A material constructed with the name of a live one
// takes over the name; when it goes, the older one is found again. Materials are created and
// destroyed on one thread at a time: the map is not locked.
//
// The map and the default working directory exist between CreateMaterialMap and DestroyMaterialMap
// (core start-up and shutdown); a material made outside that span is simply not findable.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/render/NiShader.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;
struct NiVertexInputEntry;

class NiMaterial : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiMaterial", a root type

    static constexpr uint32_t WORKING_DIRECTORY_SIZE = 260;

    ~NiMaterial() override;  // leaves the name map, releases the name

    const NiSharedString& GetName() const { return m_kMaterialName; }

    // --- the virtual operations added here, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    // Whether `shader` still is what this material would draw the geometry with. `extra` is the
    // value the geometry keeps with its material entry.
    virtual bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin,
                                 NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                 uint32_t extra) = 0;
    // The shader to draw the geometry with now, or null when there is none.
    virtual NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                         NiDynamicEffectState* effectState, uint32_t extra) = 0;
    // The vertex inputs the material's shader reads from the geometry, into `entries`.
    virtual bool ListVertexInputs(NiGeometry* geometry, uint32_t extra, NiVertexInputEntry* entries) = 0;
    virtual void UnloadShaders() = 0;  // drops the shaders the material made or holds
    virtual void SetWorkingDirectory(const char* directory);  // base: nothing

    // --- the name map ---
    static void CreateMaterialMap();   // core start-up; also empties the default working directory
    static void DestroyMaterialMap();  // core shutdown; live materials stay valid but unfindable
    // The material of that name; null for a null or empty name or when none is live.
    static NiMaterial* FindMaterial(const NiSharedString& name);
    // UnloadShaders on every live material in the map, bucket by bucket (the renderer's destruction).
    static void UnloadShadersForAllMaterials();

    // --- where generated shader programs are cached ---
    // Null empties it. Otherwise the path is copied (at most 259 characters), its separators are
    // standardised and a relative path is made absolute from the current folder.
    static void SetDefaultWorkingDirectory(const char* path);
    static const char* GetDefaultWorkingDirectory();  // null while empty

protected:
    explicit NiMaterial(const NiSharedString& name);  // abstract: only concrete materials are created

    NiSharedString m_kMaterialName;

private:
    void EnterNameMap();
    void LeaveNameMap();

    // The older live material of the same name that this one hides in the map, if any.
    NiMaterial* m_pkHiddenMaterial = nullptr;
};

using NiMaterialPtr = NiPointer<NiMaterial>;
