#pragma once
// The value of one predefined shader-constant mapping (NiShaderMappingTable::PredefinedMapping) for
// one draw, the same for every renderer: each renderer hands in its current matrices and camera
// distances, and writes the value in its own form. Compute answers a status; each consumer answers
// the status by its own rules (the shapes below say what each form starts from).
//
// The bone matrices are arrays each consumer copies from the skin instance itself: they have no
// value here.

#include "engine/main/render/NiShaderMappingTable.h"

#include <cstdint>

class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;

class NiShaderPredefinedValue {
public:
    enum Status : uint32_t {
        STATUS_VALUE,           // the value is here
        STATUS_NOTHING,         // nothing to give: no skin instance, or no material, fog or alpha property;
                                // the light vectors too (the lights' own mappings give them)
        STATUS_NO_RENDERER,     // the value reads the renderer's matrices or camera distances, and there are none
        STATUS_NO_UPDATE_TIME,  // a time mapping on an object without the update-time extra data
        STATUS_UNDEFINED,       // no proper value this draw (a singular matrix to invert, fog without range):
                                // here is the stand-in constant registers take (the identity, zeros)
        STATUS_NO_TEXTURING,    // a texture size on an object without texturing property: here as zeros
        STATUS_NO_MAPPING,      // not a value of this kind: the bone matrices, identifiers outside the table
    };

    enum Shape : uint32_t {
        SHAPE_FLOATS,    // the first m_uiFloatCount (1, 2 or 4) of m_afFloats; the rest are 0
        SHAPE_MATRIX,    // m_afMatrix, inverted where the mapping asks, transposed where m_bTranspose says
        SHAPE_FUNCTION,  // m_uiFunction: the alpha-test function code 0-7
    };

    // How a texture transform (3x3, on (u, v, 1)) widens to 4x4: its 2x2 part transposed into the top
    // left in every form, its translation into the row the reader's coordinates meet with 1.
    enum TextureForm : uint32_t {
        TEXTURE_FORM_REGISTERS,  // translation in the fourth row, every other element 0
        TEXTURE_FORM_SHADER,     // the identity around it, translation in the fourth row: (u, v, 0, 1)
        TEXTURE_FORM_STAGES,     // the identity around it, translation in the third row: fixed-function (u, v, 1)
    };

    // The renderer's side of a draw: 16 floats each, row after row; null when there is no renderer.
    struct Camera {
        const float* m_pfWorld = nullptr;
        const float* m_pfView = nullptr;
        const float* m_pfProjection = nullptr;
        const float* m_pfInverseView = nullptr;  // the camera: row 2 its direction, row 3 its position
    };

    // The camera distances fog reads, when the renderer has them.
    struct Range {
        bool m_bValid = false;
        float m_fNear = 0.0f;
        float m_fFar = 0.0f;
        float m_fMaxFogFactor = 0.0f;  // how far past the far distance the fog range pair reaches
    };

    // What one draw offers; every pointer may be null.
    struct Sources {
        Camera m_kCamera;
        Range m_kRange;
        const NiGeometry* m_pkGeometry = nullptr;  // its update-time extra data
        const NiSkinInstance* m_pkSkin = nullptr;
        const NiPropertyState* m_pkState = nullptr;         // texturing, material, fog and alpha properties
        const NiDynamicEffectState* m_pkEffects = nullptr;  // ambient lights
        uint32_t m_uiMapIndex = 0;  // which decal or shader map texture transforms and sizes read
        TextureForm m_eTextureForm = TEXTURE_FORM_REGISTERS;
    };

    // Computes mapping `id` (any number) from `sources` into the fields below, which hold a value
    // for STATUS_VALUE, STATUS_UNDEFINED and STATUS_NO_TEXTURING.
    Status Compute(uint32_t id, const Sources& sources);

    Shape m_eShape = SHAPE_FLOATS;
    uint32_t m_uiFloatCount = 0;
    float m_afFloats[4] = {};
    float m_afMatrix[16] = {};
    bool m_bTranspose = false;
    uint32_t m_uiFunction = 0;

private:
    // The groups of mappings, in identifier order (NiShaderPredefinedValue.cpp; those of the texturing
    // property in _textures.cpp).
    Status ComputeCamera(uint32_t id, const Sources& sources);
    Status ComputeSkin(uint32_t id, const Sources& sources);
    Status ComputeTextureTransform(uint32_t id, const Sources& sources);
    Status ComputeMaterial(uint32_t id, const Sources& sources);
    Status ComputeEye(uint32_t id, const Sources& sources);
    Status ComputeTime(uint32_t id, const Sources& sources);
    Status ComputeAmbientLight(const Sources& sources);
    Status ComputeFog(uint32_t id, const Sources& sources);
    Status ComputeBump(uint32_t id, const Sources& sources);
    Status ComputeTextureSize(uint32_t id, const Sources& sources);
    Status ComputeAlphaTest(uint32_t id, const Sources& sources);

    void Reset();  // every field back to its initial value
    // Member of a matrix family: bit 0 inverse, bit 1 transposed. A singular matrix has no inverse:
    // the identity stands in (STATUS_UNDEFINED).
    Status SetMatrixMember(const float* value, uint32_t member);
    Status SetFloats(uint32_t count, float x, float y = 0.0f, float z = 0.0f, float w = 0.0f);
};
