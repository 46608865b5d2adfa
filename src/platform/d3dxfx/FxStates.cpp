/*
 * Turns the text of effect state assignments into FxState records, which hold a Direct3D 9 state
 * number with its DWORD value or the name of a parameter that supplies it. Both entry points reset
 * the record, treat Texture apart, and look other names up in constant tables. The matched row
 * gives the state number and the Values kind, which decides how the text is parsed. ReadValue then
 * recognises a parameter reference or splits the text at '|', and ReadTerm tries a term as a
 * number before trying it as a name. After a false return the record may be partly filled.
 */
#include "platform/d3dxfx/FxStates.h"

#include <cstdlib>
#include <cstring>

namespace fx {
namespace {

// How a state's value text reads.
enum class Values : uint8_t {
    // Number has no name table of its own. FindValueName falls back to the TRUE and FALSE names
    // for it, so a count written as TRUE reads as 1.
    Number,  // a plain number (bool, count, mask, colour)
    Float,   // a float, stored as its bits
    Bool,
    Blend,
    BlendOp,
    Compare,
    Cull,
    Fill,
    Shade,
    StencilOp,
    Fog,
    ZBuffer,
    MaterialSource,
    VertexBlend,
    ColorWrite,
    TextureOp,
    TextureArg,
    TexCoordIndex,
    TransformFlags,
    Address,
    Filter,
};

// One spelling of a value and its DWORD. Names are stored without a Direct3D prefix because
// ReadTerm cuts the prefix off before its second lookup.
struct Named {
    const char* name;
    DWORD value;
};

// One row of a state table. The type is a plain uint32_t so that render, stage and sampler
// enumerations can share the struct; numbers from different tables may coincide, so a type means
// something only together with the FxState kind set by the reader.
struct StateName {
    const char* name;
    uint32_t type;
    Values values;
};

// Searched only for names written without an index. The Values column must match what Direct3D 9
// expects in the DWORD: DepthBias takes a float's bits, and if its row said Number, the text "0.5"
// would be refused because integer parsing stops at the point.
constexpr StateName kRenderStates[] = {
    {"ZEnable", D3DRS_ZENABLE, Values::ZBuffer},
    {"FillMode", D3DRS_FILLMODE, Values::Fill},
    {"ShadeMode", D3DRS_SHADEMODE, Values::Shade},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE, Values::Bool},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, Values::Bool},
    {"LastPixel", D3DRS_LASTPIXEL, Values::Bool},
    {"SrcBlend", D3DRS_SRCBLEND, Values::Blend},
    {"DestBlend", D3DRS_DESTBLEND, Values::Blend},
    {"CullMode", D3DRS_CULLMODE, Values::Cull},
    {"ZFunc", D3DRS_ZFUNC, Values::Compare},
    {"AlphaRef", D3DRS_ALPHAREF, Values::Number},
    {"AlphaFunc", D3DRS_ALPHAFUNC, Values::Compare},
    {"DitherEnable", D3DRS_DITHERENABLE, Values::Bool},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, Values::Bool},
    {"FogEnable", D3DRS_FOGENABLE, Values::Bool},
    {"SpecularEnable", D3DRS_SPECULARENABLE, Values::Bool},
    {"FogColor", D3DRS_FOGCOLOR, Values::Number},
    {"FogTableMode", D3DRS_FOGTABLEMODE, Values::Fog},
    {"FogStart", D3DRS_FOGSTART, Values::Float},
    {"FogEnd", D3DRS_FOGEND, Values::Float},
    {"FogDensity", D3DRS_FOGDENSITY, Values::Float},
    {"RangeFogEnable", D3DRS_RANGEFOGENABLE, Values::Bool},
    {"StencilEnable", D3DRS_STENCILENABLE, Values::Bool},
    {"StencilFail", D3DRS_STENCILFAIL, Values::StencilOp},
    {"StencilZFail", D3DRS_STENCILZFAIL, Values::StencilOp},
    {"StencilPass", D3DRS_STENCILPASS, Values::StencilOp},
    {"StencilFunc", D3DRS_STENCILFUNC, Values::Compare},
    {"StencilRef", D3DRS_STENCILREF, Values::Number},
    {"StencilMask", D3DRS_STENCILMASK, Values::Number},
    {"StencilWriteMask", D3DRS_STENCILWRITEMASK, Values::Number},
    {"TextureFactor", D3DRS_TEXTUREFACTOR, Values::Number},
    {"Wrap0", D3DRS_WRAP0, Values::Number},
    {"Wrap1", D3DRS_WRAP1, Values::Number},
    {"Wrap2", D3DRS_WRAP2, Values::Number},
    {"Wrap3", D3DRS_WRAP3, Values::Number},
    {"Wrap4", D3DRS_WRAP4, Values::Number},
    {"Wrap5", D3DRS_WRAP5, Values::Number},
    {"Wrap6", D3DRS_WRAP6, Values::Number},
    {"Wrap7", D3DRS_WRAP7, Values::Number},
    {"Clipping", D3DRS_CLIPPING, Values::Bool},
    {"Lighting", D3DRS_LIGHTING, Values::Bool},
    {"Ambient", D3DRS_AMBIENT, Values::Number},
    {"FogVertexMode", D3DRS_FOGVERTEXMODE, Values::Fog},
    {"ColorVertex", D3DRS_COLORVERTEX, Values::Bool},
    {"LocalViewer", D3DRS_LOCALVIEWER, Values::Bool},
    {"NormalizeNormals", D3DRS_NORMALIZENORMALS, Values::Bool},
    {"DiffuseMaterialSource", D3DRS_DIFFUSEMATERIALSOURCE, Values::MaterialSource},
    {"SpecularMaterialSource", D3DRS_SPECULARMATERIALSOURCE, Values::MaterialSource},
    {"AmbientMaterialSource", D3DRS_AMBIENTMATERIALSOURCE, Values::MaterialSource},
    {"EmissiveMaterialSource", D3DRS_EMISSIVEMATERIALSOURCE, Values::MaterialSource},
    {"VertexBlend", D3DRS_VERTEXBLEND, Values::VertexBlend},
    {"ClipPlaneEnable", D3DRS_CLIPPLANEENABLE, Values::Number},
    {"PointSize", D3DRS_POINTSIZE, Values::Float},
    {"PointSize_Min", D3DRS_POINTSIZE_MIN, Values::Float},
    {"PointSpriteEnable", D3DRS_POINTSPRITEENABLE, Values::Bool},
    {"PointScaleEnable", D3DRS_POINTSCALEENABLE, Values::Bool},
    {"PointScale_A", D3DRS_POINTSCALE_A, Values::Float},
    {"PointScale_B", D3DRS_POINTSCALE_B, Values::Float},
    {"PointScale_C", D3DRS_POINTSCALE_C, Values::Float},
    {"MultiSampleAntialias", D3DRS_MULTISAMPLEANTIALIAS, Values::Bool},
    {"MultiSampleMask", D3DRS_MULTISAMPLEMASK, Values::Number},
    {"PointSize_Max", D3DRS_POINTSIZE_MAX, Values::Float},
    {"IndexedVertexBlendEnable", D3DRS_INDEXEDVERTEXBLENDENABLE, Values::Bool},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE, Values::ColorWrite},
    {"TweenFactor", D3DRS_TWEENFACTOR, Values::Float},
    {"BlendOp", D3DRS_BLENDOP, Values::BlendOp},
    {"ScissorTestEnable", D3DRS_SCISSORTESTENABLE, Values::Bool},
    {"SlopeScaleDepthBias", D3DRS_SLOPESCALEDEPTHBIAS, Values::Float},
    {"AntialiasedLineEnable", D3DRS_ANTIALIASEDLINEENABLE, Values::Bool},
    {"TwoSidedStencilMode", D3DRS_TWOSIDEDSTENCILMODE, Values::Bool},
    {"CCW_StencilFail", D3DRS_CCW_STENCILFAIL, Values::StencilOp},
    {"CCW_StencilZFail", D3DRS_CCW_STENCILZFAIL, Values::StencilOp},
    {"CCW_StencilPass", D3DRS_CCW_STENCILPASS, Values::StencilOp},
    {"CCW_StencilFunc", D3DRS_CCW_STENCILFUNC, Values::Compare},
    {"ColorWriteEnable1", D3DRS_COLORWRITEENABLE1, Values::ColorWrite},
    {"ColorWriteEnable2", D3DRS_COLORWRITEENABLE2, Values::ColorWrite},
    {"ColorWriteEnable3", D3DRS_COLORWRITEENABLE3, Values::ColorWrite},
    {"BlendFactor", D3DRS_BLENDFACTOR, Values::Number},
    {"SRGBWriteEnable", D3DRS_SRGBWRITEENABLE, Values::Bool},
    {"DepthBias", D3DRS_DEPTHBIAS, Values::Float},
    {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE, Values::Bool},
    {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA, Values::Blend},
    {"DestBlendAlpha", D3DRS_DESTBLENDALPHA, Values::Blend},
    {"BlendOpAlpha", D3DRS_BLENDOPALPHA, Values::BlendOp},
};

