#pragma once
// Reads a compiled effect's parameters and techniques through the base-effect queries and turns each
// into a description record (NiD3DXEffectRecords.h): which engine value feeds a parameter (a
// predefined mapping, a property of a light or texture effect, a texture map, an attribute or a
// global constant) and what a technique requires. Only the base-effect queries are used, so any
// effect object will do, whichever compiler made it.
//
// The parser is one per process (the effect library parses one file at a time); its counters give
// object parameters without an explicit index, and bare texture parameters, consecutive numbers
// within one file.

#include "engine/main/object/NiSharedString.h"
#include "engine/shaderlib/NiD3DXEffectRecords.h"

#include <d3dx9effect.h>

#include <cstdint>

class NiD3DXEffectParser {
public:
    static constexpr uint32_t OBJECT_PROPERTY_COUNT = 18;

    // Zeroes the shader-map counter and the object counters (start of every file).
    static void ResetCounters();
    // The description of the index-th parameter, or null when it gives none. The record is the
    // parser's own and is rebuilt by the next call.
    static NiD3DXEffectParamRecord* ParseParameter(ID3DXBaseEffect* effect, uint32_t index);
    // The description of the index-th technique, or null when the effect has no such technique.
    static NiD3DXEffectTechniqueRecord* ParseTechnique(ID3DXBaseEffect* effect, uint32_t index);

    // The object-property name table, built by the library's start-up and freed by its shutdown.
    static void CreateObjectPropertyTable();
    static void DestroyObjectPropertyTable();
    // The object-mapping identifier of a property name (any letter case); false when unknown or
    // while the table is not built.
    static bool LookupObjectProperty(const char* name, uint32_t& id);
    // The object type of a name (any letter case): 1-11, 0 for an unknown name.
    static uint32_t GetObjectType(const char* name);
    // A predefined mapping named by an effect semantic: as written, or else rebuilt from its
    // inverse/transpose decorations ("...IT", "...Trans", "...Transpose", "Inv...", "...I",
    // "...Inverse") as "Inv<base>Transpose". `index` is written only for a suffixed name.
    static bool FindPredefinedSemantic(const char* semantic, uint32_t& id, uint32_t& index);

    static uint32_t GetShaderMapCounter() { return ms_uiShaderMapCounter; }

private:
    struct ObjectProperty {
        uint32_t m_uiId;
        NiSharedString m_kName;
    };

    static bool ReadTextureParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                     const D3DXPARAMETER_DESC& desc);
    static bool ReadObjectParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter, const D3DXPARAMETER_DESC& desc);
    static bool ReadPredefinedParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter,
                                        const D3DXPARAMETER_DESC& desc, const char* semantic);
    static bool ReadValueParameter(ID3DXBaseEffect* effect, D3DXHANDLE parameter, const D3DXPARAMETER_DESC& desc,
                                   bool global);
    // The counter of an object type, or null for the types without one.
    static uint32_t* GetObjectCounter(uint32_t objectType);
    // The object index of "ObjectIndex", else the type's counter (which advances); -1 when neither.
    static int32_t TakeObjectIndex(uint32_t objectType, bool haveIndex, int32_t index);

    static NiD3DXEffectParamRecord ms_kParam;
    static NiD3DXEffectTechniqueRecord ms_kTechnique;
    static uint32_t ms_uiShaderMapCounter;
    static uint32_t ms_auiObjectCounters[11];  // by object type; 8 and 11 unused
    static ObjectProperty* ms_pkObjectProperties;
};
