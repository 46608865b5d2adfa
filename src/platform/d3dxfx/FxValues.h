#pragma once
// Reading and writing one parameter's values in the forms the typed getters and setters use: the
// stored components convert between float, int and bool by the parameter's type, as D3DX's do.

#include "platform/d3dxfx/FxEffectData.h"

namespace fx {

float ToFloat(const FxParameter& parameter, uint32_t component);
int32_t ToInt(const FxParameter& parameter, uint32_t component);
bool ToBool(const FxParameter& parameter, uint32_t component);
void FromFloat(FxParameter& parameter, uint32_t component, float value);
void FromInt(FxParameter& parameter, uint32_t component, int32_t value);
void FromBool(FxParameter& parameter, uint32_t component, bool value);

bool IsScalarValue(const FxParameter& parameter);  // numeric, one row, one column, no array
bool IsMatrixClass(const FxParameter& parameter);

// Matrix element `element` (array index) as a 4x4 row-major block: the stored [row][column] at
// [row][column] (or transposed), the rest zero. False when the element does not exist.
bool ReadMatrix(const FxParameter& parameter, uint32_t element, bool transpose, float out[16]);
bool WriteMatrix(FxParameter& parameter, uint32_t element, bool transpose, const float in[16]);
// Vector element `element` as four floats (the missing ones zero).
bool ReadVector(const FxParameter& parameter, uint32_t element, float out[4]);
bool WriteVector(FxParameter& parameter, uint32_t element, const float in[4]);

}  // namespace fx
