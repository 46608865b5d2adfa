#pragma once
// The base of every shader: a reference-counted object that the renderer draws a geometry with.
// Shaders are never streamed. The back ends and the shader libraries derive the real ones; the core
// only holds them (the renderer's error shader, the geometry's cached shader) and hands a shader to
// each geometry that starts using it (AttachToGeometry).

#include "engine/main/NiPointer.h"
#include "engine/main/NiRefObject.h"
#include "engine/main/NiRunTimeType.h"
#include "engine/main/NiSharedString.h"

#include <cstdint>

class NiGeometry;

class NiShader : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiShader", a root type

    ~NiShader() override;  // releases the name

    // --- the virtual operations added here, in their fixed order ---
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }
    virtual bool IsInitialized();
    virtual bool Initialize();  // base: marks the shader initialised; true
    // Called once each time a geometry's material entry caches this shader, so that the shader can
    // prepare what it keeps per geometry. Base: true.
    virtual bool AttachToGeometry(NiGeometry* geometry);

    // The name by which libraries and materials register and find the shader.
    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    uint32_t GetImplementation() const { return m_uiImplementation; }
    void SetImplementation(uint32_t implementation) { m_uiImplementation = implementation; }

protected:
    NiShader() = default;  // abstract: only concrete shaders are created

    bool m_bInitialized = false;

private:
    NiSharedString m_kName;
    uint32_t m_uiImplementation = 0;
};

using NiShaderPtr = NiPointer<NiShader>;