// Reached from ReadPassState with or without an index; without one the stage number stays 0. No
// name here also appears in the render or sampler table, so the order of the searches does not
// change which row an unindexed name finds.
constexpr StateName kStageStates[] = {
    {"ColorOp", D3DTSS_COLOROP, Values::TextureOp},
    {"ColorArg1", D3DTSS_COLORARG1, Values::TextureArg},
    {"ColorArg2", D3DTSS_COLORARG2, Values::TextureArg},
    {"AlphaOp", D3DTSS_ALPHAOP, Values::TextureOp},
    {"AlphaArg1", D3DTSS_ALPHAARG1, Values::TextureArg},
    {"AlphaArg2", D3DTSS_ALPHAARG2, Values::TextureArg},
    {"BumpEnvMat00", D3DTSS_BUMPENVMAT00, Values::Float},
    {"BumpEnvMat01", D3DTSS_BUMPENVMAT01, Values::Float},
    {"BumpEnvMat10", D3DTSS_BUMPENVMAT10, Values::Float},
    {"BumpEnvMat11", D3DTSS_BUMPENVMAT11, Values::Float},
    {"TexCoordIndex", D3DTSS_TEXCOORDINDEX, Values::TexCoordIndex},
    {"BumpEnvLScale", D3DTSS_BUMPENVLSCALE, Values::Float},
    {"BumpEnvLOffset", D3DTSS_BUMPENVLOFFSET, Values::Float},
    {"TextureTransformFlags", D3DTSS_TEXTURETRANSFORMFLAGS, Values::TransformFlags},
    {"ColorArg0", D3DTSS_COLORARG0, Values::TextureArg},
    {"AlphaArg0", D3DTSS_ALPHAARG0, Values::TextureArg},
    {"ResultArg", D3DTSS_RESULTARG, Values::TextureArg},
    {"Constant", D3DTSS_CONSTANT, Values::Number},
};

