// The parser's name tables: object types, the object-property names and the decorations an effect
// may put around a predefined semantic.
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

// Null means "not built"; creation, destruction and lookup all rely on that.
NiD3DXEffectParser::ObjectProperty* NiD3DXEffectParser::ms_pkObjectProperties = nullptr;

namespace {

struct PropertyName {
    uint32_t id;
    const char* name;
};

// Identifiers 2-4, 9, 11, 13, 17, 19 and 21 have no name here because ReadObjectParameter reaches
// them by shifting a base identifier. The entry count must equal OBJECT_PROPERTY_COUNT: a shorter
// list would compile and leave null names at the end.
constexpr PropertyName kPropertyNames[NiD3DXEffectParser::OBJECT_PROPERTY_COUNT] = {
    {1, "Dimmer"},
    {5, "Ambient"},
    {6, "Diffuse"},
    {7, "Specular"},
    {8, "Position"},
    {10, "Direction"},
    {12, "World"},
    {15, "Attenuation"},
    {14, "SpotAttenuation"},
    {16, "Projection"},
    {18, "ProjectionTranslation"},
    {20, "ClippingPlane"},
    {22, "TexCoordGen"},
    {25, "WorldToShadowMapMatrix"},
    {26, "ShadowMap"},
    {27, "TexSizeShadow"},
    {28, "ShadowBias"},
    {29, "ShadowVSMPowerEpsilon"},
};

// Position defines the type number, index plus one, so PointLight is 2. Reordering the names would
// change which types GetObjectCounter gives a counter.
constexpr const char* kObjectTypeNames[] = {
    "GeneralLight", "PointLight", "DirectionalLight", "SpotLight", "ShadowPointLight", "ShadowDirectionalLight",
    "ShadowSpotLight", "EnvironmentMap", "ProjectedShadowMap", "ProjectedLightMap", "FogMap",
};

// Compares case-sensitively, so the caller lowers the text first. The length test comes first to
// keep the subtraction from wrapping.
bool EndsWith(const std::string& text, const char* tail)
{
    size_t length = strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

}  // namespace

void NiD3DXEffectParser::CreateObjectPropertyTable()
{
    // A repeated call keeps the existing table instead of leaking it.
    if (ms_pkObjectProperties)
        return;
    ms_pkObjectProperties = new ObjectProperty[OBJECT_PROPERTY_COUNT];
    for (uint32_t i = 0; i < OBJECT_PROPERTY_COUNT; ++i) {
        ms_pkObjectProperties[i].m_uiId = kPropertyNames[i].id;
        ms_pkObjectProperties[i].m_kName = NiSharedString(kPropertyNames[i].name);
    }
}

void NiD3DXEffectParser::DestroyObjectPropertyTable()
{
    delete[] ms_pkObjectProperties;
    // Clearing the pointer makes later lookups fail cleanly and lets the table be built again.
    ms_pkObjectProperties = nullptr;
}

bool NiD3DXEffectParser::LookupObjectProperty(const char* name, uint32_t& id)
{
    if (!name || !ms_pkObjectProperties)
        return false;
    for (uint32_t i = 0; i < OBJECT_PROPERTY_COUNT; ++i) {
        if (strcasecmp(ms_pkObjectProperties[i].m_kName, name) == 0) {
            id = ms_pkObjectProperties[i].m_uiId;
            return true;
        }
    }
    return false;
}

uint32_t NiD3DXEffectParser::GetObjectType(const char* name)
{
    if (!name)
        return 0;
    for (uint32_t i = 0; i < sizeof(kObjectTypeNames) / sizeof(kObjectTypeNames[0]); ++i)
        if (strcasecmp(kObjectTypeNames[i], name) == 0)
            return i + 1;
    return 0;
}

bool NiD3DXEffectParser::FindPredefinedSemantic(const char* semantic, uint32_t& id, uint32_t& index)
{
    if (!semantic)
        return false;
    // The name as written goes first, so a mapping that merely ends in letters such as "it" or "i"
    // is found before anything is stripped.
    if (NiShaderMappingTable::FindPredefined(semantic, id, index))
        return true;

    std::string base(semantic);
    for (char& c : base)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    bool inverse = false;
    bool transpose = false;
    // At most one transpose suffix is removed, and each size limit leaves at least one character
    // of base name. "WorldIT" becomes "world" with both flags set.
    if (base.size() >= 3 && EndsWith(base, "it")) {
        inverse = transpose = true;
        base.resize(base.size() - 2);
    } else if (base.size() >= 10 && EndsWith(base, "transpose")) {
        transpose = true;
        base.resize(base.size() - 9);
    } else if (base.size() >= 6 && EndsWith(base, "trans")) {
        transpose = true;
        base.resize(base.size() - 5);
    }
    // Runs on what the transpose step left, so combined forms work: "ViewInverseTranspose" is cut
    // to "viewinverse", then to "view", and rebuilt as "InvviewTranspose".
    if (!inverse) {
        if (base.size() >= 4 && base.compare(0, 3, "inv") == 0) {
            inverse = true;
            base.erase(0, 3);
        } else if (base.size() >= 8 && EndsWith(base, "inverse")) {
            inverse = true;
            base.resize(base.size() - 7);
        } else if (base.size() >= 2 && EndsWith(base, "i")) {
            inverse = true;
            base.resize(base.size() - 1);
        }
    }
    char rebuilt[260];
    // The base stays in lower case, so a match depends on FindPredefined ignoring case. Names too
    // long for the buffer are cut to 259 characters.
    snprintf(rebuilt, sizeof(rebuilt), "%s%s%s", inverse ? "Inv" : "", base.c_str(), transpose ? "Transpose" : "");
    return NiShaderMappingTable::FindPredefined(rebuilt, id, index);
}
