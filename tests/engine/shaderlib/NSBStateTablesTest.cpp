// The binary shader's state numbering: render-state and value names, and the Direct3D 9 state and
// value each engine state and value becomes (render states, texture-stage states, samplers).
#include "engine/shaderlib/NSBRenderStates.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBStageStates.h"

#include <gtest/gtest.h>

#include <d3d9.h>

#include <cstdint>

namespace {

using RS = NSBRenderStates;
using TSS = NSBStageStates;

// It is also the starting value of the outputs. An output that a failing call leaves alone then
// equals the expected value, so one comparison covers both outcomes, as long as no case really
// yields this number.
constexpr uint32_t kNoValue = 0xDEADBEEF;  // marks "no conversion" in the case tables

} // namespace

TEST(NSBRenderStates, StateNamesGiveTheirIndexIgnoringCase)
{
    struct Case {
        const char* name;
        uint32_t state;
    };
    // Several names may share an index: both spellings of adaptive tessellation give 79.
    // UNSUPPORTED means that the name is known but has no engine state, INVALID that it is not
    // known at all, which includes empty and null names.
    const Case cases[] = {
        {"ZENABLE", 0},
        {"diffusematerialsource", 46},
        {"ENABLEADAPTIVETESSELATION", 79},
        {"ENABLEADAPTIVETESSELLATION", 79},
        {"SRCBLENDALPHA", 100},
        {"SrcBlendSeparateA", 100},
        {"DSTBLENDSEPARATEA", 101},
        {"BLENDEQUATIONSEPARATEA", 102},
        {"VIEWPORTENABLE", 103},
        {"DEPTHBIASCLAMP", 154},
        {"LINEPATTERN", RS::UNSUPPORTED},
        {"psconstant1_7", RS::UNSUPPORTED},
        {"PSINPUTTEXTURE", RS::UNSUPPORTED},
        {"NOSUCHSTATE", RS::INVALID},
        {"ZENABLE2", RS::INVALID},
        {"", RS::INVALID},
        {nullptr, RS::INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RS::LookupState(c.name), c.state) << (c.name ? c.name : "(null)");
    }
}

TEST(NSBRenderStates, EveryIndexHasANameThatLooksItselfUp)
{
    // Going from index to name and back would fail if two indices had the same name, as the lookup
    // can return just one of them.
    for (uint32_t state = 0; state < RS::STATE_COUNT; ++state) {
        ASSERT_NE(RS::GetStateName(state), nullptr) << state;
        EXPECT_EQ(RS::LookupState(RS::GetStateName(state)), state) << RS::GetStateName(state);
    }
    // The count is one past the last index and gives null, so a caller can tell where the names
    // end.
    EXPECT_EQ(RS::GetStateName(RS::STATE_COUNT), nullptr);
}

