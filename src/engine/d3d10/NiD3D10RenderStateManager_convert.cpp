// NiD3D10RenderStateManager: the engine's blend, stencil, Z-buffer, filter and clamp values as
// Direct3D 10 values. A value outside a table warns and gives the table's fallback.
#include "engine/d3d10/NiD3D10RenderStateManager.h"

#include "engine/d3d10/NiD3D10Error.h"

#include <iterator>

namespace {

// Indexed by the engine's blend function (NiAlphaProperty::AlphaFunction).
constexpr D3D10_BLEND kBlends[] = {
    D3D10_BLEND_ONE,        D3D10_BLEND_ZERO,           D3D10_BLEND_SRC_COLOR,  D3D10_BLEND_INV_SRC_COLOR,
    D3D10_BLEND_DEST_COLOR, D3D10_BLEND_INV_DEST_COLOR, D3D10_BLEND_SRC_ALPHA,  D3D10_BLEND_INV_SRC_ALPHA,
    D3D10_BLEND_DEST_ALPHA, D3D10_BLEND_INV_DEST_ALPHA, D3D10_BLEND_SRC_ALPHA_SAT,
};
// Lookup takes its bound from the array length, so functions 0 to 10 are valid and 11 is the first
// to warn. The count alone is checked here: swapping two entries still compiles but silently
// changes what stored blend values mean.
static_assert(std::size(kBlends) == 11);

// Indexed by the engine's stencil test (NiStencilProperty::TestFunc: never .. always).
constexpr D3D10_COMPARISON_FUNC kStencilTests[] = {
    D3D10_COMPARISON_NEVER,   D3D10_COMPARISON_LESS,      D3D10_COMPARISON_EQUAL,         D3D10_COMPARISON_LESS_EQUAL,
    D3D10_COMPARISON_GREATER, D3D10_COMPARISON_NOT_EQUAL, D3D10_COMPARISON_GREATER_EQUAL, D3D10_COMPARISON_ALWAYS,
};
// The entries follow Direct3D's own numbering, which starts at 1, so test 3 gives LESS_EQUAL,
// whose value is 4. Passing the engine value straight through would be off by one.
static_assert(std::size(kStencilTests) == 8);

// Indexed by the engine's Z-buffer test (NiZBufferProperty::TestFunction: always .. never).
constexpr D3D10_COMPARISON_FUNC kDepthTests[] = {
    D3D10_COMPARISON_ALWAYS,  D3D10_COMPARISON_LESS,      D3D10_COMPARISON_EQUAL,         D3D10_COMPARISON_LESS_EQUAL,
    D3D10_COMPARISON_GREATER, D3D10_COMPARISON_NOT_EQUAL, D3D10_COMPARISON_GREATER_EQUAL, D3D10_COMPARISON_NEVER,
};
// Entries 1 to 6 agree with kStencilTests, but the two ends are exchanged: 0 is ALWAYS here and
// NEVER there. The tables therefore cannot be merged.
static_assert(std::size(kDepthTests) == 8);

// Indexed by the engine's stencil action (NiStencilProperty::Action); counters saturate.
constexpr D3D10_STENCIL_OP kStencilActions[] = {
    D3D10_STENCIL_OP_KEEP,     D3D10_STENCIL_OP_ZERO,     D3D10_STENCIL_OP_REPLACE,
    D3D10_STENCIL_OP_INCR_SAT, D3D10_STENCIL_OP_DECR_SAT, D3D10_STENCIL_OP_INVERT,
};
// Direct3D's wrapping INCR and DECR have no entry, so no engine action can select them.
static_assert(std::size(kStencilActions) == 6);

// Indexed by the engine's filter mode (NiTexturingProperty::FilterMode).
struct FilterMode {
    D3D10_FILTER filter;
    // Tells apart modes that share a filter: 0 and 3 are both point, 1 and 5 both linear with
    // point mips, and only the later of each pair uses mipmaps.
    bool mipmapping;
};
constexpr FilterMode kFilterModes[] = {
    {D3D10_FILTER_MIN_MAG_MIP_POINT, false},        {D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, false},
    {D3D10_FILTER_MIN_MAG_MIP_LINEAR, true},        {D3D10_FILTER_MIN_MAG_MIP_POINT, true},
    {D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR, true}, {D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, true},
};
static_assert(std::size(kFilterModes) == 6);

// Indexed by the engine's clamp mode (NiTexturingProperty::ClampMode): S is U, T is V.
struct ClampMode {
    D3D10_TEXTURE_ADDRESS_MODE u;
    D3D10_TEXTURE_ADDRESS_MODE v;
};
constexpr ClampMode kClampModes[] = {
    {D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_CLAMP},
    {D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_WRAP},
    {D3D10_TEXTURE_ADDRESS_WRAP, D3D10_TEXTURE_ADDRESS_CLAMP},
    {D3D10_TEXTURE_ADDRESS_WRAP, D3D10_TEXTURE_ADDRESS_WRAP},
};
// The index works as two bits: bit 1 wraps U and bit 0 wraps V. Mode 2 thus wraps U and clamps V.
static_assert(std::size(kClampModes) == 4);

// The table's entry for `value`, or `fallback` after the warning.
template <class T, size_t N>
T Lookup(const T (&table)[N], uint32_t value, T fallback, const char* warning)
{
    // The comparison is unsigned, so a negative engine value converted to uint32_t becomes huge
    // and takes the fallback instead of indexing before the table.
    if (value < N) {
        return table[value];
    }
    // The text goes in as an argument, not as the format, so a percent sign in it would be printed
    // literally.
    NiD3D10Error::ReportWarning("%s", warning);
    return fallback;
}

} // namespace

