// cSprite: building the quad, loading and binding textures, deleting.
#include "client/ui/cSprite.h"

#include "client/ui/InterfaceResources.h"

#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstring>

namespace {

constexpr float kDefaultTint = 0.98f;
// The folder of the stencil builder, fixed whatever the interface folder is.
constexpr char kStencilFolder[] = "Data\\Interface\\";

} // namespace

// The smart pointer m_spScreen gives up the quad by itself, so no Delete call is needed here.
cSprite::~cSprite() = default;

void cSprite::Delete()
{
    // Only the quad and the clip flags go; colour, file name and inverse texture sizes keep their
    // values until the next build.
    m_spScreen = nullptr;
    m_uiClipFlags = 0;
}

NiScreenElementsData* cSprite::GetScreenData() const
{
    return m_spScreen ? m_spScreen->GetScreenData() : nullptr;
}

NiTexturePtr cSprite::LoadTexture(const char* pcFolder, const char* pcFile)
{
    std::string kPath;
    // A refused path ends as a null texture, which the builders accept: the quad is still made,
    // just without a picture.
    if (!MakeFolderPath(pcFolder, pcFile, kPath))
        return nullptr;
    return NiTexturePtr(NiSourceTexture::CreateFromFile(kPath.c_str()));
}

void cSprite::Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale, float r,
                   float g, float b, bool bInterfaceFolder)
{
    // A std::string must not be built from a null pointer, so a null name is stored as an empty
    // one.
    m_szFileName = pcFile != nullptr ? pcFile : "";
    NiTexturePtr spTexture = LoadTexture(bInterfaceFolder ? GetInterfacePath() : "", pcFile);
    InitTex(pParent, x, y, nWidth, nHeight, spTexture, bScale, r, g, b);
}

void cSprite::InitParentUV(cWindow* pParent, int x, int y, int nWidth, int nHeight, int left, int top, int right,
                           int bottom, const char* pcFile, bool bScale, float r, float g, float b,
                           bool bInterfaceFolder)
{
    m_szFileName = pcFile != nullptr ? pcFile : "";
    NiTexturePtr spTexture = LoadTexture(bInterfaceFolder ? GetInterfacePath() : "", pcFile);
    InitTexUV(pParent, x, y, nWidth, nHeight, left, top, right, bottom, spTexture, bScale, r, g, b);
}

void cSprite::InitDefaultColor(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile,
                               bool bScale, bool bInterfaceFolder)
{
    Init(pParent, x, y, nWidth, nHeight, pcFile, bScale, kDefaultTint, kDefaultTint, kDefaultTint, bInterfaceFolder);
}

void cSprite::InitStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale,
                          NiStencilProperty* pStencil, float r, float g, float b)
{
    // Unlike Init, this builder leaves m_szFileName as it was.
    NiTexturePtr spTexture = LoadTexture(kStencilFolder, pcFile);
    InitTexStencil(pParent, x, y, nWidth, nHeight, spTexture, bScale, pStencil, r, g, b);
}

void cSprite::InitTex(cWindow* pParent, int x, int y, int nWidth, int nHeight, NiTexture* pTexture, bool bScale,
                      float r, float g, float b)
{
    BuildQuad(pParent, x, y, nWidth, nHeight, bScale, pTexture, nullptr, r, g, b);
}

void cSprite::InitTexUV(cWindow* pParent, int x, int y, int nWidth, int nHeight, int left, int top, int right,
                        int bottom, NiTexture* pTexture, bool bScale, float r, float g, float b)
{
    BuildQuad(pParent, x, y, nWidth, nHeight, bScale, pTexture, nullptr, r, g, b);
    // BuildQuad has to run first because it sets the inverse sizes that turn texture pixels into
    // coordinates, and it also resets the coordinates to the whole texture. With a texture 256
    // pixels wide, a left of 64 becomes 0.25. Without a texture the inverse sizes are 0 and all
    // four coordinates collapse to 0.
    SetQuadTexRect(static_cast<float>(left) * m_fInvTexWidth, static_cast<float>(top) * m_fInvTexHeight,
                   static_cast<float>(right) * m_fInvTexWidth, static_cast<float>(bottom) * m_fInvTexHeight);
}

void cSprite::InitTexStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, NiTexture* pTexture,
                             bool bScale, NiStencilProperty* pStencil, float r, float g, float b)
{
    BuildQuad(pParent, x, y, nWidth, nHeight, bScale, pTexture, pStencil, r, g, b);
}

void cSprite::InitRenderTarget(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale, float r, float g,
                               float b)
{
    // The coordinates cover the whole texture from the start, so a picture bound later through
    // ChangeTextureObj shows in full.
    BuildQuad(pParent, x, y, nWidth, nHeight, bScale, nullptr, nullptr, r, g, b);
}

void cSprite::InitRenderTargetStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale,
                                      NiStencilProperty* pStencil, float r, float g, float b)
{
    BuildQuad(pParent, x, y, nWidth, nHeight, bScale, nullptr, pStencil, r, g, b);
}

void cSprite::InitColor(cWindow* pParent, int x, int y, int nWidth, int nHeight, float r, float g, float b, float a,
                        bool bScale)
{
    NiPixelDataPtr spPixel = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1, 1);
    std::memset(spPixel->GetPixels(), 0xFF, 4);  // one opaque white pixel
    NiTexturePtr spTexture(NiSourceTexture::CreateFromPixelData(spPixel));
    InitTex(pParent, x, y, nWidth, nHeight, spTexture, bScale, 1.0f, 1.0f, 1.0f);
    // BuildQuad takes no alpha and writes 1.0, so the wanted colour is set afterwards, over the
    // white it was built with.
    SetColorA(r, g, b, a);
}

