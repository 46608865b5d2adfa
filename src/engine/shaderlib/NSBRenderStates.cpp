// NSBRenderStates: the state and value names. The Direct3D 9 side is in NSBRenderStates_d3d9.cpp.
#include "engine/shaderlib/NSBRenderStates.h"

#include "engine/system/EngineString.h"

#include <iterator>
#include <span>

namespace {

using States = NSBRenderStates;

// Position = engine index, stored in files: never reorder.
constexpr const char* kStateNames[] = {
    "ZENABLE", "FILLMODE", "SHADEMODE", "ZWRITEENABLE", "ALPHATESTENABLE",                        // 0
    "LASTPIXEL", "SRCBLEND", "DESTBLEND", "CULLMODE", "ZFUNC",                                    // 5
    "ALPHAREF", "ALPHAFUNC", "DITHERENABLE", "ALPHABLENDENABLE", "FOGENABLE",                     // 10
    "SPECULARENABLE", "FOGCOLOR", "FOGTABLEMODE", "FOGSTART", "FOGEND",                           // 15
    "FOGDENSITY", "RANGEFOGENABLE", "STENCILENABLE", "STENCILFAIL", "STENCILZFAIL",               // 20
    "STENCILPASS", "STENCILFUNC", "STENCILREF", "STENCILMASK", "STENCILWRITEMASK",                // 25
    "TEXTUREFACTOR", "WRAP0", "WRAP1", "WRAP2", "WRAP3",                                          // 30
    "WRAP4", "WRAP5", "WRAP6", "WRAP7", "CLIPPING",                                               // 35
    "LIGHTING", "AMBIENT", "FOGVERTEXMODE", "COLORVERTEX", "LOCALVIEWER",                         // 40
    "NORMALIZENORMALS", "DIFFUSEMATERIALSOURCE", "SPECULARMATERIALSOURCE", "AMBIENTMATERIALSOURCE",
    "EMISSIVEMATERIALSOURCE",                                                                      // 45
    "VERTEXBLEND", "CLIPPLANEENABLE", "POINTSIZE", "POINTSIZE_MIN", "POINTSPRITEENABLE",          // 50
    "POINTSCALEENABLE", "POINTSCALE_A", "POINTSCALE_B", "POINTSCALE_C", "MULTISAMPLEANTIALIAS",   // 55
    "MULTISAMPLEMASK", "PATCHEDGESTYLE", "DEBUGMONITORTOKEN", "POINTSIZE_MAX",
    "INDEXEDVERTEXBLENDENABLE",                                                                    // 60
    "COLORWRITEENABLE", "TWEENFACTOR", "BLENDOP", "POSITIONDEGREE", "NORMALDEGREE",               // 65
    "SCISSORTESTENABLE", "SLOPESCALEDEPTHBIAS", "ANTIALIASEDLINEENABLE", "MINTESSELLATIONLEVEL",
    "MAXTESSELLATIONLEVEL",                                                                        // 70
    "ADAPTIVETESS_X", "ADAPTIVETESS_Y", "ADAPTIVETESS_Z", "ADAPTIVETESS_W",
    "ENABLEADAPTIVETESSELATION",                                                                   // 75
    "TWOSIDEDSTENCILMODE", "CCW_STENCILFAIL", "CCW_STENCILZFAIL", "CCW_STENCILPASS",
    "CCW_STENCILFUNC",                                                                             // 80
    "COLORWRITEENABLE1", "COLORWRITEENABLE2", "COLORWRITEENABLE3", "BLENDFACTOR", "SRGBWRITEENABLE",  // 85
    "DEPTHBIAS", "WRAP8", "WRAP9", "WRAP10", "WRAP11",                                            // 90
    "WRAP12", "WRAP13", "WRAP14", "WRAP15", "SEPARATEALPHABLENDENABLE",                           // 95
    "SRCBLENDALPHA", "DESTBLENDALPHA", "BLENDOPALPHA", "VIEWPORTENABLE", "HIGHPRECISIONBLENDENABLE",  // 100
    "HIGHPRECISIONBLENDENABLE1", "HIGHPRECISIONBLENDENABLE2", "HIGHPRECISIONBLENDENABLE3",
    "TESSELLATIONMODE", "COLORLOGICOPENABLE",                                                      // 105
    "CULLFACEENABLE", "MULTISAMPLEENABLE", "POINTSMOOTHENABLE", "POLYGONOFFSETFILLENABLE",
    "SAMPLEALPHATOCOVERAGEENABLE",                                                                 // 110
    "SAMPLEALPHATOONEENABLE", "SAMPLECOVERAGEENABLE", "VERTEXPROGRAMPOINTSIZEENABLE", "BLENDCOLORR",
    "BLENDCOLORG",                                                                                 // 115
    "BLENDCOLORB", "BLENDCOLORA", "SRCBLENDSEPARATERGB", "DSTBLENDSEPARATERGB",
    "BLENDEQUATIONSEPARATERGB",                                                                    // 120
    "CULLFACE", "COLORMASKR", "COLORMASKG", "COLORMASKB", "COLORMASKA",                           // 125
    "DEPTHRANGENEAR", "DEPTHRANGEFAR", "FRONTFACE", "LINEWIDTH", "POINTSPRITECOORDREPLACE",       // 130
    "POLYGONMODEFACE", "POLYGONOFFSETFACTOR", "POLYGONOFFSETUNITS", "SCISSORX", "SCISSORY",       // 135
    "SCISSORWIDTH", "SCISSORHEIGHT", "ALPHABLENDENABLE1", "ALPHABLENDENABLE2", "ALPHABLENDENABLE3",  // 140
    "ALPHABLENDENABLE4", "ALPHABLENDENABLE5", "ALPHABLENDENABLE6", "ALPHABLENDENABLE7",
    "COLORWRITEENABLE4",                                                                           // 145
    "COLORWRITEENABLE5", "COLORWRITEENABLE6", "COLORWRITEENABLE7", "FRONTCCW", "DEPTHBIASCLAMP",  // 150
};
// LookupState and GetStateName index the table up to STATE_COUNT, so the sizes must agree. This
// also catches a forgotten comma, which would join two names into one and shift every later index.
// It can't catch two names that were swapped.
static_assert(std::size(kStateNames) == States::STATE_COUNT);

// A second spelling for a state that already has a name in kStateNames.
struct StateAlias {
    const char* name;
    uint32_t state;
};
// The numbers are positions in kStateNames: 79 is ENABLEADAPTIVETESSELATION, and 100 to 102 are
// SRCBLENDALPHA, DESTBLENDALPHA and BLENDOPALPHA. Aliases work for lookup only; GetStateName(100)
// gives "SRCBLENDALPHA".
constexpr StateAlias kStateAliases[] = {
    {"ENABLEADAPTIVETESSELLATION", 79},
    {"SRCBLENDSEPARATEA", 100},
    {"DSTBLENDSEPARATEA", 101},
    {"BLENDEQUATIONSEPARATEA", 102},
};

// Names of states of other platforms or other engine versions: recognised, not supported.
constexpr const char* kUnsupportedNames[] = {
    "LINEPATTERN", "EDGEANTIALIAS", "ZBIAS", "SOFTWAREVERTEXPROCESSING", "PATCHSEGMENTS", "POSITIONORDER",
    "NORMALORDER", "BLENDCOLOR", "SWATHWIDTH", "POLYGONOFFSETZSLOPESCALE", "POLYGONOFFSETZOFFSET",
    "POINTOFFSETENABLE", "WIREFRAMEOFFSETENABLE", "SOLIDOFFSETENABLE", "DEPTHCLIPCONTROL", "STIPPLEENABLE",
    "BACKSPECULARMATERIALSOURCE", "BACKDIFFUSEMATERIALSOURCE", "BACKAMBIENTMATERIALSOURCE",
    "BACKEMISSIVEMATERIALSOURCE", "BACKAMBIENT", "SWAPFILTER", "PRESENTATIONINTERVAL", "BACKFILLMODE",
    "TWOSIDEDLIGHTING", "LOGICOP", "MULTISAMPLEMODE", "MULTISAMPLERENDERTARGETMODE", "SHADOWFUNC", "SAMPLEALPHA",
    "DXT1NOISEENABLE", "YUVENABLE", "OCCLUSIONCULLENABLE", "STENCILCULLENABLE", "ROPZCMPALWAYSREAD", "ROPZREAD",
    "DONOTCULLUNCOMPRESSED", "PSTEXTUREMODES",
    "PSALPHAINPUTS0", "PSALPHAINPUTS1", "PSALPHAINPUTS2", "PSALPHAINPUTS3",
    "PSALPHAINPUTS4", "PSALPHAINPUTS5", "PSALPHAINPUTS6", "PSALPHAINPUTS7",
    "PSFINALCOMBINERINPUTSABCD", "PSFINALCOMBINERINPUTSEFG",
    "PSCONSTANT0_0", "PSCONSTANT0_1", "PSCONSTANT0_2", "PSCONSTANT0_3",
    "PSCONSTANT0_4", "PSCONSTANT0_5", "PSCONSTANT0_6", "PSCONSTANT0_7",
    "PSCONSTANT1_0", "PSCONSTANT1_1", "PSCONSTANT1_2", "PSCONSTANT1_3",
    "PSCONSTANT1_4", "PSCONSTANT1_5", "PSCONSTANT1_6", "PSCONSTANT1_7",
    "PSALPHAOUTPUTS0", "PSALPHAOUTPUTS1", "PSALPHAOUTPUTS2", "PSALPHAOUTPUTS3",
    "PSALPHAOUTPUTS4", "PSALPHAOUTPUTS5", "PSALPHAOUTPUTS6", "PSALPHAOUTPUTS7",
    "PSRGBINPUTS0", "PSRGBINPUTS1", "PSRGBINPUTS2", "PSRGBINPUTS3",
    "PSRGBINPUTS4", "PSRGBINPUTS5", "PSRGBINPUTS6", "PSRGBINPUTS7",
    "PSCOMPAREMODE", "PSFINALCOMBINERCONSTANT0", "PSFINALCOMBINERCONSTANT1",
    "PSRGBOUTPUTS0", "PSRGBOUTPUTS1", "PSRGBOUTPUTS2", "PSRGBOUTPUTS3",
    "PSRGBOUTPUTS4", "PSRGBOUTPUTS5", "PSRGBOUTPUTS6", "PSRGBOUTPUTS7",
    "PSCOMBINERCOUNT", "PSDOTMAPPING", "PSINPUTTEXTURE",
};
// The terms follow the groups of the list: 38 single names, then the numbered and smaller PS
// groups, 94 in all. As literals without a comma between them join silently, the sum shows when a
// name has been lost.
static_assert(std::size(kUnsupportedNames) == 38 + 8 + 2 + 16 + 8 + 8 + 3 + 8 + 3);

// --- value names, by the states that take them ---

struct ValueName {
    // Compared without regard to case. The same name may stand in several tables with different
    // numbers, such as ZERO, which is 0 as a blend factor and 1 as a stencil operation, so it has
    // a meaning only together with a state.
    const char* name;
    uint32_t value;
};

constexpr ValueName kZBufferValues[] = {{"ZB_FALSE", 0}, {"ZB_TRUE", 1}, {"ZB_USEW", 2}};
// Engine numbering, not Direct3D's: POINT is 0 here but 1 in D3DFILLMODE. The shade, blend, cull,
// compare, stencil and blend operation tables start at 0 as well where Direct3D 9 starts at 1, so
// their values need converting before they reach the device.
constexpr ValueName kFillValues[] = {{"POINT", 0}, {"WIREFRAME", 1}, {"SOLID", 2}};
constexpr ValueName kShadeValues[] = {{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
// CONSTANTCOLOR and BLENDFACTOR are two names for 13, and their inverses two names for 14, so a
// value can't be turned back into one certain name.
constexpr ValueName kBlendValues[] = {
    {"ZERO", 0}, {"ONE", 1}, {"SRCCOLOR", 2}, {"INVSRCCOLOR", 3}, {"SRCALPHA", 4}, {"INVSRCALPHA", 5},
    {"DESTALPHA", 6}, {"INVDESTALPHA", 7}, {"DESTCOLOR", 8}, {"INVDESTCOLOR", 9}, {"SRCALPHASAT", 10},
    {"BOTHSRCALPHA", 11}, {"BOTHINVSRCALPHA", 12}, {"CONSTANTCOLOR", 13}, {"BLENDFACTOR", 13},
    {"INVCONSTANTCOLOR", 14}, {"INVBLENDFACTOR", 14}, {"CONSTANTALPHA", 15}, {"INVCONSTANTALPHA", 16},
};
constexpr ValueName kCullValues[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
constexpr ValueName kCompareValues[] = {
    {"NEVER", 0}, {"LESS", 1}, {"EQUAL", 2}, {"LESSEQUAL", 3},
    {"GREATER", 4}, {"NOTEQUAL", 5}, {"GREATEREQUAL", 6}, {"ALWAYS", 7},
};
constexpr ValueName kFogValues[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}};
constexpr ValueName kStencilOpValues[] = {
    {"KEEP", 0}, {"ZERO", 1}, {"REPLACE", 2}, {"INCRSAT", 3}, {"DECRSAT", 4}, {"INVERT", 5}, {"INCR", 6}, {"DECR", 7},
};
// A plain enumeration, not a set of bits: UV is 4, whereas U and V combined as bits would give 3,
// which is W here.
constexpr ValueName kWrapValues[] = {
    {"DISABLED", 0}, {"U", 1}, {"V", 2}, {"W", 3}, {"UV", 4}, {"UW", 5}, {"VW", 6}, {"UVW", 7},
};
constexpr ValueName kMaterialSourceValues[] = {{"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
// The values don't follow the number of weights throughout: 0WEIGHTS is 5, because 0 is DISABLE.
// Names marked UNSUPPORTED are still found, so LookupValue returns true for them and the caller
// has to compare the value with UNSUPPORTED.
constexpr ValueName kVertexBlendValues[] = {
    {"DISABLE", 0}, {"1WEIGHTS", 1}, {"2WEIGHTS", 2}, {"3WEIGHTS", 3}, {"TWEENING", 4}, {"0WEIGHTS", 5},
    {"2WEIGHTS2MATRICES", States::UNSUPPORTED}, {"3WEIGHTS3MATRICES", States::UNSUPPORTED},
    {"4WEIGHTS4MATRICES", States::UNSUPPORTED},
};
constexpr ValueName kPatchEdgeValues[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}};
constexpr ValueName kTessellationModeValues[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}, {"PEREDGE", 2}};
// ENABLE is 0 and DISABLE is 1, the reverse of the usual boolean reading; Direct3D's
// D3DDEBUGMONITORTOKENS has the same values.
constexpr ValueName kDebugMonitorValues[] = {{"ENABLE", 0}, {"DISABLE", 1}};
// The two signed operations are recognised by name but give UNSUPPORTED, as in the vertex blend
// table.
constexpr ValueName kBlendOpValues[] = {
    {"ADD", 0}, {"SUBTRACT", 1}, {"REVSUBTRACT", 2}, {"MIN", 3}, {"MAX", 4},
    {"ADDSIGNED", States::UNSUPPORTED}, {"REVSUBTRACTSIGNED", States::UNSUPPORTED},
};
// Here the value is the degree itself, hence the gap between 1 and 3. QUADRATIC is accepted for
// normals only and CUBIC for positions only.
constexpr ValueName kPositionDegreeValues[] = {{"LINEAR", 1}, {"CUBIC", 3}};
constexpr ValueName kNormalDegreeValues[] = {{"LINEAR", 1}, {"QUADRATIC", 2}};
constexpr ValueName kFaceValues[] = {{"FRONT", 0}, {"BACK", 1}, {"FRONT_AND_BACK", 2}};

// Picks the table of value names for a state by its position in kStateNames. The result is a view
// of a constant table with static lifetime, so it can be kept. These numbers are tied to the order
// of the names and must change along with it.
std::span<const ValueName> ValueNamesOf(uint32_t state)
{
    // WRAP0 to WRAP7 and WRAP8 to WRAP15. The two runs are apart because the later eight come
    // after DEPTHBIAS, at 90.
    if ((state >= 31 && state <= 38) || (state >= 91 && state <= 98)) {
        return kWrapValues;
    }
    // The fail, depth-fail and pass operations, first the plain ones and then the CCW_ ones. The
    // stencil functions right after each run, 26 and 84, are comparisons and are handled in the
    // switch.
    if ((state >= 23 && state <= 25) || (state >= 81 && state <= 83)) {
        return kStencilOpValues;
    }
    // The diffuse, specular, ambient and emissive material sources.
    if (state >= 46 && state <= 49) {
        return kMaterialSourceValues;
    }
    switch (state) {
    case 0: return kZBufferValues;
    case 1: return kFillValues;
    case 2: return kShadeValues;
    // SRCBLEND and DESTBLEND, their alpha counterparts (100, 101) and the separate RGB pair (122,
    // 123).
    case 6: case 7: case 100: case 101: case 122: case 123: return kBlendValues;
    // FRONTFACE (132) shares the cull names, so NONE is accepted for it too.
    case 8: case 132: return kCullValues;
    case 9: case 11: case 26: case 84: return kCompareValues;
    case 17: case 42: return kFogValues;
    case 50: return kVertexBlendValues;
    case 61: return kPatchEdgeValues;
    case 108: return kTessellationModeValues;
    case 62: return kDebugMonitorValues;
    case 67: case 102: case 124: return kBlendOpValues;
    case 68: return kPositionDegreeValues;
    case 69: return kNormalDegreeValues;
    case 125: case 135: return kFaceValues;
    // States without named values, such as FOGCOLOR (16) or ALPHAREF (10), get an empty span, and
    // LookupValue then finds nothing for them.
    default: return {};
    }
}

} // namespace

// Turns a state name into its engine index. Real names are tried first, then aliases, then the
// names that are known but not supported, so a caller can tell UNSUPPORTED from a misspelt name,
// which gives INVALID. For example "WRAP3" gives 34, "SRCBLENDSEPARATEA" gives 100 and "ZBIAS"
// gives UNSUPPORTED.
uint32_t NSBRenderStates::LookupState(const char* name)
{
    if (!name || !*name) {
        return INVALID;
    }
    // The loop counter is itself the result, since the position in the table is the engine index.
    for (uint32_t state = 0; state < STATE_COUNT; ++state) {
        if (EngineStrEqualNoCase(kStateNames[state], name)) {
            return state;
        }
    }
    for (const StateAlias& alias : kStateAliases) {
        if (EngineStrEqualNoCase(alias.name, name)) {
            return alias.state;
        }
    }
    for (const char* unsupported : kUnsupportedNames) {
        if (EngineStrEqualNoCase(unsupported, name)) {
            return UNSUPPORTED;
        }
    }
    return INVALID;
}

// Returns null for an index outside the table, so the result needs a check before it is used as
// text. The pointer refers to a string literal and must not be freed.
const char* NSBRenderStates::GetStateName(uint32_t state)
{
    return state < STATE_COUNT ? kStateNames[state] : nullptr;
}

// Translates a value name for one state: "INCR" for STENCILPASS (25) gives 6, while the same name
// for ZFUNC (9) is not found. Numbers written as text are not parsed here.
bool NSBRenderStates::LookupValue(uint32_t state, const char* name, uint32_t& value)
{
    if (!name || !*name) {
        // A null or empty name sets the value to 0, while a name that isn't found leaves it as the
        // caller had it. The return value is therefore what tells whether there is a result.
        value = 0;
        return false;
    }
    // The first match wins, and an empty span skips the loop altogether.
    for (const ValueName& candidate : ValueNamesOf(state)) {
        if (EngineStrEqualNoCase(candidate.name, name)) {
            value = candidate.value;
            return true;
        }
    }
    return false;
}