// The same table serves source and destination factors. For example 6 gives SRC_ALPHA and 7 gives
// INV_SRC_ALPHA; a ZERO fallback removes that side's contribution from the blend.
D3D10_BLEND NiD3D10RenderStateManager::ConvertQzBlendToD3D10Blend(uint32_t function)
{
    return Lookup(kBlends, function, D3D10_BLEND_ZERO,
                  "Invalid alpha function passed into NiD3D10RenderStateManager::ConvertQzBlendToD3D10Blend");
}

// With the NEVER fallback an unknown test rejects every pixel while stencilling is enabled.
D3D10_COMPARISON_FUNC NiD3D10RenderStateManager::ConvertQzStencilFuncToD3D10Comparison(uint32_t test)
{
    return Lookup(kStencilTests, test, D3D10_COMPARISON_NEVER,
                  "Invalid stencil function passed into "
                  "NiD3D10RenderStateManager::ConvertQzStencilFuncToD3D10Comparison");
}

// The KEEP fallback leaves the stored stencil value untouched for an unknown action.
D3D10_STENCIL_OP NiD3D10RenderStateManager::ConvertQzStencilActionToD3D10StencilOp(uint32_t action)
{
    return Lookup(kStencilActions, action, D3D10_STENCIL_OP_KEEP,
                  "Invalid stencil action passed into "
                  "NiD3D10RenderStateManager::ConvertQzStencilActionToD3D10StencilOp");
}

// Must be given Z-buffer tests only: 0 means ALWAYS here, while the stencil conversion would turn
// it into NEVER.
D3D10_COMPARISON_FUNC NiD3D10RenderStateManager::ConvertQzDepthFuncToD3D10Comparison(uint32_t test)
{
    return Lookup(kDepthTests, test, D3D10_COMPARISON_NEVER,
                  "Invalid Z buffer test function passed into "
                  "NiD3D10RenderStateManager::ConvertQzDepthFuncToD3D10Comparison");
}

D3D10_FILTER NiD3D10RenderStateManager::ConvertQzFilterModeToD3D10Filter(uint32_t mode)
{
    // Lookup deduces one type from both table and fallback, so the fallback has to be a whole
    // FilterMode even though one member is used.
    return Lookup(kFilterModes, mode, FilterMode{D3D10_FILTER_MIN_MAG_MIP_POINT, true},
                  "Invalid filter mode passed into NiD3D10RenderStateManager::ConvertQzFilterModeToD3D10Filter")
        .filter;
}

// Shares kFilterModes with the filter conversion but looks the mode up again, so an invalid mode
// passed to both warns twice, each time under its own function name.
bool NiD3D10RenderStateManager::ConvertQzFilterModeToMipmapEnable(uint32_t mode)
{
    return Lookup(kFilterModes, mode, FilterMode{D3D10_FILTER_MIN_MAG_MIP_POINT, true},
                  "Invalid filter mode passed into NiD3D10RenderStateManager::ConvertQzFilterModeToMipmapEnable")
        .mipmapping;
}

D3D10_TEXTURE_ADDRESS_MODE NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressU(uint32_t mode)
{
    // The fallback equals entry 0, so an unknown mode behaves like clamping both axes, apart from
    // the warning.
    return Lookup(kClampModes, mode, ClampMode{D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_CLAMP},
                  "Invalid address mode passed into NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressU")
        .u;
}

D3D10_TEXTURE_ADDRESS_MODE NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressV(uint32_t mode)
{
    return Lookup(kClampModes, mode, ClampMode{D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_CLAMP},
                  "Invalid address mode passed into NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressV")
        .v;
}