void cSprite::InitTriangle(float r, float g, float b, float a)
{
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, 1, 1, 1, 3, 1, 1, 1);
    m_spScreen = new NiScreenElements(spData);
    spData->AddPolygon(3);
    // With false the triangle gets no texturing property, so BindTexture and ChangeTexture find
    // nothing to work on and leave it alone.
    AttachSharedClones(m_spScreen, false);
    m_spScreen->RefreshPropertyState();
    // A new quad's vertices hold no colour yet, whatever was stored before.
    m_kColor = NiColorRGBA(r, g, b, a);
    WriteColor();
    m_spScreen->Update(0.0f, false);
}

// Every builder except InitTriangle ends here. The order matters: window, geometry, properties,
// texture, then colour, since each stage uses what an earlier one set up.
void cSprite::BuildQuad(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale, NiTexture* pTexture,
                        NiStencilProperty* pStencil, float r, float g, float b)
{
    // Sets the position and size from which PlaceQuad computes the rectangle.
    cWindow::Init(pParent, x, y, nWidth, nHeight, bScale);
    SetInvTexSize(pTexture);

    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    // Assigning the new quad releases this sprite's hold on the one from an earlier build.
    m_spScreen = new NiScreenElements(spData);
    spData->AddPolygon(4);
    // Needs the four vertices that AddPolygon has just added.
    PlaceQuad();
    SetQuadTexRect(0.0f, 0.0f, 1.0f, 1.0f);

    // Comes before BindTexture, which looks up the texturing property on the quad and does nothing
    // if there is none.
    AttachSharedClones(m_spScreen, true);
    if (pStencil != nullptr)
        m_spScreen->AddProperty(pStencil);
    BindTexture(pTexture);
    // Refreshed once all properties are attached, so that the stencil and the texture are taken
    // into account.
    m_spScreen->RefreshPropertyState();

    m_kColor = NiColorRGBA(r, g, b, 1.0f);
    WriteColor();
    // The quad hangs in no scene graph whose update would reach it, so it is updated directly.
    m_spScreen->Update(0.0f, false);
}

void cSprite::SetInvTexSize(const NiTexture* pTexture)
{
    // A texture the engine reports as 0 wide or high (a missing file) has inverse size 0.
    const uint32_t uiWidth = pTexture != nullptr ? pTexture->GetWidth() : 0;
    const uint32_t uiHeight = pTexture != nullptr ? pTexture->GetHeight() : 0;
    // Stored as a factor so that pixel rectangles need only a multiplication; the zero test avoids
    // a division by 0.
    m_fInvTexWidth = uiWidth != 0 ? 1.0f / static_cast<float>(uiWidth) : 0.0f;
    m_fInvTexHeight = uiHeight != 0 ? 1.0f / static_cast<float>(uiHeight) : 0.0f;
}

void cSprite::BindTexture(NiTexture* pTexture)
{
    if (!m_spScreen)
        return;
    // The cast relies on the lookup by TYPE_TEXTURING returning a property of that class or null.
    auto* pTexturing =
        static_cast<NiTexturingProperty*>(m_spScreen->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    if (pTexturing != nullptr)
        pTexturing->SetFirstMapTexture(pTexture);
}

NiTexture* cSprite::GetBaseTexture() const
{
    if (!m_spScreen)
        return nullptr;
    const auto* pTexturing =
        static_cast<const NiTexturingProperty*>(m_spScreen->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    const NiTexturingProperty::Map* pMap = pTexturing != nullptr ? pTexturing->GetBaseMap() : nullptr;
    return pMap != nullptr ? pMap->GetTexture() : nullptr;
}

void cSprite::ChangeTexture(const char* pcFile, bool bInterfaceFolder)
{
    if (pcFile == nullptr || !m_spScreen || m_spScreen->GetPropertyByType(NiProperty::TYPE_TEXTURING) == nullptr)
        return;
    NiTexturePtr spTexture = LoadTexture(bInterfaceFolder ? GetInterfacePath() : "", pcFile);
    // The quad's coordinates are fractions and stay as they are: a quad showing 0 to 0.5 shows 128
    // pixels of a 256 wide texture, but 64 of a 128 wide one. Use ChangeTextureUV to choose new
    // pixels.
    SetInvTexSize(spTexture);
    BindTexture(spTexture);
    m_spScreen->RefreshPropertyState();
}

void cSprite::ChangeTextureUV(const char* pcFile, int left, int top, int right, int bottom, bool bInterfaceFolder)
{
    // ChangeTexture returns nothing, so its refusal could not be seen here. Without the same test,
    // the coordinates would be rewritten with the old texture's inverse sizes.
    if (pcFile == nullptr || !m_spScreen || m_spScreen->GetPropertyByType(NiProperty::TYPE_TEXTURING) == nullptr)
        return;
    ChangeTexture(pcFile, bInterfaceFolder);
    // Uses the inverse sizes of the texture just loaded, so it has to follow ChangeTexture.
    SetQuadTexRect(static_cast<float>(left) * m_fInvTexWidth, static_cast<float>(top) * m_fInvTexHeight,
                   static_cast<float>(right) * m_fInvTexWidth, static_cast<float>(bottom) * m_fInvTexHeight);
}

void cSprite::ChangeTextureObj(int nWidth, int nHeight, NiTexture* pTexture)
{
    if (!m_spScreen)
        return;
    // The qualified call bypasses the virtual SetSize, which places the quad itself; PlaceQuad
    // then runs just once, below, and also returns the render offset to (0, 0).
    cWindow::SetSize(nWidth, nHeight);
    PlaceQuad();
    SetInvTexSize(pTexture);
    BindTexture(pTexture);
}
