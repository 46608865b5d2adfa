// cSprite: drawing, placing, rotation, clipping and colour.
#include "client/ui/cSprite.h"

#include "client/shell/ShellGlobals.h"

#include "engine/main/render/NiRenderer.h"

#include <cmath>

namespace {

constexpr int kQuad = 0;  // the polygon every sprite holds

float ScreenX(float x)
{
    // Pixels become a fraction of the screen: x 200 on a width of 800 gives 0.25. The width is
    // read at each call and must not be 0, and quads placed earlier keep their old fractions until
    // they are written again.
    return x / static_cast<float>(g_nScreenWidth);
}

float ScreenY(float y)
{
    return y / static_cast<float>(g_nScreenHeight);
}

} // namespace

void cSprite::Render()
{
    if (!m_bVisible || !m_spScreen)
        return;
    // Draws at once with the current renderer, using whatever vertices, texture edges and colours
    // were last written to the quad.
    m_spScreen->RenderImmediate(NiRenderer::GetCurrent());
}

void cSprite::SetQuadRect(float x, float y, float fWidth, float fHeight)
{
    if (NiScreenElementsData* pData = GetScreenData())
        pData->SetRectangle(kQuad, ScreenX(x), ScreenY(y), ScreenX(fWidth), ScreenY(fHeight));
}

void cSprite::SetQuadTexRect(float left, float top, float right, float bottom)
{
    if (NiScreenElementsData* pData = GetScreenData())
        pData->SetTextures(kQuad, 0, left, top, right, bottom);
}

void cSprite::WriteColor()
{
    if (NiScreenElementsData* pData = GetScreenData())
        pData->SetColors(kQuad, m_kColor);
}

void cSprite::PlaceQuad()
{
    if (!m_spScreen)
        return;
    // m_ptRenderOffset records the offset the vertices were last written for. It has to return to
    // zero with this write, or a later RenderAt with the old offset would take the quad as already
    // in place and draw it here.
    m_ptRenderOffset = {0, 0};
    SetQuadRect(static_cast<float>(m_ptClient.x), static_cast<float>(m_ptClient.y), static_cast<float>(m_ptSize.x),
                static_cast<float>(m_ptSize.y));
}

void cSprite::SetPos(int x, int y)
{
    // The base goes first because PlaceQuad builds the quad from the window's own position and
    // size.
    cWindow::SetPos(x, y);
    PlaceQuad();
}

void cSprite::SetSize(int nWidth, int nHeight)
{
    cWindow::SetSize(nWidth, nHeight);
    PlaceQuad();
}

void cSprite::ResetDevice()
{
    cWindow::ResetDevice();
    // The quad holds fractions of the old screen size, so it is written again from its pixel
    // position.
    PlaceQuad();
}

void cSprite::SetPosReset(int x, int y)
{
    cWindow::SetPosReset(x, y);
    PlaceQuad();
}

void cSprite::SetPosSize(int x, int y, int nWidth, int nHeight)
{
    // Calls the base versions rather than this class's own, so the quad is written once instead of
    // twice.
    cWindow::SetPos(x, y);
    cWindow::SetSize(nWidth, nHeight);
    PlaceQuad();
}

void cSprite::SetPosF(float x, float y)
{
    // The window keeps whole pixels while the quad keeps the fraction: x 10.7 is stored as 10 but
    // drawn at 10.7. A later RenderAt with another offset rebuilds the quad from the whole
    // numbers.
    cWindow::SetPos(static_cast<int>(x), static_cast<int>(y));
    if (!m_spScreen)
        return;
    m_ptRenderOffset = {0, 0};
    SetQuadRect(x, y, static_cast<float>(m_ptSize.x), static_cast<float>(m_ptSize.y));
}

void cSprite::SetPosSizeF(float x, float y, float fWidth, float fHeight)
{
    cWindow::SetPos(static_cast<int>(x), static_cast<int>(y));
    cWindow::SetSize(static_cast<int>(fWidth), static_cast<int>(fHeight));
    if (!m_spScreen)
        return;
    m_ptRenderOffset = {0, 0};
    SetQuadRect(x, y, fWidth, fHeight);
}

