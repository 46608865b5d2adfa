#pragma once
// The material library that offers a single-shader material (a material that always draws with one
// named shader) for every shader the registered shader libraries describe. The material names it
// lists are the shader descriptions of all libraries known to the shader registry, taken library by
// library in the registry's order, as one numbered sequence.
//
// Single-shader materials themselves belong to the material system, which installs their factory
// (SetSingleShaderMaterialFactory) at start-up; the core makes them only through the two Create
// functions here. Both return a live material of the wanted name when one exists, whatever its
// class, and otherwise what the factory makes (null without a factory). They add no reference.

#include "engine/main/render/NiMaterialLibrary.h"

#include <cstdint>

class NiShader;
class NiShaderLibrary;

class NiSingleShaderMaterialLibrary : public NiMaterialLibrary {
public:
    // The material for a shader name; `loadNow` asks the registry for the shader at once.
    using CreateByNameFunction = NiMaterial* (*)(const char* shaderName, bool loadNow);
    // The material that draws with this very shader; `keepShader` keeps it through UnloadShaders.
    using CreateFromShaderFunction = NiMaterial* (*)(NiShader* shader, bool keepShader);

    NiSingleShaderMaterialLibrary();  // named "NiSingleShaderMaterialLibrary"
    ~NiSingleShaderMaterialLibrary() override;

    // The core's one instance: made at core start-up, released at shutdown.
    static void Create();
    static void Destroy();
    static NiSingleShaderMaterialLibrary* GetInstance();

    static void SetSingleShaderMaterialFactory(CreateByNameFunction byName, CreateFromShaderFunction fromShader);
    static NiMaterial* CreateSingleShaderMaterial(const char* shaderName, bool loadNow);
    static NiMaterial* CreateSingleShaderMaterial(NiShader* shader, bool keepShader);  // null for null

    // --- NiMaterialLibrary operations ---
    NiMaterial* CreateMaterial(const NiSharedString& name) override;  // loads the shader at once
    const char* GetMaterialName(uint32_t index) override;  // null past the end or for an unnamed shader
    uint32_t GetMaterialCount() override;                  // 0 without a registry
    // The first description of the first library that has any; null when none has.
    NiShaderDescription* GetFirstMaterialDescription() override;
    // The description after the last one handed out; null after the last library's last one.
    NiShaderDescription* GetNextMaterialDescription() override;

private:
    NiShaderDescription* GetDescriptionAt(uint32_t index);

    NiShaderLibrary* m_pkCurrentLibrary = nullptr;  // of the iteration; found again by identity
    uint32_t m_uiCurrentIndex = 0;
};

using NiSingleShaderMaterialLibraryPtr = NiPointer<NiSingleShaderMaterialLibrary>;
