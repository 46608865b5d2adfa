/*
 * Converts parameter components, kept as raw 32-bit words, to and from float, int and bool, and
 * builds vector and matrix access on top of that. The parameter's type decides how a word is read,
 * so matrix and vector functions go through ToFloat and FromFloat instead of copying words.
 * Component indexes are not checked against the storage, so callers must keep them in range.
 */
#include "platform/d3dxfx/FxValues.h"

#include <cmath>
#include <cstring>

namespace fx {

// The word is reinterpreted for floats but converted for integers: 0xFFFFFFFF in an INT parameter
// reads as -1.0. Types other than FLOAT and INT read as 1 or 0.
float ToFloat(const FxParameter& parameter, uint32_t component)
{
    uint32_t raw = parameter.values[component];
    switch (parameter.type) {
    case D3DXPT_FLOAT: {
        float value;
        memcpy(&value, &raw, sizeof(value));
        return value;
    }
    case D3DXPT_INT:
        return static_cast<float>(static_cast<int32_t>(raw));
    default:
        return raw ? 1.0f : 0.0f;
    }
}

int32_t ToInt(const FxParameter& parameter, uint32_t component)
{
    // Rounds to nearest, with halves away from zero, instead of truncating: 2.5 gives 3 and -2.5
    // gives -3.
    if (parameter.type == D3DXPT_FLOAT)
        return static_cast<int32_t>(lroundf(ToFloat(parameter, component)));
    if (parameter.type == D3DXPT_BOOL)
        return parameter.values[component] ? 1 : 0;
    return static_cast<int32_t>(parameter.values[component]);
}

bool ToBool(const FxParameter& parameter, uint32_t component)
{
    // Compares as a float because negative zero has a nonzero word, 0x80000000, yet must read as
    // false.
    if (parameter.type == D3DXPT_FLOAT)
        return ToFloat(parameter, component) != 0.0f;
    return parameter.values[component] != 0;
}

void FromFloat(FxParameter& parameter, uint32_t component, float value)
{
    uint32_t raw = 0;
    // Stores in the parameter's own type: 0.5 keeps its bits in a FLOAT, rounds to 1 in an INT,
    // and becomes 1 in a BOOL.
    if (parameter.type == D3DXPT_FLOAT)
        memcpy(&raw, &value, sizeof(raw));
    else if (parameter.type == D3DXPT_INT)
        raw = static_cast<uint32_t>(static_cast<int32_t>(lroundf(value)));
    else
        raw = value != 0.0f ? 1u : 0u;
    parameter.values[component] = raw;
}

void FromInt(FxParameter& parameter, uint32_t component, int32_t value)
{
    if (parameter.type == D3DXPT_FLOAT)
        FromFloat(parameter, component, static_cast<float>(value));
    else if (parameter.type == D3DXPT_INT)
        parameter.values[component] = static_cast<uint32_t>(value);
    else
        parameter.values[component] = value != 0 ? 1u : 0u;
}

void FromBool(FxParameter& parameter, uint32_t component, bool value)
{
    if (parameter.type == D3DXPT_FLOAT)
        FromFloat(parameter, component, value ? 1.0f : 0.0f);
    else
        parameter.values[component] = value ? 1u : 0u;
}

bool IsScalarValue(const FxParameter& parameter)
{
    return parameter.IsNumeric() && parameter.rows == 1 && parameter.columns == 1 && parameter.elements == 0;
}

bool IsMatrixClass(const FxParameter& parameter)
{
    return parameter.parameterClass == D3DXPC_MATRIX_ROWS || parameter.parameterClass == D3DXPC_MATRIX_COLUMNS;
}

// A parameter with 0 elements is not an array and counts as one. On failure the output is
// untouched. Rows and columns must not exceed 4, or the writes would leave the 16 floats.
bool ReadMatrix(const FxParameter& parameter, uint32_t element, bool transpose, float out[16])
{
    uint32_t count = parameter.elements ? parameter.elements : 1;
    if (!parameter.IsNumeric() || element >= count)
        return false;
    memset(out, 0, sizeof(float) * 16);
    // Elements are packed without padding. For element 1 of a 4x3 array the base is 12, so row 2,
    // column 1 is component 19 and goes to out[9], or to out[6] when transposed.
    uint32_t base = element * parameter.rows * parameter.columns;
    for (uint32_t row = 0; row < parameter.rows; ++row)
        for (uint32_t column = 0; column < parameter.columns; ++column) {
            float value = ToFloat(parameter, base + row * parameter.columns + column);
            out[transpose ? column * 4 + row : row * 4 + column] = value;
        }
    return true;
}

// Uses the same index mapping as ReadMatrix, so writing and reading with the same transpose flag
// agree. Inputs outside the parameter's rows and columns are ignored.
bool WriteMatrix(FxParameter& parameter, uint32_t element, bool transpose, const float in[16])
{
    uint32_t count = parameter.elements ? parameter.elements : 1;
    if (!parameter.IsNumeric() || element >= count)
        return false;
    uint32_t base = element * parameter.rows * parameter.columns;
    for (uint32_t row = 0; row < parameter.rows; ++row)
        for (uint32_t column = 0; column < parameter.columns; ++column)
            FromFloat(parameter, base + row * parameter.columns + column,
                      in[transpose ? column * 4 + row : row * 4 + column]);
    return true;
}

// Elements are `columns` apart: element 2 of a float3 array starts at component 6, and out[3]
// stays 0.
bool ReadVector(const FxParameter& parameter, uint32_t element, float out[4])
{
    uint32_t count = parameter.elements ? parameter.elements : 1;
    if (!parameter.IsNumeric() || IsMatrixClass(parameter) || element >= count)
        return false;
    memset(out, 0, sizeof(float) * 4);
    uint32_t width = parameter.columns < 4 ? parameter.columns : 4;
    for (uint32_t c = 0; c < width; ++c)
        out[c] = ToFloat(parameter, element * parameter.columns + c);
    return true;
}

bool WriteVector(FxParameter& parameter, uint32_t element, const float in[4])
{
    uint32_t count = parameter.elements ? parameter.elements : 1;
    if (!parameter.IsNumeric() || IsMatrixClass(parameter) || element >= count)
        return false;
    // Writes only the components the parameter has, so a float3 leaves in[3] unused and the next
    // element intact.
    uint32_t width = parameter.columns < 4 ? parameter.columns : 4;
    for (uint32_t c = 0; c < width; ++c)
        FromFloat(parameter, element * parameter.columns + c, in[c]);
    return true;
}

}  // namespace fx
