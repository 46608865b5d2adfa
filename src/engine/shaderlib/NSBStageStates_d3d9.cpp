// NSBStageStates: the Direct3D 9 texture-stage state and value of each engine state and value.
#include "engine/shaderlib/NSBStageStates.h"

#include <d3d9.h>

#include <iterator>

namespace {

using Stage = NSBStageStates;

// How a value is carried over to Direct3D 9: Operation shifts it by one, Argument looks up a
// source and translates modifier bits, CoordinateIndex translates the generation mode,
// TransformFlags checks the range, and Unchanged passes the bits on. ToD3D9 switches on the kind
// with no default, so a new kind needs its own case there or its value would come out as 0.
enum class ValueKind { Operation, Argument, Unchanged, CoordinateIndex, TransformFlags };

struct StageState {
    D3DTEXTURESTAGESTATETYPE d3dState;
    ValueKind kind;
};

// Engine index -> Direct3D 9 state and the conversion its value takes.
constexpr StageState kStates[] = {
    {D3DTSS_COLOROP, ValueKind::Operation},
    {D3DTSS_COLORARG0, ValueKind::Argument},
    {D3DTSS_COLORARG1, ValueKind::Argument},
    {D3DTSS_COLORARG2, ValueKind::Argument},
    {D3DTSS_ALPHAOP, ValueKind::Operation},
    {D3DTSS_ALPHAARG0, ValueKind::Argument},
    {D3DTSS_ALPHAARG1, ValueKind::Argument},
    {D3DTSS_ALPHAARG2, ValueKind::Argument},
    {D3DTSS_RESULTARG, ValueKind::Argument},
    {D3DTSS_BUMPENVMAT00, ValueKind::Unchanged},  // float bits
    {D3DTSS_BUMPENVMAT01, ValueKind::Unchanged},
    {D3DTSS_BUMPENVMAT10, ValueKind::Unchanged},
    {D3DTSS_BUMPENVMAT11, ValueKind::Unchanged},
    {D3DTSS_BUMPENVLSCALE, ValueKind::Unchanged},
    {D3DTSS_BUMPENVLOFFSET, ValueKind::Unchanged},
    {D3DTSS_TEXCOORDINDEX, ValueKind::CoordinateIndex},
    {D3DTSS_TEXTURETRANSFORMFLAGS, ValueKind::TransformFlags},
};
// Only the number of rows is checked, not their order; two swapped rows would still compile and
// send values to the wrong state.
static_assert(std::size(kStates) == Stage::STATE_COUNT);

// Argument selector (engine order) -> D3DTA_ source.
constexpr uint32_t kArgumentSources[] = {
    D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_SELECTMASK, D3DTA_SPECULAR, D3DTA_TEMP, D3DTA_TEXTURE, D3DTA_TFACTOR,
};
static_assert(std::size(kArgumentSources) == Stage::SELECTOR_TFACTOR + 1);
// ConvertTransformFlags passes the projected bit on untranslated, which relies on both numberings
// using the same bit.
static_assert(Stage::TTFF_PROJECTED == D3DTTFF_PROJECTED);

// Translates the source through the table, then adds the modifiers: 0x40000005 is selector 5 with
// alpha replicate and becomes D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE.
bool ConvertArgument(uint32_t value, uint32_t& d3dValue)
{
    if (value == Stage::ARG_INVALID) {
        return false;
    }
    const uint32_t selector = value & 0x0FFFFFFF;
    if (selector >= std::size(kArgumentSources)) {
        return false;
    }
    d3dValue = kArgumentSources[selector];
    if (value & Stage::ARG_ALPHAREPLICATE) {
        d3dValue |= D3DTA_ALPHAREPLICATE;
    }
    if (value & Stage::ARG_COMPLEMENT) {
        d3dValue |= D3DTA_COMPLEMENT;
    }
    return true;
}

// The index with its generation mode as Direct3D 9 flags; unknown modes add nothing.
uint32_t ConvertCoordinateIndex(uint32_t value)
{
    static constexpr uint32_t kModes[] = {
        0, D3DTSS_TCI_CAMERASPACENORMAL, D3DTSS_TCI_CAMERASPACEPOSITION,
        D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTSS_TCI_SPHEREMAP,
    };
    // Example: 0x20000001 has mode 2 and index 1, giving D3DTSS_TCI_CAMERASPACEPOSITION | 1.
    const uint32_t mode = value >> 28;
    return (value & 0x0FFFFFFF) | (mode < std::size(kModes) ? kModes[mode] : 0);
}

bool ConvertTransformFlags(uint32_t value, uint32_t& d3dValue)
{
    // The projected bit is masked out before the count is compared: 0x103 passes as count 3, while
    // 0x105 leaves 5 and is refused.
    if ((value & ~Stage::TTFF_PROJECTED) > D3DTTFF_COUNT4) {
        return false;
    }
    d3dValue = value;
    return true;
}

} // namespace

bool NSBStageStates::ToD3D9(uint32_t state, uint32_t value, uint32_t& d3dState, uint32_t& d3dValue)
{
    if (state >= STATE_COUNT) {
        return false;
    }
    uint32_t converted = 0;
    switch (kStates[state].kind) {
    case ValueKind::Operation:
        // Engine operations count from 0 and Direct3D 9 from 1, so 3 becomes 4 (D3DTOP_MODULATE)
        // and the last accepted value becomes D3DTOP_LERP.
        if (value > D3DTOP_LERP - 1) {
            return false;
        }
        converted = value + 1;  // D3DTOP_DISABLE is 1
        break;
    case ValueKind::Argument:
        if (!ConvertArgument(value, converted)) {
            return false;
        }
        break;
    case ValueKind::Unchanged:
        converted = value;
        break;
    case ValueKind::CoordinateIndex:
        converted = ConvertCoordinateIndex(value);
        break;
    case ValueKind::TransformFlags:
        if (!ConvertTransformFlags(value, converted)) {
            return false;
        }
        break;
    }
    // The outputs are written only after the conversion has succeeded, so a false result leaves
    // the caller's variables as they were.
    d3dState = static_cast<uint32_t>(kStates[state].d3dState);
    d3dValue = converted;
    return true;
}
