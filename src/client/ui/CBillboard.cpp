/*
 * Draws a textured quad that faces the camera. Init builds a four-corner shape with its own
 * texturing property and clones of the shared alpha, depth and material templates, which must
 * exist by then to be attached. Each draw lays the corners along the active camera's axes, moves
 * the shape to its world position, tests visibility and renders. Tint and alpha are cached beside
 * the material, so that unchanged values cost no material write.
 */
#include "client/ui/CBillboard.h"

#include "client/ui/BillboardProperties.h"
#include "client/ui/ICameraView.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr uint16_t kVertices = 4;
constexpr uint16_t kTriangles = 2;
// Both triangles share the diagonal from corner 0 to corner 2. The corners run lower left, lower
// right, upper right, upper left, and the texture coordinates and PlaceCorners must keep that
// order.
constexpr uint16_t kTriangleList[kTriangles * 3] = {0, 1, 2, 0, 2, 3};

// Returns raw memory in which no constructor has run, so each element must be written before it is
// read.
template <class T> T* AllocArray(size_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

} // namespace

CBillboard::~CBillboard() = default;

void CBillboard::Init(float fHalfWidth, float fHalfHeight, NiTexture* pTexture)
{
    InitUV(fHalfWidth, fHalfHeight, 0.0f, 1.0f, 0.0f, 1.0f, pTexture);
}

void CBillboard::InitUV(float fHalfWidth, float fHalfHeight, float fLeft, float fRight, float fTop, float fBottom,
                        NiTexture* pTexture)
{
    m_fHalfWidth = fHalfWidth;
    m_fHalfHeight = fHalfHeight;

    auto* pPositions = AllocArray<NiPoint3>(kVertices);
    // Placeholders only: the half sizes enter the corners in PlaceCorners, at the first draw.
    for (uint16_t i = 0; i < kVertices; ++i)
        pPositions[i] = NiPoint3(0.0f, 0.0f, 0.0f);
    auto* pUV = AllocArray<NiPoint2>(kVertices);
    // Corners 0 and 1 are the lower ones and so take fBottom. With the range Init passes, corner 0
    // reads (0, 1) and corner 2 reads (1, 0).
    pUV[0] = NiPoint2(fLeft, fBottom);
    pUV[1] = NiPoint2(fRight, fBottom);
    pUV[2] = NiPoint2(fRight, fTop);
    pUV[3] = NiPoint2(fLeft, fTop);
    auto* pList = AllocArray<uint16_t>(std::size(kTriangleList));
    std::copy(std::begin(kTriangleList), std::end(kTriangleList), pList);

    m_spShape = new NiTriShape(kVertices, pPositions, nullptr, nullptr, pUV, 1, 0, kTriangles, pList);
    // Marks the geometry as changing often, since each draw writes the corners anew.
    m_spShape->GetModelData()->SetConsistency(NiGeometryData::VOLATILE);

    auto* pTexturing = new NiTexturingProperty();
    pTexturing->SetBaseMap(new NiTexturingProperty::Map(pTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                        NiTexturingProperty::FILTER_BILERP));
    pTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    m_spShape->AddProperty(pTexturing);
    AttachPropertyClone(m_spShape, GetBillboardAlphaProperty());
    AttachPropertyClone(m_spShape, GetBillboardZBufferProperty());
    AttachPropertyClone(m_spShape, GetBillboardMaterialProperty());

    m_spShape->SetRotate(NiMat3::IDENTITY);
    m_spShape->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    m_spShape->SetScale(1.0f);
    // Comes after the properties are attached, so that the shape's property state includes them.
    m_spShape->RefreshPropertyState();
    m_spShape->Update(0.0f);

    m_fAlpha = 1.0f;
    // Starts the cache from the cloned material, so that the first SetAlpha compares with the
    // value really in use; without a material it stays 1.
    if (NiMaterialProperty* pMaterial = GetMaterial())
        m_fAlpha = pMaterial->GetAlpha();
    // Sets only the cache, not the material. SetColor skips a colour equal to the cache, so this
    // tint has to agree with the emissive colour of the material template.
    m_kColor = NiColor(kDefaultTint, kDefaultTint, kDefaultTint);
}

