/*
 * Manages the life of the weather and the resources behind it: the models of a kind, the textures
 * of each level, and the level and texture set asked for. SetKind fills the layers and SetLevel
 * only sets a target, which the per-frame code then approaches. Kind, texture set and current
 * level together decide what ApplyTextures binds, so each is stored before it is called. Rain also
 * changes the map's light, which is put back when the weather is hidden.
 */
#include "client/map/CsGBWeather.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBTerrainRoot.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/shell/ClientTick.h"

#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstdio>
#include <iterator>

CsGBWeather* g_pWeather = nullptr;

namespace {

// The kinds' models in the order they load.
struct sMODEL
{
    int32_t nLayer; // CsGBWeather::GetLayer's index
    const char* szPath;
};
constexpr sMODEL kSnowModels[] = {
    {0, "Data\\EtcObject\\Weather\\Snow\\Farsnow0002.nif"},
    {1, "Data\\EtcObject\\Weather\\Snow\\FarFarsnow0001.nif"},
    {2, "Data\\EtcObject\\Weather\\Snow\\Nearsnow0002.nif"},
    {3, "Data\\EtcObject\\Weather\\Snow\\Particlesnow0002.nif"},
    {4, "Data\\EtcObject\\Weather\\Snow\\Particlesnow0003.nif"},
};
// Rain has no particle layers, so slots 3 and 4 stay empty while it is the kind.
constexpr sMODEL kRainModels[] = {
    {2, "Data\\EtcObject\\Weather\\Rain\\RainSphere0001.nif"},
    {0, "Data\\EtcObject\\Weather\\Rain\\RainPlane0001.nif"},
    {1, "Data\\EtcObject\\Weather\\Rain\\Fog0001.nif"},
    {5, "Data\\EtcObject\\Weather\\Rain\\Rain_Filip0002.nif"},
};
constexpr float kSplashScale = 1.2f;

// The longest name built here has 43 characters; snprintf would cut a longer one off at 63.
constexpr size_t kNameSize = 64;

NiSourceTexturePtr LoadTexture(const char* szFormat, int32_t nIndex)
{
    char szName[kNameSize] = {};
    std::snprintf(szName, sizeof(szName), szFormat, nIndex);
    return NiSourceTexture::CreateFromFile(szName);
}

// The texture becomes the base map of the node object's first geometry, blended with its colour.
void BindFirstGeometry(CsNodeObj& kLayer, NiSourceTexture* pTexture, const int32_t* pFilterMode)
{
    // A layer whose model did not load has no entry and is passed over.
    CGeometry* pEntry = kLayer.GetEntry(0);
    NiGeometry* pGeometry = pEntry != nullptr ? pEntry->GetNiGeometry() : nullptr;
    if (pGeometry == nullptr)
        return;
    auto* pTexturing =
        static_cast<NiTexturingProperty*>(pGeometry->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    if (pTexturing == nullptr)
    {
        // A model without a texturing property gets one, and the geometry's property state is
        // refreshed so that the addition takes effect.
        pTexturing = new NiTexturingProperty();
        pGeometry->AddProperty(pTexturing);
        pGeometry->RefreshPropertyState();
    }
    pTexturing->SetFirstMapTexture(pTexture);
    pTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    // With a null pointer the map keeps the filter mode it has.
    if (pFilterMode != nullptr)
        pTexturing->SetFirstMapMode(static_cast<unsigned int>(*pFilterMode));
}

} // namespace

void CsGBWeather::Create()
{
    // Calling this again replaces the object, so pointers to the former one must not be kept.
    delete g_pWeather;
    g_pWeather = new CsGBWeather;
}

void CsGBWeather::Destroy()
{
    delete g_pWeather;
    // Cleared so that a later Create or Destroy does not delete the same object twice.
    g_pWeather = nullptr;
}

CsGBWeather::CsGBWeather() : m_nLastStepTick(GetClientTick()) {}

CsGBWeather::~CsGBWeather()
{
    ReleaseModels();
    ReleaseTextures();
}

CsNodeObj& CsGBWeather::GetLayer(int32_t nLayer)
{
    // An index out of range falls back to layer 0, since a reference cannot be null.
    return m_akLayers[nLayer >= 0 && nLayer < LAYER_COUNT ? nLayer : 0];
}

NiSourceTexture* CsGBWeather::GetPrecipTexture(int32_t nLevel) const
{
    return nLevel >= 0 && nLevel < LEVEL_COUNT ? m_aspPrecipTextures[nLevel] : nullptr;
}

NiSourceTexture* CsGBWeather::GetFogTexture(int32_t nLevel) const
{
    return nLevel >= 0 && nLevel < LEVEL_COUNT ? m_aspFogTextures[nLevel] : nullptr;
}

void CsGBWeather::ReleaseModels()
{
    for (CsNodeObj& kLayer : m_akLayers)
        kLayer.Release();
}

void CsGBWeather::ReleaseTextures()
{
    for (int32_t i = 0; i < LEVEL_COUNT; ++i)
    {
        m_aspPrecipTextures[i] = nullptr;
        m_aspFogTextures[i] = nullptr;
    }
}

bool CsGBWeather::LoadModel(eLAYER eLayer, const char* szPath)
{
    NifStream kStream;
    if (!kStream.LoadFile(szPath))
        return false;
    // Only the stream's first top object is used, and it must be a node.
    NiNode* pRoot = NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
    if (pRoot == nullptr)
        return false;
    nsCSGBFUNC::SetTimeControllers(pRoot, 0, 0);
    if (eLayer == SPLASH)
    {
        pRoot->SetScale(kSplashScale);
        // RenderSplashes drops a splash once its age exceeds this, so each one lives as long as
        // the model's longest animation.
        m_fSplashLifetime = nsCSGBFUNC::GetMaxAnimTime(pRoot);
    }
    m_akLayers[eLayer].SetNode(pRoot, CGeometry::DATA, false);
    return true;
}

void CsGBWeather::SetKind(int32_t nKind)
{
    // The kind is stored even when a model fails to load, so asking for the same kind again does
    // not retry; another kind has to be set in between.
    if (nKind == m_nKind)
        return;
    ReleaseModels();
    ReleaseTextures();
    // Stored before the loading because LoadTextures picks its file names by it.
    m_nKind = nKind;
    const sMODEL* pBegin = nullptr;
    const sMODEL* pEnd = nullptr;
    if (nKind == SNOW)
    {
        pBegin = std::begin(kSnowModels);
        pEnd = std::end(kSnowModels);
    }
    else if (nKind == RAIN)
    {
        pBegin = std::begin(kRainModels);
        pEnd = std::end(kRainModels);
    }
    else
        return;
    for (const sMODEL* pModel = pBegin; pModel != pEnd; ++pModel)
        if (!LoadModel(static_cast<eLAYER>(pModel->nLayer), pModel->szPath))
            return; // the weather shows what loaded, untextured
    ApplyTextures(true);
}

// Only the upper end is limited. The step clock is left alone, so if the last step is more than an
// interval old, the first step comes with the next Update.
void CsGBWeather::SetLevel(int32_t nLevel)
{
    if (nLevel > MAX_LEVEL)
        nLevel = MAX_LEVEL;
    if (nLevel == m_nTargetLevel)
        return;
    m_nTargetLevel = nLevel;
    if (nLevel > 0)
    {
        m_bActive = true;
        // StepLevel keeps lowering a negative level whatever the target, so a fading weather has
        // to be lifted to 0 before it can rise again.
        if (m_nLevel < 0)
            m_nLevel = 0;
    }
}

void CsGBWeather::SetTextureSet(int32_t nSet)
{
    m_nTextureSet = nSet;
    if (nSet >= 0 && nSet < HIDDEN_SET)
    {
        m_bVisible = true;
        ApplyTextures(true);
        return;
    }
    m_bVisible = false;
    // Update does nothing while the weather is hidden, so the dimmed light would otherwise stay.
    if (m_nKind == RAIN)
        ResetLight();
}

void CsGBWeather::Reset()
{
    m_fAnimTime = 0.0f;
    // The target must go back too: SetLevel returns early on an unchanged target and would not
    // reactivate the weather. Kind, models and textures are kept.
    m_nTargetLevel = 0;
    m_nLevel = 0;
    m_bActive = false;
    m_Splashes.clear();
    m_Splashes.shrink_to_fit();
}

// Fills the tables for levels 0 to 7, with the "Empty" texture at level 0. Sets 1 and 2 share the
// same files and differ only in filter mode: snow at level 3 loads Snow0001_03.dds for both. For
// any other set the precipitation entries stay null.
void CsGBWeather::LoadTextures()
{
    ReleaseTextures();
    const bool bShown = m_nTextureSet >= 0 && m_nTextureSet < HIDDEN_SET;
    const bool bFirstSet = m_nTextureSet == 0;
    if (bShown)
    {
        const char* szEmpty =
            bFirstSet ? "Data\\EtcObject\\Weather\\Empty00.dds" : "Data\\EtcObject\\Weather\\Empty01.dds";
        m_aspPrecipTextures[0] = NiSourceTexture::CreateFromFile(szEmpty);
        m_aspFogTextures[0] = NiSourceTexture::CreateFromFile(szEmpty);
    }
    const char* szPrecip = nullptr;
    if (m_nKind == SNOW)
        szPrecip = bFirstSet ? "Data\\EtcObject\\Weather\\Snow\\Snow0000_0%d.dds"
                             : "Data\\EtcObject\\Weather\\Snow\\Snow0001_0%d.dds";
    else
        szPrecip = bFirstSet ? "Data\\EtcObject\\Weather\\Rain\\rain0000_0%d.dds"
                             : "Data\\EtcObject\\Weather\\Rain\\rain0001_0%d.dds";
    for (int32_t i = 1; i < LEVEL_COUNT; ++i)
    {
        if (bShown)
            m_aspPrecipTextures[i] = LoadTexture(szPrecip, i);
        if (m_nKind == RAIN)
            m_aspFogTextures[i] = LoadTexture("Data\\EtcObject\\Weather\\Rain\\Fog000%d.dds", i);
    }
}

void CsGBWeather::ApplyTextures(bool bReload)
{
    // Below level 0 the layers keep their last textures, as there is no entry for a negative
    // level.
    if ((m_nKind != SNOW && m_nKind != RAIN) || m_nLevel < 0)
        return;
    if (bReload)
        LoadTextures();
    const int32_t nLevel = m_nLevel > MAX_LEVEL ? MAX_LEVEL : m_nLevel;
    // Only the shown sets have a filter mode; the hidden one keeps what the maps have.
    const int32_t* pFilterMode =
        m_nTextureSet >= 0 && m_nTextureSet < HIDDEN_SET ? &m_anFilterModes[m_nTextureSet] : nullptr;
    BindFirstGeometry(m_akLayers[FAR_LAYER], m_aspPrecipTextures[nLevel], pFilterMode);
    BindFirstGeometry(m_akLayers[NEAR_LAYER], m_aspPrecipTextures[nLevel], pFilterMode);
    // For snow the outer layer is left with the texture of its own model.
    if (m_nKind == RAIN)
        BindFirstGeometry(m_akLayers[OUTER_LAYER], m_aspFogTextures[nLevel], nullptr);
}

void CsGBWeather::FadeLight(float fStep, float fTarget)
{
    // With no terrain loaded there is no light to change, and the call does nothing.
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->GetLightMng().FadeLightRate(fStep, fTarget);
}

void CsGBWeather::ResetLight()
{
    if (g_pTerrainRoot != nullptr)
        g_pTerrainRoot->GetLightMng().SetLightRate(1.0f);
}
