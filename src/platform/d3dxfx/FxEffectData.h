#pragma once
// What the effect level of an effect text declares: parameters (with their annotations and values),
// techniques and passes (with annotations, state assignments and compiled shader functions).
// Parameters and annotations share one record, as the base-effect queries treat them alike.

#include <d3dx9effect.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fx {

struct FxParameter {
    std::string name;
    std::string semantic;
    D3DXPARAMETER_CLASS parameterClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    uint32_t rows = 1;
    uint32_t columns = 1;
    uint32_t elements = 0;  // 0: not an array
    // One 4-byte component per value (float, int or bool by `type`), matrices row by row as the shader
    // variable reads them, array elements one after another.
    std::vector<uint32_t> values;
    std::string text;                          // a string's value
    IDirect3DBaseTexture9* texture = nullptr;  // a texture's value (one reference)
    std::vector<std::unique_ptr<FxParameter>> annotations;
    // sampler_state assignments: state name and value text, in order.
    std::vector<std::pair<std::string, std::string>> samplerStates;

    FxParameter() = default;
    FxParameter(const FxParameter&) = delete;
    FxParameter& operator=(const FxParameter&) = delete;
    ~FxParameter()
    {
        if (texture)
            texture->Release();
    }

    uint32_t ComponentCount() const { return rows * columns * (elements ? elements : 1); }
    bool IsNumeric() const { return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT; }
};

struct FxStateAssignment {
    std::string name;
    std::string value;
    int line = 0;
};

struct FxPass {
    std::string name;
    std::vector<std::unique_ptr<FxParameter>> annotations;
    std::vector<FxStateAssignment> states;
    std::string vertexProfile, vertexEntry;  // empty: no vertex shader
    std::string pixelProfile, pixelEntry;
    std::vector<DWORD> vertexFunction;  // compiled tokens
    std::vector<DWORD> pixelFunction;
};

struct FxTechnique {
    std::string name;
    std::vector<std::unique_ptr<FxParameter>> annotations;
    std::vector<std::unique_ptr<FxPass>> passes;
};

struct FxEffectData {
    std::vector<std::unique_ptr<FxParameter>> parameters;
    std::vector<std::unique_ptr<FxTechnique>> techniques;
    std::string shaderText;  // the text with the effect-level syntax blanked out
    uint32_t functionCount = 0;
};

}  // namespace fx
