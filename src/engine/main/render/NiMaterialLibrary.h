#pragma once
// A source of materials made by name on demand. Every library enters a process-wide list when
// constructed and leaves it when destroyed; CreateMaterialByName asks the listed libraries in order
// for a name the material map does not know (geometry loading does, for material names in a file).

#include "engine/main/render/NiMaterial.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"

#include <cstdint>

class NiShaderDescription;

class NiMaterialLibrary : public NiRefObject {
public:
    ~NiMaterialLibrary() override;  // leaves the list (the last entry moves into its place)

    const NiSharedString& GetName() const { return m_kName; }

    // --- the virtual operations added here, in their fixed order ---
    virtual NiMaterial* CreateMaterial(const NiSharedString& name);  // base: null
    virtual const char* GetMaterialName(uint32_t index);             // base: null
    virtual uint32_t GetMaterialCount();                            // base: 0
    virtual NiShaderDescription* GetFirstMaterialDescription() = 0;
    virtual NiShaderDescription* GetNextMaterialDescription() = 0;

    // The live material of that name, else the first material made by the first library (in list
    // order) that names it among its materials (same text, compared byte for byte). Null for an
    // empty name or when no library knows it.
    static NiMaterial* CreateMaterialByName(const NiSharedString& name);

    static uint32_t GetLibraryCount();
    static NiMaterialLibrary* GetLibrary(uint32_t index);  // null past the count
    static void EmptyLibraryList();                        // core shutdown

protected:
    explicit NiMaterialLibrary(const NiSharedString& name);  // enters the list

private:
    NiSharedString m_kName;
};

using NiMaterialLibraryPtr = NiPointer<NiMaterialLibrary>;
