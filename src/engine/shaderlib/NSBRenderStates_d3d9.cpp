// NSBRenderStates: the Direct3D 9 render state and value of each engine state and value.
#include "engine/shaderlib/NSBRenderStates.h"

#include <d3d9.h>

#include <iterator>

namespace {

// Engine index -> Direct3D 9 render state, for indices 0-102.
constexpr D3DRENDERSTATETYPE kD3D9States[] = {
    D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE,          // 0
    D3DRS_LASTPIXEL, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE, D3DRS_ZFUNC,                      // 5
    D3DRS_ALPHAREF, D3DRS_ALPHAFUNC, D3DRS_DITHERENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,       // 10
    D3DRS_SPECULARENABLE, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE, D3DRS_FOGSTART, D3DRS_FOGEND,             // 15
    D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_STENCILENABLE, D3DRS_STENCILFAIL, D3DRS_STENCILZFAIL, // 20
    D3DRS_STENCILPASS, D3DRS_STENCILFUNC, D3DRS_STENCILREF, D3DRS_STENCILMASK, D3DRS_STENCILWRITEMASK,  // 25
    D3DRS_TEXTUREFACTOR, D3DRS_WRAP0, D3DRS_WRAP1, D3DRS_WRAP2, D3DRS_WRAP3,                            // 30
    D3DRS_WRAP4, D3DRS_WRAP5, D3DRS_WRAP6, D3DRS_WRAP7, D3DRS_CLIPPING,                                 // 35
    D3DRS_LIGHTING, D3DRS_AMBIENT, D3DRS_FOGVERTEXMODE, D3DRS_COLORVERTEX, D3DRS_LOCALVIEWER,           // 40
    D3DRS_NORMALIZENORMALS, D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE,
    D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE,                                           // 45
    D3DRS_VERTEXBLEND, D3DRS_CLIPPLANEENABLE, D3DRS_POINTSIZE, D3DRS_POINTSIZE_MIN,
    D3DRS_POINTSPRITEENABLE,                                                                             // 50
    D3DRS_POINTSCALEENABLE, D3DRS_POINTSCALE_A, D3DRS_POINTSCALE_B, D3DRS_POINTSCALE_C,
    D3DRS_MULTISAMPLEANTIALIAS,                                                                          // 55
    D3DRS_MULTISAMPLEMASK, D3DRS_PATCHEDGESTYLE, D3DRS_DEBUGMONITORTOKEN, D3DRS_POINTSIZE_MAX,
    D3DRS_INDEXEDVERTEXBLENDENABLE,                                                                      // 60
    D3DRS_COLORWRITEENABLE, D3DRS_TWEENFACTOR, D3DRS_BLENDOP, D3DRS_POSITIONDEGREE, D3DRS_NORMALDEGREE, // 65
    D3DRS_SCISSORTESTENABLE, D3DRS_SLOPESCALEDEPTHBIAS, D3DRS_ANTIALIASEDLINEENABLE,
    D3DRS_MINTESSELLATIONLEVEL, D3DRS_MAXTESSELLATIONLEVEL,                                              // 70
    D3DRS_ADAPTIVETESS_X, D3DRS_ADAPTIVETESS_Y, D3DRS_ADAPTIVETESS_Z, D3DRS_ADAPTIVETESS_W,
    D3DRS_ENABLEADAPTIVETESSELLATION,                                                                    // 75
    D3DRS_TWOSIDEDSTENCILMODE, D3DRS_CCW_STENCILFAIL, D3DRS_CCW_STENCILZFAIL, D3DRS_CCW_STENCILPASS,
    D3DRS_CCW_STENCILFUNC,                                                                               // 80
    D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3, D3DRS_BLENDFACTOR,
    D3DRS_SRGBWRITEENABLE,                                                                               // 85
    D3DRS_DEPTHBIAS, D3DRS_WRAP8, D3DRS_WRAP9, D3DRS_WRAP10, D3DRS_WRAP11,                              // 90
    D3DRS_WRAP12, D3DRS_WRAP13, D3DRS_WRAP14, D3DRS_WRAP15, D3DRS_SEPARATEALPHABLENDENABLE,             // 95
    D3DRS_SRCBLENDALPHA, D3DRS_DESTBLENDALPHA, D3DRS_BLENDOPALPHA,                                      // 100
};
// The array takes its length from its initialisers, so an entry left out or added stops the build
// instead of shifting the states after it. Two swapped entries would still pass: the order must be
// kept by hand, because ToD3D9Value tests the same positions as plain numbers (50 is
// D3DRS_VERTEXBLEND).
static_assert(std::size(kD3D9States) == NSBRenderStates::D3D9_STATE_COUNT);

// The value when it lies in [first, last], else no value.
bool InRange(uint32_t value, uint32_t first, uint32_t last, uint32_t& d3dValue)
{
    // Both ends are allowed: with 0 and 2, value 2 passes and 3 does not. A refusal leaves
    // `d3dValue` as it was, here and in FromOne, so callers must look at the result first.
    if (value < first || value > last) {
        return false;
    }
    d3dValue = value;
    return true;
}

// Engine values 0..last count from 1 in Direct3D 9 (cull, fill, shade, blend, compare, stencil
// operation and blend operation enumerations).
bool FromOne(uint32_t value, uint32_t last, uint32_t& d3dValue)
{
    // Tested before the addition, so 0xFFFFFFFF is refused rather than wrapping to 0. With `last`
    // 7, engine 0 gives 1, 7 gives 8, and 8 has no value.
    if (value > last) {
        return false;
    }
    d3dValue = value + 1;
    return true;
}

} // namespace