// Used by both entry points. In a pass the sampler number comes from the brackets after the name,
// while in a sampler_state block the caller supplies it.
constexpr StateName kSamplerStates[] = {
    {"AddressU", D3DSAMP_ADDRESSU, Values::Address},
    {"AddressV", D3DSAMP_ADDRESSV, Values::Address},
    {"AddressW", D3DSAMP_ADDRESSW, Values::Address},
    {"BorderColor", D3DSAMP_BORDERCOLOR, Values::Number},
    {"MagFilter", D3DSAMP_MAGFILTER, Values::Filter},
    {"MinFilter", D3DSAMP_MINFILTER, Values::Filter},
    {"MipFilter", D3DSAMP_MIPFILTER, Values::Filter},
    {"MipMapLodBias", D3DSAMP_MIPMAPLODBIAS, Values::Float},
    {"MaxMipLevel", D3DSAMP_MAXMIPLEVEL, Values::Number},
    {"MaxAnisotropy", D3DSAMP_MAXANISOTROPY, Values::Number},
    {"SRGBTexture", D3DSAMP_SRGBTEXTURE, Values::Bool},
    {"ElementIndex", D3DSAMP_ELEMENTINDEX, Values::Number},
    {"DMapOffset", D3DSAMP_DMAPOFFSET, Values::Number},
};

