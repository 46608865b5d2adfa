#pragma once
// What the effect parser reads from one compiled effect: a description of one parameter (by kind)
// and of one technique. Texts point into the effect and live as long as it does. The parser keeps
// one record and rebuilds it for every call; the caller consumes it before the next call.

#include <d3d9.h>

#include <cstdint>

struct NiD3DXEffectParamRecord {
    enum Kind : uint32_t {
        KIND_NONE = 0,
        KIND_MATRIX = 1,
        KIND_VECTOR = 2,
        KIND_FLOAT = 3,
        KIND_BOOL = 4,
        KIND_UNSIGNEDINT = 5,
        KIND_TEXTURE = 6,
        KIND_PREDEFINED = 7,
        KIND_OBJECT = 8,
        KIND_FLOATARRAY = 9,
    };
    enum TextureType : uint32_t { TEXTURE_UNKNOWN = 0, TEXTURE_2D = 1, TEXTURE_VOLUME = 2, TEXTURE_CUBE = 3 };
    static constexpr uint32_t MAX_ARRAY_ELEMENTS = 256;
    static constexpr uint32_t ARRAY_FLOATS = MAX_ARRAY_ELEMENTS * 4;

    uint32_t m_uiKind = KIND_NONE;
    bool m_bGlobal = false;
    const char* m_pcName = nullptr;
    const char* m_pcDescription = nullptr;
    bool m_bHidden = false;

    // matrix, vector, float, bool, unsigned int
    float m_afMatrix[16] = {};
    float m_afVector[4] = {};
    float m_afVectorMax[4] = {};
    float m_afVectorMin[4] = {};
    uint32_t m_uiRows = 0;
    uint32_t m_uiColumns = 0;
    uint32_t m_uiComponents = 0;  // a vector's columns
    bool m_bColor = false;
    float m_fValue = 0.0f;
    float m_fMax = 0.0f;
    float m_fMin = 0.0f;
    bool m_bValue = false;
    uint32_t m_uiValue = 0;
    uint32_t m_uiMax = 0;
    uint32_t m_uiMin = 0;

    // texture
    IDirect3DBaseTexture9* m_pkInitialTexture = nullptr;  // not counted; the effect holds it
    uint32_t m_uiTextureType = TEXTURE_2D;
    const char* m_pcFileName = nullptr;
    const char* m_pcFunctionName = nullptr;
    const char* m_pcTargetName = nullptr;
    int32_t m_iWidth = -1;
    int32_t m_iHeight = -1;
    int32_t m_iDepth = -1;
    const char* m_pcMapName = nullptr;
    int32_t m_iMapIndex = -1;  // also the predefined mapping's map index
    uint32_t m_uiObjectType = 0;
    int32_t m_iObjectIndex = -1;

    // predefined
    const char* m_pcSemantic = nullptr;
    uint32_t m_uiPredefinedId = 0;
    uint32_t m_uiElementCount = 0;  // also the float array's elements

    // object
    uint32_t m_uiObjectPropertyId = 0;

    // float array
    float m_afArray[ARRAY_FLOATS] = {};
    float m_afArrayMax[ARRAY_FLOATS] = {};
    float m_afArrayMin[ARRAY_FLOATS] = {};
    float m_afConversion[ARRAY_FLOATS] = {};

    // Back to the defaults, copied from one empty record rather than a 64 KB temporary on the stack.
    void Reset()
    {
        static const NiD3DXEffectParamRecord kEmpty;
        *this = kEmpty;
    }
};

struct NiD3DXEffectTechniqueRecord {
    static constexpr uint32_t NBT_NONE = 0;
    static constexpr uint32_t NBT_KVR = 0x1000;
    static constexpr uint32_t NBT_ATI = 0x3000;
    static constexpr uint32_t NBT_SOURCE_DEFAULT = 0xFFFF;

    const char* m_pcShaderName = nullptr;
    const char* m_pcTechniqueName = nullptr;
    const char* m_pcDescription = nullptr;
    uint32_t m_uiImplementation = 0;
    uint32_t m_uiPixelShaderVersion = 0;
    uint32_t m_uiVertexShaderVersion = 0;
    uint32_t m_uiUserVersion = 0;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiNBTMethod = NBT_NONE;
    uint32_t m_uiNBTSourceUV = NBT_SOURCE_DEFAULT;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
};