bool NSBRenderStates::ToD3D9State(uint32_t state, uint32_t& d3dState)
{
    // Guards the array access: 102 gives D3DRS_BLENDOPALPHA, 103 is refused and `d3dState` stays
    // untouched.
    if (state >= D3D9_STATE_COUNT) {
        return false;
    }
    d3dState = static_cast<uint32_t>(kD3D9States[state]);
    return true;
}

bool NSBRenderStates::ToD3D9Value(uint32_t state, uint32_t value, uint32_t& d3dValue)
{
    // States 31-38 are D3DRS_WRAP0 to D3DRS_WRAP7 and 91-98 are D3DRS_WRAP8 to D3DRS_WRAP15;
    // Direct3D added the second run later in its numbering, hence two ranges for one rule.
    if ((state >= 31 && state <= 38) || (state >= 91 && state <= 98)) {
        // The wrap masks: W and UV trade places (the engine counts U, V, W, UV; Direct3D's bits
        // give U 1, V 2, UV 3, W 4).
        static constexpr uint32_t kWrap[] = {0, D3DWRAPCOORD_0, D3DWRAPCOORD_1, D3DWRAPCOORD_2,
                                             D3DWRAPCOORD_0 | D3DWRAPCOORD_1, D3DWRAPCOORD_0 | D3DWRAPCOORD_2,
                                             D3DWRAPCOORD_1 | D3DWRAPCOORD_2,
                                             D3DWRAPCOORD_0 | D3DWRAPCOORD_1 | D3DWRAPCOORD_2};
        // Value 3 gives D3DWRAPCOORD_2, which is 4, and value 4 gives bits 1 and 2 together, which
        // is 3; the other six come out as themselves.
        if (value >= std::size(kWrap)) {
            return false;
        }
        d3dValue = kWrap[value];
        return true;
    }
    // 23-26 are the usual stencil states, 81-84 their counter-clockwise twins. Operations and
    // comparisons are different enumerations, but both run from 1 to 8, so one bound serves:
    // engine 0 is D3DSTENCILOP_KEEP or D3DCMP_NEVER.
    if ((state >= 23 && state <= 26) || (state >= 81 && state <= 84)) {
        return FromOne(value, 7, d3dValue);  // stencil operations and functions
    }
    // The four material colour sources count from 0 in Direct3D too, so the value needs no shift.
    if (state >= 46 && state <= 49) {
        return InRange(value, 0, 2, d3dValue);
    }
    switch (state) {
    // D3DRS_ZENABLE is not a plain bool: 2 is D3DZB_USEW.
    case 0:
        return InRange(value, 0, 2, d3dValue);
    // Fill, shade and cull mode: engine cull 0 becomes D3DCULL_NONE, which is 1.
    case 1: case 2: case 8:
        return FromOne(value, 2, d3dValue);
    case 6: case 7: case 100: case 101:
        return FromOne(value, 14, d3dValue);  // D3DBLEND_ZERO .. D3DBLEND_INVBLENDFACTOR
    case 9: case 11:
        return FromOne(value, 7, d3dValue);
    // Table and vertex fog modes, D3DFOG_NONE (0) to D3DFOG_LINEAR (3).
    case 17: case 42:
        return InRange(value, 0, 3, d3dValue);
    case 50:
        // D3DRS_VERTEXBLEND has a gap: 0-3 agree with Direct3D, but tweening is 255 and zero
        // weights 256 there, so engine 4 and 5 are translated singly.
        if (value == 4) {
            d3dValue = D3DVBF_TWEENING;
            return true;
        }
        if (value == 5) {
            d3dValue = D3DVBF_0WEIGHTS;
            return true;
        }
        return InRange(value, 0, 3, d3dValue);
    case 61: case 62:
        return InRange(value, 0, 1, d3dValue);
    case 67: case 102:
        return FromOne(value, 4, d3dValue);  // D3DBLENDOP_ADD .. D3DBLENDOP_MAX
    // The degrees are 1, 2, 3 and 5, so a range test would wrongly let 4 through.
    case 68: case 69:
        if (value == D3DDEGREE_LINEAR || value == D3DDEGREE_QUADRATIC || value == D3DDEGREE_CUBIC ||
            value == D3DDEGREE_QUINTIC) {
            d3dValue = value;
            return true;
        }
        return false;
    case 108:
        return false;
    // Flags, colours, masks and the like pass unchanged. The index is not checked here:
    // ToD3D9State is what tells whether a state exists in Direct3D 9.
    default:
        d3dValue = value;
        return true;
    }
}
