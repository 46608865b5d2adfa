#pragma once
// The effect parser's reading of annotations (both of its files use them): an annotation with its
// description, its string, integer and boolean values, and the annotations every parameter reads.

#include "engine/shaderlib/NiD3DXEffectRecords.h"

#include <d3dx9effect.h>

#include <cstdint>

namespace NiD3DXEffectAnnotations {

// Names compare without regard to case; a null text equals nothing.
bool Is(const char* text, const char* name);

// One annotation of a parameter or technique with its description.
struct Annotation {
    D3DXHANDLE handle = nullptr;
    D3DXPARAMETER_DESC desc = {};
    const char* Name() const { return desc.Name; }
};

// The owner's annotation `index`; false when it is missing, has no description or no name.
bool GetAnnotation(ID3DXBaseEffect* effect, D3DXHANDLE owner, uint32_t index, Annotation& annotation);
const char* ReadString(ID3DXBaseEffect* effect, const Annotation& annotation);  // null unless a string
bool ReadInt(ID3DXBaseEffect* effect, D3DXHANDLE handle, int32_t& value);       // false when refused
bool ReadBool(ID3DXBaseEffect* effect, D3DXHANDLE handle, bool& value);

// "desc"/"description"/"uihelp", "hidden" and "uiwidget" "none"; with `color` also the colour forms of
// "uiwidget", "uitype" and "color". True when the annotation was one of them.
bool ReadCommon(ID3DXBaseEffect* effect, const Annotation& annotation, NiD3DXEffectParamRecord& record,
                bool* color = nullptr);

} // namespace NiD3DXEffectAnnotations