void CBillboard::SetTexture(int nHalfWidth, int nHalfHeight, NiTexture* pTexture)
{
    // The sizes are kept even without a shape; with one, they show from the next draw on, when the
    // corners are written again.
    m_fHalfWidth = static_cast<float>(nHalfWidth);
    m_fHalfHeight = static_cast<float>(nHalfHeight);
    if (!m_spShape)
        return;
    auto* pTexturing =
        static_cast<NiTexturingProperty*>(m_spShape->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    if (pTexturing != nullptr)
        pTexturing->SetFirstMapTexture(pTexture);
}

NiTexture* CBillboard::GetTexture() const
{
    if (!m_spShape)
        return nullptr;
    const auto* pTexturing =
        static_cast<const NiTexturingProperty*>(m_spShape->GetPropertyByType(NiProperty::TYPE_TEXTURING));
    const NiTexturingProperty::Map* pMap = pTexturing != nullptr ? pTexturing->GetBaseMap() : nullptr;
    return pMap != nullptr ? pMap->GetTexture() : nullptr;
}

NiMaterialProperty* CBillboard::GetMaterial() const
{
    if (!m_spShape)
        return nullptr;
    return static_cast<NiMaterialProperty*>(m_spShape->GetPropertyByType(NiProperty::TYPE_MATERIAL));
}

void CBillboard::SetColor(float r, float g, float b)
{
    // An exact comparison: even the smallest difference counts as a new colour.
    if (m_kColor.r == r && m_kColor.g == g && m_kColor.b == b)
        return;
    m_kColor = NiColor(r, g, b);
    if (NiMaterialProperty* pMaterial = GetMaterial()) {
        pMaterial->SetEmittance(m_kColor);
        m_spShape->RefreshPropertyState();
    }
}

void CBillboard::WriteAlpha(float a)
{
    // The cache moves even when there is no material to write to.
    m_fAlpha = a;
    if (NiMaterialProperty* pMaterial = GetMaterial()) {
        pMaterial->SetAlpha(a);
        // The renderer re-reads a material only when its revision moves.
        pMaterial->IncRevisionID();
    }
}

void CBillboard::SetAlpha(float a)
{
    if (m_fAlpha == a)
        return;
    WriteAlpha(a);
    // WriteAlpha leaves this refresh out, so the path through DrawAlpha runs without it.
    if (m_spShape)
        m_spShape->RefreshPropertyState();
}

void CBillboard::SetScale(float fScale)
{
    // The sign is dropped, so -2 scales like 2. Without a shape the value is not kept.
    if (m_spShape)
        m_spShape->SetScale(std::fabs(fScale));
}

bool CBillboard::PlaceCorners(const NiMat3& kRotation, float fOffsetX, float fOffsetY)
{
    if (!m_spShape)
        return false;
    NiGeometryData* pData = m_spShape->GetModelData();
    NiPoint3* pPositions = pData != nullptr ? pData->GetVertices() : nullptr;
    if (pPositions == nullptr)
        return false;
    // Column 1 of the camera rotation serves as the quad's right and column 0 as its up; swapping
    // them would turn the picture on its side.
    const NiPoint3 kRight = kRotation.GetCol(1);
    const NiPoint3 kUp = kRotation.GetCol(0);
    // Distances along the right axis: a half width of 10 with an offset of 5 spans -5 to 15. The
    // offsets thus follow the camera, not the world axes.
    const float afA[kVertices] = {fOffsetX - m_fHalfWidth, fOffsetX + m_fHalfWidth, fOffsetX + m_fHalfWidth,
                                  fOffsetX - m_fHalfWidth};
    const float afB[kVertices] = {fOffsetY - m_fHalfHeight, fOffsetY - m_fHalfHeight, fOffsetY + m_fHalfHeight,
                                  fOffsetY + m_fHalfHeight};
    for (uint16_t i = 0; i < kVertices; ++i)
        pPositions[i] = kRight * afA[i] + kUp * afB[i];
    // The corners' sphere, so that the world bound follows the quad.
    const NiPoint3 kCentre = kRight * fOffsetX + kUp * fOffsetY;
    // The radius is half the diagonal: half sizes 3 and 4 give 5.
    pData->SetBound(NiBound(kCentre, std::sqrt(m_fHalfWidth * m_fHalfWidth + m_fHalfHeight * m_fHalfHeight)));
    // The corners were written in place, so the change must be announced, or the renderer could go
    // on using the former ones.
    pData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    return true;
}

bool CBillboard::DrawPos(float x, float y, float z, float fOffsetX, float fOffsetY)
{
    UI::ICameraView& kView = UI::GetCameraView();
    NiMat3 kRotation;
    if (!kView.GetActiveCameraAxes(kRotation) || !PlaceCorners(kRotation, fOffsetX, fOffsetY))
        return false;
    m_spShape->SetTranslate(NiPoint3(x, y, z));
    // Must follow the new corners and position and precede the visibility test, which needs the
    // world bound computed here.
    m_spShape->Update(0.0f, false);
    if (!kView.IsVisible(m_spShape))
        return false;
    NiRenderer* pRenderer = NiRenderer::GetCurrent();
    if (pRenderer == nullptr)
        return false;
    // The shape holds only its latest placement, so each further position needs a draw call of its
    // own.
    m_spShape->RenderImmediate(pRenderer);
    return true;
}

bool CBillboard::DrawAlpha(float x, float y, float z, float fOffsetX, float fOffsetY, float fAlpha)
{
    // Written before drawing so that this draw already uses it; the value stays for later DrawPos
    // calls.
    if (m_fAlpha != fAlpha)
        WriteAlpha(fAlpha);
    return DrawPos(x, y, z, fOffsetX, fOffsetY);
}

bool CBillboard::Draw(float x, float y, float z, float fOffsetX, float fOffsetY, float fAlpha, float fScale)
{
    // The scale stays on the shape for later draws. It also stretches the offsets, which are part
    // of the corners: an offset of 10 at scale 2 lies 20 units from the position.
    SetScale(fScale);
    return DrawAlpha(x, y, z, fOffsetX, fOffsetY, fAlpha);
}