TEST(NSBRenderStates, ValueNamesBelongToTheirStates)
{
    struct Case {
        const char* state;
        const char* value;
        // True means that the name is known for the state, not that the value is usable:
        // "3WEIGHTS3MATRICES" is found and yields UNSUPPORTED.
        bool found;
        uint32_t engineValue;
    };
    // The state decides which names are accepted. POSITIONDEGREE knows "CUBIC" but not
    // "QUADRATIC", and NORMALDEGREE the reverse. States that hold a plain number, such as
    // ALPHAREF, accept none of the names tried here.
    const Case cases[] = {
        {"ZENABLE", "zb_usew", true, 2},
        {"SRCBLEND", "ONE", true, 1},
        {"SRCBLENDALPHA", "ONE", true, 1},
        {"DESTBLEND", "BLENDFACTOR", true, 13},
        {"DESTBLEND", "INVCONSTANTCOLOR", true, 14},
        {"SRCBLENDSEPARATERGB", "INVCONSTANTALPHA", true, 16},
        {"CULLMODE", "CCW", true, 2},
        {"FRONTFACE", "CW", true, 1},
        {"STENCILFUNC", "GREATEREQUAL", true, 6},
        {"CCW_STENCILPASS", "DECR", true, 7},
        {"WRAP9", "UVW", true, 7},
        {"VERTEXBLEND", "0WEIGHTS", true, 5},
        {"VERTEXBLEND", "3WEIGHTS3MATRICES", true, RS::UNSUPPORTED},
        {"BLENDOPALPHA", "MAX", true, 4},
        {"BLENDOP", "ADDSIGNED", true, RS::UNSUPPORTED},
        {"POSITIONDEGREE", "CUBIC", true, 3},
        {"POSITIONDEGREE", "QUADRATIC", false, 0},
        {"NORMALDEGREE", "QUADRATIC", true, 2},
        {"NORMALDEGREE", "CUBIC", false, 0},
        {"NORMALDEGREE", "QUINTIC", false, 0},
        {"PATCHEDGESTYLE", "PEREDGE", false, 0},
        {"TESSELLATIONMODE", "PEREDGE", true, 2},
        {"CULLFACE", "FRONT_AND_BACK", true, 2},
        {"ALPHAREF", "ONE", false, 0},
        {"FOGTABLEMODE", "ONE", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = kNoValue;
        EXPECT_EQ(RS::LookupValue(RS::LookupState(c.state), c.value, value), c.found) << c.state << " " << c.value;
        // A name that is not found leaves the output as it was, so a caller has to check the
        // result before using the value.
        EXPECT_EQ(value, c.found ? c.engineValue : kNoValue) << c.state << " " << c.value;
    }

    uint32_t value = kNoValue;
    // The empty name differs from an unknown one: it fails as well, but sets the output to 0.
    EXPECT_FALSE(RS::LookupValue(0, "", value));
    EXPECT_EQ(value, 0u) << "an empty name fails with value 0";
}

TEST(NSBRenderStates, StatesMapToTheirDirect3D9RenderStates)
{
    struct Case {
        uint32_t state;
        uint32_t d3dState;  // kNoValue: none
    };
    // Engine indices are not Direct3D's numbers: index 100 becomes 207, which is
    // D3DRS_SRCBLENDALPHA. The indices from 103 on that are tried here have names or lie past
    // them, but no Direct3D state.
    const Case cases[] = {
        {0, D3DRS_ZENABLE},
        {6, D3DRS_SRCBLEND},
        {31, D3DRS_WRAP0},
        {46, D3DRS_DIFFUSEMATERIALSOURCE},
        {79, D3DRS_ENABLEADAPTIVETESSELLATION},
        {98, D3DRS_WRAP15},
        {99, D3DRS_SEPARATEALPHABLENDENABLE},
        {100, 207},
        {102, 209},
        {103, kNoValue},
        {154, kNoValue},
        {155, kNoValue},
    };
    for (const Case& c : cases) {
        uint32_t d3dState = kNoValue;
        EXPECT_EQ(RS::ToD3D9State(c.state, d3dState), c.d3dState != kNoValue) << c.state;
        // Without a Direct3D state the output must stay untouched.
        EXPECT_EQ(d3dState, c.d3dState) << c.state;
    }
}

TEST(NSBRenderStates, ValuesConvertToDirect3D9Values)
{
    struct Case {
        const char* state;
        uint32_t value;
        uint32_t d3dValue;  // kNoValue: not convertible
    };
    // Most named values move: cull mode 0 becomes D3DCULL_NONE, which is 1. The wrap values show
    // why copying is not enough: engine 3, "W", becomes 4, and engine 4, "UV", becomes 1 | 2 = 3,
    // so a copy would swap the two. Depth buffer modes keep their number. ALPHAREF and FOGSTART
    // hold plain data and pass unchanged; 0x3F800000 is the bit pattern of the float 1.0.
    const Case cases[] = {
        {"ZENABLE", 2, D3DZB_USEW},
        {"ZENABLE", 3, kNoValue},
        {"EMISSIVEMATERIALSOURCE", 2, D3DMCS_COLOR2},
        {"FILLMODE", 2, D3DFILL_SOLID},
        {"CULLMODE", 0, D3DCULL_NONE},
        {"CULLMODE", 3, kNoValue},
        {"SRCBLENDALPHA", 1, D3DBLEND_ONE},
        {"SRCBLEND", 1, D3DBLEND_ONE},
        {"DESTBLEND", 14, D3DBLEND_INVBLENDFACTOR},
        {"DESTBLEND", 15, kNoValue},
        {"ZFUNC", 7, D3DCMP_ALWAYS},
        {"CCW_STENCILFAIL", 0, D3DSTENCILOP_KEEP},
        {"STENCILFUNC", 8, kNoValue},
        {"FOGVERTEXMODE", 3, D3DFOG_LINEAR},
        {"FOGTABLEMODE", 4, kNoValue},
        {"WRAP0", 3, D3DWRAPCOORD_2},                       // "W"
        {"WRAP0", 4, D3DWRAPCOORD_0 | D3DWRAPCOORD_1},      // "UV"
        {"WRAP15", 5, D3DWRAPCOORD_0 | D3DWRAPCOORD_2},     // "UW"
        {"WRAP8", 8, kNoValue},
        {"VERTEXBLEND", 4, 255},                            // "TWEENING"
        {"VERTEXBLEND", 5, 256},                            // "0WEIGHTS"
        {"VERTEXBLEND", RS::UNSUPPORTED, kNoValue},
        {"PATCHEDGESTYLE", 1, D3DPATCHEDGE_CONTINUOUS},
        {"DEBUGMONITORTOKEN", 2, kNoValue},
        {"BLENDOPALPHA", 4, 5},                             // "MAX"
        {"BLENDOP", 0, D3DBLENDOP_ADD},
        {"BLENDOP", 5, kNoValue},
        {"POSITIONDEGREE", 5, D3DDEGREE_QUINTIC},
        {"NORMALDEGREE", 4, kNoValue},
        {"TESSELLATIONMODE", 0, kNoValue},
        {"ALPHAREF", 0x80, 0x80},
        {"FOGSTART", 0x3F800000, 0x3F800000},
    };
    for (const Case& c : cases) {
        uint32_t d3dValue = kNoValue;
        // The state comes from its name, so a broken name lookup fails here too.
        EXPECT_EQ(RS::ToD3D9Value(RS::LookupState(c.state), c.value, d3dValue), c.d3dValue != kNoValue)
            << c.state << " " << c.value;
        EXPECT_EQ(d3dValue, c.d3dValue) << c.state << " " << c.value;
    }
}

TEST(NSBStageStates, StatesAndValuesConvertToDirect3D9)
{
    constexpr uint32_t texture = TSS::SELECTOR_TEXTURE;
    struct Case {
        uint32_t state;
        uint32_t value;
        uint32_t d3dState;  // kNoValue: skipped
        uint32_t d3dValue;
    };
    // Operations shift by one, so 25 becomes D3DTOP_LERP, which is 26, and 26 has no counterpart.
    // Arguments are a selector with modifier bits, converted separately and joined; an unknown
    // selector such as 7 fails. Texture coordinates are more lenient: 0x50000003 has no known
    // generation mode, yet it converts to plain index 3. Matrix entries and the offset pass
    // through as bits.
    const Case cases[] = {
        {0, 0, D3DTSS_COLOROP, D3DTOP_DISABLE},
        {4, 25, D3DTSS_ALPHAOP, D3DTOP_LERP},
        {0, 26, kNoValue, 0},
        {2, texture | TSS::ARG_COMPLEMENT, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT},
        {7, TSS::SELECTOR_DIFFUSE | TSS::ARG_ALPHAREPLICATE, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE},
        {1, TSS::SELECTOR_CURRENT, D3DTSS_COLORARG0, D3DTA_CURRENT},
        {5, TSS::SELECTOR_SELECTMASK, D3DTSS_ALPHAARG0, D3DTA_SELECTMASK},
        {8, TSS::SELECTOR_TEMP, D3DTSS_RESULTARG, D3DTA_TEMP},
        {3, TSS::SELECTOR_TFACTOR, D3DTSS_COLORARG2, D3DTA_TFACTOR},
        {6, TSS::SELECTOR_SPECULAR, D3DTSS_ALPHAARG1, D3DTA_SPECULAR},
        {2, 7, kNoValue, 0},
        {2, TSS::ARG_INVALID, kNoValue, 0},
        {9, 0x3F800000, D3DTSS_BUMPENVMAT00, 0x3F800000},
        {12, 0xBF000000, D3DTSS_BUMPENVMAT11, 0xBF000000},
        {14, 7, D3DTSS_BUMPENVLOFFSET, 7},
        {15, 2, D3DTSS_TEXCOORDINDEX, 2},
        {15, TSS::TCI_CAMERASPACENORMAL | 1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL | 1},
        {15, TSS::TCI_SPHEREMAP, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_SPHEREMAP},
        {15, 0x50000003, D3DTSS_TEXCOORDINDEX, 3},
        {16, 0x103, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED},
        {16, 4, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4},
        {16, 5, kNoValue, 0},
        {17, 0, kNoValue, 0},
    };
    for (const Case& c : cases) {
        uint32_t d3dState = kNoValue;
        uint32_t d3dValue = kNoValue;
        const bool converted = TSS::ToD3D9(c.state, c.value, d3dState, d3dValue);
        EXPECT_EQ(converted, c.d3dState != kNoValue) << c.state << " " << std::hex << c.value;
        // The outputs are compared after a success alone. Callers should likewise ignore both when
        // the result is false.
        if (converted) {
            EXPECT_EQ(d3dState, c.d3dState) << c.state;
            EXPECT_EQ(d3dValue, c.d3dValue) << c.state << " " << std::hex << c.value;
        }
    }
}

TEST(NSBStageStates, NamesFollowTheEngineOrder)
{
    EXPECT_STREQ(TSS::GetStateName(0), "ColorOp");
    EXPECT_STREQ(TSS::GetStateName(8), "ResultArg");
    EXPECT_STREQ(TSS::GetStateName(16), "TextureTransformFlags");
    // Stage states run from 0 to 16 and sampler states from 0 to 12; the first index past either
    // end gives null.
    EXPECT_EQ(TSS::GetStateName(17), nullptr);
    EXPECT_STREQ(NSBSamplerStates::GetStateName(0), "AddressU");
    EXPECT_STREQ(NSBSamplerStates::GetStateName(12), "DMapOffset");
    EXPECT_EQ(NSBSamplerStates::GetStateName(13), nullptr);
}

TEST(NSBSamplerStates, ValuesConvertToDirect3D9)
{
    struct Case {
        uint32_t state;
        uint32_t value;
        uint32_t d3dValue;  // kNoValue: not convertible
    };
    // Address modes shift by one, so 0 becomes D3DTADDRESS_WRAP, which is 1. Filters do not shift
    // evenly: 3 stays 3, but 4 and 5 become 6 and 7, because Direct3D leaves a gap there. States
    // 3, 9 and 12 hold plain values and pass unchanged. State 13 is past the last one, so even a
    // small value fails.
    const Case cases[] = {
        {0, 0, D3DTADDRESS_WRAP},
        {2, 2, D3DTADDRESS_CLAMP},
        {1, 4, D3DTADDRESS_MIRRORONCE},
        {1, 5, kNoValue},
        {4, 3, D3DTEXF_ANISOTROPIC},
        {5, 4, D3DTEXF_PYRAMIDALQUAD},
        {6, 5, D3DTEXF_GAUSSIANQUAD},
        {6, 6, kNoValue},
        {3, 0xFF00FF00, 0xFF00FF00},
        {9, 16, 16},
        {12, 1, 1},
        {13, 1, kNoValue},
    };
    for (const Case& c : cases) {
        uint32_t d3dValue = kNoValue;
        EXPECT_EQ(NSBSamplerStates::ToD3D9Value(c.state, c.value, d3dValue), c.d3dValue != kNoValue)
            << c.state << " " << c.value;
        // As with render states, a refused value leaves the output alone.
        EXPECT_EQ(d3dValue, c.d3dValue) << c.state << " " << c.value;
    }
}