void cSprite::RenderAt(int x, int y)
{
    if (!m_spScreen)
        return;
    // x and y are an offset from m_ptClient, not a screen position. The vertices are rewritten
    // only when the offset changes, so drawing at the same place again costs no geometry update.
    if (m_ptRenderOffset != CsPoint{x, y}) {
        m_ptRenderOffset = {x, y};
        SetQuadRect(static_cast<float>(m_ptClient.x + x), static_cast<float>(m_ptClient.y + y),
                    static_cast<float>(m_ptSize.x), static_cast<float>(m_ptSize.y));
    }
    Render();
}

void cSprite::RenderSize(int x, int y, int nWidth, int nHeight)
{
    if (!m_spScreen)
        return;
    if (m_ptRenderOffset != CsPoint{x, y} || m_ptSize != CsPoint{nWidth, nHeight}) {
        m_ptRenderOffset = {x, y};
        // The new size stays in the sprite, so a later RenderAt draws with it too.
        m_ptSize = {nWidth, nHeight};
        SetQuadRect(static_cast<float>(m_ptClient.x + x), static_cast<float>(m_ptClient.y + y),
                    static_cast<float>(nWidth), static_cast<float>(nHeight));
    }
    Render();
}

void cSprite::RenderAtUV(int x, int y, float left, float top, float right, float bottom)
{
    if (!m_spScreen)
        return;
    if (m_ptRenderOffset != CsPoint{x, y} || m_fTexU != left || m_fTexV != top) {
        m_ptRenderOffset = {x, y};
        m_fTexU = left;
        m_fTexV = top;
        // The texture edges are fractions of the texture, 0 to 1 for the whole of it, and the size
        // on screen stays as it was.
        SetQuadTexRect(left, top, right, bottom);
        SetQuadRect(static_cast<float>(m_ptClient.x + x), static_cast<float>(m_ptClient.y + y),
                    static_cast<float>(m_ptSize.x), static_cast<float>(m_ptSize.y));
    }
    Render();
}

void cSprite::RenderUV(int x, int y, int nWidth, int nHeight, float left, float top, float right, float bottom)
{
    if (!m_spScreen)
        return;
    if (m_ptRenderOffset != CsPoint{x, y} || m_ptSize != CsPoint{nWidth, nHeight} || m_fTexU != left ||
        m_fTexV != top) {
        m_ptRenderOffset = {x, y};
        m_ptSize = {nWidth, nHeight};
        m_fTexU = left;
        m_fTexV = top;
        // Combines RenderSize and RenderAtUV: offset, size and texture corner are all remembered
        // for the next comparison.
        SetQuadTexRect(left, top, right, bottom);
        SetQuadRect(static_cast<float>(m_ptClient.x + x), static_cast<float>(m_ptClient.y + y),
                    static_cast<float>(nWidth), static_cast<float>(nHeight));
    }
    Render();
}

void cSprite::SetClip(uint32_t uiFlags, float fLeft, float fRight)
{
    // The limits are fractions of the screen width, not pixels, because RenderAtClipped compares
    // them with ScreenX results. Only the left and right sides can be cut.
    m_uiClipFlags = uiFlags;
    m_fClipLeft = fLeft;
    m_fClipRight = fRight;
}

void cSprite::RenderAtClipped(int x, int y)
{
    NiScreenElementsData* pData = GetScreenData();
    if (pData == nullptr)
        return;
    if (m_ptRenderOffset == CsPoint{x, y}) {
        Render();
        return;
    }
    m_ptRenderOffset = {x, y};
    float l = ScreenX(static_cast<float>(m_ptClient.x + x));
    const float t = ScreenY(static_cast<float>(m_ptClient.y + y));
    float w = ScreenX(static_cast<float>(m_ptSize.x));
    const float h = ScreenY(static_cast<float>(m_ptSize.y));
    // The uncut width is kept because w shrinks below, while both texture edges are measured
    // against the full quad.
    const float wFull = w;
    float uL = 0.0f;
    float uR = 1.0f;

    // The texture is cut by the same share as the quad, so the picture is not squeezed. With l
    // 0.1, w 0.2 and a left limit of 0.15, w becomes 0.15, uL becomes 0.05 / 0.2 = 0.25 and l
    // moves to 0.15.
    if ((m_uiClipFlags & CLIP_LEFT) != 0 && m_fClipLeft > l) {
        w -= m_fClipLeft - l;
        if (w <= 0.0f) {
            m_ptRenderOffset = {0, 0};
            return;
        }
        uL = (m_fClipLeft - l) / wFull;
        l = m_fClipLeft;
    }
    // Works on the quad as the left cut left it. Going on from l 0.15 and w 0.15, a right limit of
    // 0.25 cuts 0.05 from the edge at 0.3, so w is 0.1 and uR is 1 - 0.05 / 0.2 = 0.75.
    if ((m_uiClipFlags & CLIP_RIGHT) != 0 && m_fClipRight < l + w) {
        const float fRightEdge = l + w;
        w -= fRightEdge - m_fClipRight;
        if (w <= 0.0f) {
            m_ptRenderOffset = {0, 0};
            return;
        }
        uR = 1.0f + (m_fClipRight - fRightEdge) / wFull;
    }
    pData->SetTextures(kQuad, 0, uL, 0.0f, uR, 1.0f);
    pData->SetRectangle(kQuad, l, t, w, h);
    Render();
}