constexpr Named kBool[] = {{"TRUE", TRUE}, {"FALSE", FALSE}};
constexpr Named kBlend[] = {
    {"ZERO", D3DBLEND_ZERO},
    {"ONE", D3DBLEND_ONE},
    {"SRCCOLOR", D3DBLEND_SRCCOLOR},
    {"INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
    {"SRCALPHA", D3DBLEND_SRCALPHA},
    {"INVSRCALPHA", D3DBLEND_INVSRCALPHA},
    {"DESTALPHA", D3DBLEND_DESTALPHA},
    {"INVDESTALPHA", D3DBLEND_INVDESTALPHA},
    {"DESTCOLOR", D3DBLEND_DESTCOLOR},
    {"INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
    {"SRCALPHASAT", D3DBLEND_SRCALPHASAT},
    {"BOTHSRCALPHA", D3DBLEND_BOTHSRCALPHA},
    {"BOTHINVSRCALPHA", D3DBLEND_BOTHINVSRCALPHA},
    {"BLENDFACTOR", D3DBLEND_BLENDFACTOR},
    {"INVBLENDFACTOR", D3DBLEND_INVBLENDFACTOR},
};
constexpr Named kBlendOp[] = {{"ADD", D3DBLENDOP_ADD},
                              {"SUBTRACT", D3DBLENDOP_SUBTRACT},
                              {"REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
                              {"MIN", D3DBLENDOP_MIN},
                              {"MAX", D3DBLENDOP_MAX}};
// Shared by the depth, alpha and stencil tests, which all take D3DCMPFUNC values.
constexpr Named kCompare[] = {{"NEVER", D3DCMP_NEVER},           {"LESS", D3DCMP_LESS},
                              {"EQUAL", D3DCMP_EQUAL},           {"LESSEQUAL", D3DCMP_LESSEQUAL},
                              {"GREATER", D3DCMP_GREATER},       {"NOTEQUAL", D3DCMP_NOTEQUAL},
                              {"GREATEREQUAL", D3DCMP_GREATEREQUAL}, {"ALWAYS", D3DCMP_ALWAYS}};
constexpr Named kCull[] = {{"NONE", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
constexpr Named kFill[] = {{"POINT", D3DFILL_POINT}, {"WIREFRAME", D3DFILL_WIREFRAME}, {"SOLID", D3DFILL_SOLID}};
constexpr Named kShade[] = {{"FLAT", D3DSHADE_FLAT}, {"GOURAUD", D3DSHADE_GOURAUD}, {"PHONG", D3DSHADE_PHONG}};
constexpr Named kStencilOp[] = {{"KEEP", D3DSTENCILOP_KEEP},       {"ZERO", D3DSTENCILOP_ZERO},
                                {"REPLACE", D3DSTENCILOP_REPLACE}, {"INCRSAT", D3DSTENCILOP_INCRSAT},
                                {"DECRSAT", D3DSTENCILOP_DECRSAT}, {"INVERT", D3DSTENCILOP_INVERT},
                                {"INCR", D3DSTENCILOP_INCR},       {"DECR", D3DSTENCILOP_DECR}};
constexpr Named kFog[] = {{"NONE", D3DFOG_NONE}, {"EXP", D3DFOG_EXP}, {"EXP2", D3DFOG_EXP2}, {"LINEAR", D3DFOG_LINEAR}};
// Separate from kBool because ZEnable has a third choice, USEW, which selects a w-buffer.
constexpr Named kZBuffer[] = {{"TRUE", D3DZB_TRUE}, {"FALSE", D3DZB_FALSE}, {"USEW", D3DZB_USEW}};
constexpr Named kMaterialSource[] = {{"MATERIAL", D3DMCS_MATERIAL}, {"COLOR1", D3DMCS_COLOR1}, {"COLOR2", D3DMCS_COLOR2}};
// Names such as 1WEIGHTS begin with a digit but still reach this table, because ReadTerm takes a
// term as a number only when all of it is consumed. The values are not simply weight counts:
// 0WEIGHTS is 256, while DISABLE is 0.
constexpr Named kVertexBlend[] = {{"DISABLE", D3DVBF_DISABLE},   {"1WEIGHTS", D3DVBF_1WEIGHTS},
                                  {"2WEIGHTS", D3DVBF_2WEIGHTS}, {"3WEIGHTS", D3DVBF_3WEIGHTS},
                                  {"TWEENING", D3DVBF_TWEENING}, {"0WEIGHTS", D3DVBF_0WEIGHTS}};
// Each name is one channel bit, so terms combine: "RED|GREEN|BLUE" gives 1 | 2 | 4 = 7, the same
// as writing 7 or 0x7.
constexpr Named kColorWrite[] = {{"RED", D3DCOLORWRITEENABLE_RED},
                                 {"GREEN", D3DCOLORWRITEENABLE_GREEN},
                                 {"BLUE", D3DCOLORWRITEENABLE_BLUE},
                                 {"ALPHA", D3DCOLORWRITEENABLE_ALPHA}};
// Some of these names contain an underscore themselves, which is why ReadTerm tries the whole term
// first and removes a prefix only from terms that start with D3D.
constexpr Named kTextureOp[] = {
    {"DISABLE", D3DTOP_DISABLE},
    {"SELECTARG1", D3DTOP_SELECTARG1},
    {"SELECTARG2", D3DTOP_SELECTARG2},
    {"MODULATE", D3DTOP_MODULATE},
    {"MODULATE2X", D3DTOP_MODULATE2X},
    {"MODULATE4X", D3DTOP_MODULATE4X},
    {"ADD", D3DTOP_ADD},
    {"ADDSIGNED", D3DTOP_ADDSIGNED},
    {"ADDSIGNED2X", D3DTOP_ADDSIGNED2X},
    {"SUBTRACT", D3DTOP_SUBTRACT},
    {"ADDSMOOTH", D3DTOP_ADDSMOOTH},
    {"BLENDDIFFUSEALPHA", D3DTOP_BLENDDIFFUSEALPHA},
    {"BLENDTEXTUREALPHA", D3DTOP_BLENDTEXTUREALPHA},
    {"BLENDFACTORALPHA", D3DTOP_BLENDFACTORALPHA},
    {"BLENDTEXTUREALPHAPM", D3DTOP_BLENDTEXTUREALPHAPM},
    {"BLENDCURRENTALPHA", D3DTOP_BLENDCURRENTALPHA},
    {"PREMODULATE", D3DTOP_PREMODULATE},
    {"MODULATEALPHA_ADDCOLOR", D3DTOP_MODULATEALPHA_ADDCOLOR},
    {"MODULATECOLOR_ADDALPHA", D3DTOP_MODULATECOLOR_ADDALPHA},
    {"MODULATEINVALPHA_ADDCOLOR", D3DTOP_MODULATEINVALPHA_ADDCOLOR},
    {"MODULATEINVCOLOR_ADDALPHA", D3DTOP_MODULATEINVCOLOR_ADDALPHA},
    {"BUMPENVMAP", D3DTOP_BUMPENVMAP},
    {"BUMPENVMAPLUMINANCE", D3DTOP_BUMPENVMAPLUMINANCE},
    {"DOTPRODUCT3", D3DTOP_DOTPRODUCT3},
    {"MULTIPLYADD", D3DTOP_MULTIPLYADD},
    {"LERP", D3DTOP_LERP},
};
// COMPLEMENT and ALPHAREPLICATE are modifier bits to be joined with a source. "TEXTURE|COMPLEMENT"
// gives 0x2 | 0x10 = 0x12.
constexpr Named kTextureArg[] = {{"DIFFUSE", D3DTA_DIFFUSE},   {"CURRENT", D3DTA_CURRENT},
                                 {"TEXTURE", D3DTA_TEXTURE},   {"TFACTOR", D3DTA_TFACTOR},
                                 {"SPECULAR", D3DTA_SPECULAR}, {"TEMP", D3DTA_TEMP},
                                 {"CONSTANT", D3DTA_CONSTANT}, {"COMPLEMENT", D3DTA_COMPLEMENT},
                                 {"ALPHAREPLICATE", D3DTA_ALPHAREPLICATE}};
// The generation modes sit in the high word, leaving the low word for a texture coordinate set.
// "CAMERASPACENORMAL|1" gives 0x10000 | 1 = 0x10001, and a plain "1" just selects set 1.
constexpr Named kTexCoordIndex[] = {{"PASSTHRU", D3DTSS_TCI_PASSTHRU},
                                    {"CAMERASPACENORMAL", D3DTSS_TCI_CAMERASPACENORMAL},
                                    {"CAMERASPACEPOSITION", D3DTSS_TCI_CAMERASPACEPOSITION},
                                    {"CAMERASPACEREFLECTIONVECTOR", D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR},
                                    {"SPHEREMAP", D3DTSS_TCI_SPHEREMAP}};
// PROJECTED is a flag added to a count: "COUNT3|PROJECTED" gives 3 | 256 = 259. The COUNT names
// are consecutive numbers rather than bits, so only one of them belongs in a value.
constexpr Named kTransformFlags[] = {{"DISABLE", D3DTTFF_DISABLE}, {"COUNT1", D3DTTFF_COUNT1},
                                     {"COUNT2", D3DTTFF_COUNT2},   {"COUNT3", D3DTTFF_COUNT3},
                                     {"COUNT4", D3DTTFF_COUNT4},   {"PROJECTED", D3DTTFF_PROJECTED}};
constexpr Named kAddress[] = {{"WRAP", D3DTADDRESS_WRAP},
                              {"MIRROR", D3DTADDRESS_MIRROR},
                              {"CLAMP", D3DTADDRESS_CLAMP},
                              {"BORDER", D3DTADDRESS_BORDER},
                              {"MIRRORONCE", D3DTADDRESS_MIRRORONCE}};
constexpr Named kFilter[] = {{"NONE", D3DTEXF_NONE},
                             {"POINT", D3DTEXF_POINT},
                             {"LINEAR", D3DTEXF_LINEAR},
                             {"ANISOTROPIC", D3DTEXF_ANISOTROPIC},
                             {"PYRAMIDALQUAD", D3DTEXF_PYRAMIDALQUAD},
                             {"GAUSSIANQUAD", D3DTEXF_GAUSSIANQUAD}};

// Linear search without regard to letter case. The array reference lets the compiler deduce the
// table length, so adding a row needs no count to be updated. On a miss the output is left
// untouched.
template <size_t N>
bool FindNamed(const Named (&table)[N], const std::string& name, DWORD& value)
{
    for (const Named& entry : table) {
        if (_stricmp(entry.name, name.c_str()) == 0) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// Picks the one table that fits the state's kind, so the same word can have different values: ZERO
// is a blend factor for SrcBlend but an operation for StencilFail. A name from another kind's
// table is refused.
bool FindValueName(Values values, const std::string& name, DWORD& value)
{
    switch (values) {
    case Values::Bool: return FindNamed(kBool, name, value);
    case Values::Blend: return FindNamed(kBlend, name, value);
    case Values::BlendOp: return FindNamed(kBlendOp, name, value);
    case Values::Compare: return FindNamed(kCompare, name, value);
    case Values::Cull: return FindNamed(kCull, name, value);
    case Values::Fill: return FindNamed(kFill, name, value);
    case Values::Shade: return FindNamed(kShade, name, value);
    case Values::StencilOp: return FindNamed(kStencilOp, name, value);
    case Values::Fog: return FindNamed(kFog, name, value);
    case Values::ZBuffer: return FindNamed(kZBuffer, name, value);
    case Values::MaterialSource: return FindNamed(kMaterialSource, name, value);
    case Values::VertexBlend: return FindNamed(kVertexBlend, name, value);
    case Values::ColorWrite: return FindNamed(kColorWrite, name, value);
    case Values::TextureOp: return FindNamed(kTextureOp, name, value);
    case Values::TextureArg: return FindNamed(kTextureArg, name, value);
    case Values::TexCoordIndex: return FindNamed(kTexCoordIndex, name, value);
    case Values::TransformFlags: return FindNamed(kTransformFlags, name, value);
    case Values::Address: return FindNamed(kAddress, name, value);
    case Values::Filter: return FindNamed(kFilter, name, value);
    case Values::Number:
    case Values::Float: return FindNamed(kBool, name, value);
    }
    // A new Values kind needs its own case above; without one its names would end here and be
    // reported as unknown.
    return false;
}

// Drops spaces and tabs everywhere, not just at the ends, so "TEXTURE | COMPLEMENT" splits into
// terms that match the tables exactly. Other characters, line breaks included, are kept.
std::string WithoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out += c;
    return out;
}

// One term of a value: a name (with or without its Direct3D prefix) or a number.
bool ReadTerm(Values values, std::string term, DWORD& value)
{
    // strtoul and strtof consume nothing from an empty string and leave the end pointer on its
    // terminator, which the tests below would take for a valid 0.
    if (term.empty())
        return false;
    char* end = nullptr;
    if (values == Values::Float) {
        // Whole numbers are also read as floats here: "1" becomes 1.0f and is stored as
        // 0x3F800000, whereas a Number state stores the same text as 1.
        float number = strtof(term.c_str(), &end);
        if (end && *end == '\0') {
            // Copies the bits instead of converting, since the device takes float states through a
            // DWORD: 0.5 is stored as 0x3F000000, where a cast would give 0.
            memcpy(&value, &number, sizeof(value));
            return true;
        }
    } else {
        // Base 0 lets the text choose its radix: "0x1F" is 31, "31" is 31, and a leading zero
        // means octal, so "010" is 8. A minus sign wraps around, so "-1" becomes 0xFFFFFFFF.
        unsigned long number = strtoul(term.c_str(), &end, 0);
        // The whole term must be consumed. For "2WEIGHTS" parsing stops at the W, so the term goes
        // on to the name lookup instead of being cut down to 2.
        if (end && *end == '\0') {
            value = static_cast<DWORD>(number);
            return true;
        }
        if (term[0] == '-') {
            long negative = strtol(term.c_str(), &end, 0);
            if (end && *end == '\0') {
                value = static_cast<DWORD>(negative);
                return true;
            }
        }
    }
    if (FindValueName(values, term, value))
        return true;
    // Cuts at the first underscore, so "D3DBLEND_SRCALPHA" becomes "SRCALPHA" and
    // "D3DTOP_MODULATEALPHA_ADDCOLOR" keeps its inner underscore. The remainder is looked up only
    // in the table of this state's kind.
    size_t underscore = term.find('_');
    if (underscore != std::string::npos && _strnicmp(term.c_str(), "D3D", 3) == 0)
        return FindValueName(values, term.substr(underscore + 1), value);
    return false;
}

// The value text: "<parameter>", or terms joined by '|' (flags and texture arguments).
bool ReadValue(Values values, const std::string& text, FxState& state, std::string& error)
{
    std::string value = WithoutSpaces(text);
    // A reference needs at least one character between its brackets, so "<>" is not taken as one
    // and fails below as an unknown term. For a reference only the parameter name is set, and the
    // value keeps the 0 from the caller's reset.
    if (value.size() > 2 && ((value.front() == '<' && value.back() == '>') || (value.front() == '(' && value.back() == ')'))) {
        state.parameter = value.substr(1, value.size() - 2);
        return true;
    }
    // Terms are OR-ed together, so the value must start at 0. A single float term then passes
    // through with its bits unchanged.
    state.value = 0;
    size_t start = 0;
    // The bound includes the end of the text so that an empty last term is still examined: "RED|"
    // has length 4 and continues at 4, where ReadTerm refuses the empty term. An empty value text
    // is refused in the same way.
    while (start <= value.size()) {
        size_t bar = value.find('|', start);
        std::string term = value.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        DWORD part = 0;
        // One bad term rejects the whole value. The message quotes the text as it was written,
        // before blanks were removed.
        if (!ReadTerm(values, term, part)) {
            error = "unknown state value '" + text + "'";
            return false;
        }
        state.value |= part;
        // Must come before the step past the bar: npos + 1 wraps to 0, which would start the loop
        // over from the first term without end.
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return true;
}

// Returns a pointer into the constant table, so it stays valid and must not be freed; null means
// the name is absent.
template <size_t N>
const StateName* FindState(const StateName (&table)[N], const std::string& name)
{
    for (const StateName& entry : table)
        if (_stricmp(entry.name, name.c_str()) == 0)
            return &entry;
    return nullptr;
}

}  // namespace

// Resolves the kind and state number from the name first, because the value text cannot be read
// until the table row says which kind of value it is.
bool ReadPassState(const std::string& fullName, const std::string& value, FxState& state, std::string& error)
{
    std::string name = fullName;
    uint32_t index = 0;
    bool indexed = false;
    size_t bracket = fullName.find('[');
    if (bracket != std::string::npos) {
        name = fullName.substr(0, bracket);
        // Parsing starts after the bracket and stops at the first non-digit: "ColorOp[2]" gives
        // the name "ColorOp" and index 2. Base 10 keeps a leading zero from meaning octal, unlike
        // in values.
        index = static_cast<uint32_t>(strtoul(fullName.c_str() + bracket + 1, nullptr, 10));
        indexed = true;
    }
    // Clears what an earlier assignment left in a reused record, above all a parameter name, which
    // would otherwise make a constant value look like a reference.
    state = FxState();
    state.index = index;
    // Texture is in none of the tables and takes a parameter name rather than a number, so it is
    // settled before the lookups. The index is already stored as its stage.
    if (_stricmp(name.c_str(), "Texture") == 0) {
        state.kind = FxStateKind::Texture;
        std::string parameter = WithoutSpaces(value);
        // "<gTex>" becomes "gTex"; a bare name is accepted as it stands.
        if (parameter.size() > 2 && (parameter.front() == '<' || parameter.front() == '('))
            parameter = parameter.substr(1, parameter.size() - 2);
        // NULL in any letter case gives an empty parameter name, so no parameter supplies the
        // texture.
        if (parameter.empty() || _stricmp(parameter.c_str(), "NULL") == 0)
            parameter.clear();
        state.parameter = parameter;
        return true;
    }
    const StateName* found = nullptr;
    // An index rules out render states, which belong to the whole device, so a name such as
    // "ZEnable[1]" ends as unsupported. Stage and sampler names are tried either way.
    if (!indexed && (found = FindState(kRenderStates, name)) != nullptr) {
        state.kind = FxStateKind::Render;
    } else if ((found = FindState(kStageStates, name)) != nullptr) {
        state.kind = FxStateKind::Stage;
    } else if ((found = FindState(kSamplerStates, name)) != nullptr) {
        state.kind = FxStateKind::Sampler;
    } else {
        error = "unsupported state '" + fullName + "'";
        return false;
    }
    state.type = found->type;
    // Tells whoever uses the record that the value holds float bits, which matters when the value
    // comes from a parameter and has to be converted first.
    state.isFloat = found->values == Values::Float;
    return ReadValue(found->values, value, state, error);
}

// Counterpart of ReadPassState for sampler_state blocks. The name is matched whole, with no index
// parsed from it, because the sampler number comes from the caller.
bool ReadSamplerState(const std::string& name, const std::string& value, uint32_t sampler, FxState& state,
                      std::string& error)
{
    state = FxState();
    state.index = sampler;
    // A texture assignment succeeds without a table lookup and names the parameter that holds the
    // texture.
    if (_stricmp(name.c_str(), "Texture") == 0) {
        state.kind = FxStateKind::Texture;
        state.parameter = WithoutSpaces(value);
        return true;
    }
    // Only sampler states are searched, so a render or stage name such as "ZEnable" is refused
    // here though a pass accepts it.
    const StateName* found = FindState(kSamplerStates, name);
    if (!found) {
        error = "unsupported sampler state '" + name + "'";
        return false;
    }
    state.kind = FxStateKind::Sampler;
    state.type = found->type;
    state.isFloat = found->values == Values::Float;
    return ReadValue(found->values, value, state, error);
}

}  // namespace fx
