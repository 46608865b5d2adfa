/*
 * Chooses the material of each entry's geometry, either by a name built from type, flags and color
 * mode or from names and materials the caller supplies. ApplyShaders builds a name per entry with
 * GetShaderName and then refreshes the node; the two setters split entries into character and
 * other through IsCharacterEntry. All three pass over particle meshes and geometry without depth
 * write. Names reflect g_bOutLine at the time of the call, so a change of that switch shows only
 * after ApplyShaders runs again.
 */
#include "client/map/CsNodeObj.h"

#include "client/map/CGeometry.h"
#include "client/map/MapGlobals.h"
#include "client/map/nsCSGBFUNC.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <cstring>

namespace {

constexpr uint16_t NO_OUTLINE_BIT = 0x2000; // alpha-tested geometry: no outline, "_AT"
constexpr uint16_t BLUR_BIT = 0x4000;       // blur geometry: "BlurEffect"
// Entries that never get a shader by name: particle meshes and geometry without depth write.
constexpr uint32_t UNNAMED_ENTRIES = CGeometry::FLAG_PARTICLE_MESH | CGeometry::FLAG_NO_DEPTH_WRITE;

// Needs a terminated string in szName. A part that does not fit is cut: a 32-byte array holding 20
// characters takes 11 more, since strncat writes its terminator beyond the count.
void Append(char (&szName)[CsNodeObj::SHADER_NAME_SIZE], const char* szPart)
{
    const size_t nUsed = std::strlen(szName);
    std::strncat(szName, szPart, sizeof szName - 1 - nUsed);
}

bool IsCharacterEntry(const CGeometry* pEntry)
{
    const int32_t nType = pEntry->GetType();
    // DATA covers skinned and unskinned geometry alike, so only the skin test can tell a character
    // there.
    return nType == CGeometry::CHAR_OUTLINE || nType == CGeometry::CHAR_OUTLINE_GRAY ||
           (nType == CGeometry::DATA && nsCSGBFUNC::IsSkinned(pEntry->GetNiGeometry()));
}

void SelectMaterial(NiGeometry* pGeometry, NiMaterial* pMaterial)
{
    NiMaterialPtr spMaterial = pMaterial; // a new material lives on in the geometry
    if (pGeometry != nullptr && pMaterial != nullptr)
        pGeometry->AddMaterial(pMaterial, NiMaterialEntry::DEFAULT_EXTRA);
}

} // namespace

// Joins the parts in a fixed order: prefix, outline, gray or normal, "_AT" or "_Spec", color mode.
// A CHAR_OUTLINE entry with outlines on, the specular flag and color mode 1 gives
// "Char_OutLine_Normal_Spec_Color"; a MESH_OUTLINE_GRAY entry with NO_OUTLINE_BIT and color mode 0
// gives "NoOutLine_Gray_AT".
void CsNodeObj::GetShaderName(const CGeometry* pEntry, char (&szName)[SHADER_NAME_SIZE])
{
    szName[0] = '\0';
    const NiGeometry* pGeometry = pEntry->GetNiGeometry();
    const uint16_t wGeometryFlags = pGeometry != nullptr ? pGeometry->GetFlags() : 0;
    // Blur is tested before the type, so it overrides everything else, even for DATA entries,
    // which otherwise leave with an empty name.
    if ((wGeometryFlags & BLUR_BIT) != 0) {
        Append(szName, "BlurEffect");
        return;
    }
    const int32_t nType = pEntry->GetType();
    if (nType == CGeometry::DATA)
        return;
    const bool bNoOutline = (wGeometryFlags & NO_OUTLINE_BIT) != 0;
    if (nType == CGeometry::CHAR_OUTLINE || nType == CGeometry::CHAR_OUTLINE_GRAY)
        Append(szName, "Char_");
    if (nType >= CGeometry::CHAR_OUTLINE && nType <= CGeometry::MESH_OUTLINE_GRAY) {
        Append(szName, !g_bOutLine || bNoOutline ? "NoOutLine" : "OutLine");
        const bool bGray = nType == CGeometry::CHAR_OUTLINE_GRAY || nType == CGeometry::MESH_OUTLINE_GRAY;
        Append(szName, bGray ? "_Gray" : "_Normal");
    }
    // Alpha testing wins over specular; the two suffixes never appear together.
    if (bNoOutline)
        Append(szName, "_AT");
    else if ((pEntry->GetFlags() & CGeometry::FLAG_SPECULAR) != 0)
        Append(szName, "_Spec");
    const int32_t nColorMode = pEntry->GetColorMode();
    if (nColorMode == 1)
        Append(szName, "_Color");
    else if (nColorMode == 2)
        Append(szName, "_Gray");
}

void CsNodeObj::ApplyShaders()
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        if ((pEntry->GetFlags() & UNNAMED_ENTRIES) != 0)
            continue;
        char szName[SHADER_NAME_SIZE];
        GetShaderName(pEntry, szName);
        nsCSGBFUNC::SelectMaterial(pEntry->GetNiGeometry(), szName);
    }
    // Runs after the loop so that the refresh sees the materials just selected.
    if (m_spNode != nullptr)
        m_spNode->RefreshEffectState();
}

void CsNodeObj::SetShadersByName(const char* szCharName, const char* szOtherName)
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        // TR entries keep their material here, whereas SetShaders replaces theirs too.
        if ((pEntry->GetFlags() & UNNAMED_ENTRIES) != 0 || pEntry->GetType() == CGeometry::TR)
            continue;
        nsCSGBFUNC::SelectMaterial(pEntry->GetNiGeometry(), IsCharacterEntry(pEntry) ? szCharName : szOtherName);
    }
}

void CsNodeObj::SetShaders(NiMaterial* pCharMaterial, NiMaterial* pOtherMaterial)
{
    for (int32_t i = 0; i < m_pEntries->GetSize(); ++i) {
        CGeometry* pEntry = m_pEntries->GetAt<CGeometry>(i);
        if ((pEntry->GetFlags() & UNNAMED_ENTRIES) != 0)
            continue;
        SelectMaterial(pEntry->GetNiGeometry(), IsCharacterEntry(pEntry) ? pCharMaterial : pOtherMaterial);
    }
}