void cSprite::RenderTriangle(float x, float y, const NiPoint2& p0, const NiPoint2& p1, const NiPoint2& p2)
{
    NiScreenElementsData* pData = GetScreenData();
    if (pData == nullptr)
        return;
    const NiPoint2* apPoints[3] = {&p0, &p1, &p2};
    // The three points are pixel offsets from (x, y); m_ptClient is not added. Only vertices 0 to
    // 2 are written, and vertex 3 keeps its place.
    for (uint16_t i = 0; i < 3; ++i)
        pData->SetVertex(kQuad, i, NiPoint2(ScreenX(x + apPoints[i]->x), ScreenY(y + apPoints[i]->y)));
    Render();
}

void cSprite::SetRotation(float fAngle, float fHalfWidth, float fHalfHeight)
{
    NiScreenElementsData* pData = GetScreenData();
    if (pData == nullptr)
        return;
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // Corners relative to the centre, in the quad's vertex order: top left, bottom left, bottom
    // right, top right.
    const NiPoint2 akCorners[4] = {NiPoint2(-fHalfWidth, -fHalfHeight), NiPoint2(-fHalfWidth, fHalfHeight),
                                   NiPoint2(fHalfWidth, fHalfHeight), NiPoint2(fHalfWidth, -fHalfHeight)};
    for (uint16_t i = 0; i < 4; ++i) {
        const NiPoint2& k = akCorners[i];
        // Turns by fAngle radians around m_ptClient, clockwise on screen since y grows downwards:
        // at a quarter turn the corner (-10, -5) goes to (5, -10). The turn is done in pixels and
        // scaled afterwards, otherwise a screen that is not square would skew the picture.
        const float fX = c * k.x - s * k.y + static_cast<float>(m_ptClient.x);
        const float fY = c * k.y + s * k.x + static_cast<float>(m_ptClient.y);
        pData->SetVertex(kQuad, i, NiPoint2(ScreenX(fX), ScreenY(fY)));
    }
}

void cSprite::SetRotationCentre(float fAngle)
{
    if (!m_spScreen)
        return;
    // Expects m_ptClient at the top left corner and moves it to the middle, because SetRotation
    // turns around that point. It stays there afterwards, so the position has to be set again
    // before the next call.
    m_ptClient.x += m_ptSize.x / 2;
    m_ptClient.y += m_ptSize.y / 2;
    SetRotation(fAngle, static_cast<float>(m_ptSize.x) * 0.5f, static_cast<float>(m_ptSize.y) * 0.5f);
}

void cSprite::SetAlpha(float a)
{
    if (!m_spScreen || m_kColor.a == a)
        return;
    m_kColor.a = a;
    WriteColor();
}

void cSprite::SetColor(float r, float g, float b)
{
    // Passing the stored alpha back in changes the tint without touching the fade.
    SetColorA(r, g, b, m_kColor.a);
}

void cSprite::SetColorA(float r, float g, float b, float a)
{
    const NiColorRGBA kColor(r, g, b, a);
    // An unchanged colour is not written to the vertices again. Without a screen element the call
    // stores nothing, so a colour has to be set after the quad exists.
    if (!m_spScreen || m_kColor == kColor)
        return;
    m_kColor = kColor;
    WriteColor();
}

void cSprite::SetUV(float left, float top, float right, float bottom)
{
    if (!m_spScreen || (m_fTexU == left && m_fTexV == top))
        return;
    // The corner is stored along with the write because RenderAtUV and RenderUV compare against
    // the same two fields.
    m_fTexU = left;
    m_fTexV = top;
    SetQuadTexRect(left, top, right, bottom);
}
