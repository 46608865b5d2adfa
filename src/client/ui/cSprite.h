#pragma once
// The control that owns one screen quad: an engine screen-element geometry holding a single polygon of
// four vertices in normalised screen coordinates (pixels divided by g_nScreenWidth / g_nScreenHeight,
// origin top left, z 0), drawn at once through the engine's current renderer when Render runs. It is
// the base of images, buttons and check boxes and the building block of frames, icons, texts and
// scroll bars. The UI keeps no scene graph: the draw order is the call order.
//
// Vertex order of a rectangle (left, top, width, height), with texture coordinates (l, t, r, b):
//   0 (left, top) (l, t); 1 (left, top + height) (l, b); 2 (left + width, top + height) (r, b);
//   3 (left + width, top) (r, t).
//
// Every quad carries its own clones of the four shared UI property templates (alpha, texturing, depth,
// vertex colour; CreateSharedProperties), so deleting the templates does not affect built sprites.
//
// Render-offset cache: the rectangle is rewritten only when the requested offset (and, for the sized
// and texture-coordinate forms, size and origin) differs from the stored one; every placement stores
// offset (0, 0). Trap: the origin comparison uses left and top only, so a call that changes only the
// right or bottom coordinate keeps the old ones.
//
// Without a quad (never built, or deleted) every drawing, placing, colour and texture operation does
// nothing. A texture file that cannot be read (or whose path is too long) gives a sprite that is built
// and draws without a picture; its inverse texture sizes are 0.

#include "client/ui/cWindow.h"
#include "engine/main/math/NiColorRGBA.h"
#include "engine/main/math/NiPoint2.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/image/NiTexture.h"

#include <cstdint>
#include <string>

class NiStencilProperty;

class cSprite : public cWindow
{
public:
    // Clip flags of RenderAtClipped.
    static constexpr uint32_t CLIP_LEFT = 0x1;
    static constexpr uint32_t CLIP_RIGHT = 0x2;

    cSprite() = default;
    ~cSprite() override;

    // --- cWindow's virtual operations ---
    int GetType() const override { return CT_SPRITE; }
    void Delete() override;  // releases the quad and clears the clip flags
    using cWindow::Init;
    void Render() override;  // draws the quad when visible
    void SetPos(int x, int y) override;                 // then PlaceQuad
    void SetSize(int nWidth, int nHeight) override;     // then PlaceQuad
    void ResetDevice() override;                        // then PlaceQuad
    void SetPosReset(int x, int y) override;            // then PlaceQuad
    // --- the virtual operations cSprite adds, in slot order ---
    // When (x, y) differs from the render offset: stores it and places the rectangle there, relative to
    // the absolute position. Then Render (a subclass draws its own extras).
    virtual void RenderAt(int x, int y);
    virtual void SetAlpha(float a);
    // The control's position becomes (x, y) truncated; the quad stands at exactly (x, y) screen pixels
    // (parent and design scaling are not applied to it).
    virtual void SetPosF(float x, float y);
    virtual void SetPosSize(int x, int y, int nWidth, int nHeight);  // then PlaceQuad
    virtual void SetPosSizeF(float x, float y, float fWidth, float fHeight);

    // --- building (each may be called again: the old quad is released) ---
    // The file below the interface folder when bInterfaceFolder, else as given.
    void Init(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale, float r,
              float g, float b, bool bInterfaceFolder = true);
    // As Init, showing the texture-pixel rectangle (left, top, right, bottom).
    void InitParentUV(cWindow* pParent, int x, int y, int nWidth, int nHeight, int left, int top, int right,
                      int bottom, const char* pcFile, bool bScale, float r, float g, float b,
                      bool bInterfaceFolder = true);
    // Init with the UI's default tint (0.98, 0.98, 0.98).
    void InitDefaultColor(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale,
                          bool bInterfaceFolder = true);
    // The file below "Data\Interface\", with the stencil property attached after the shared ones.
    void InitStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, const char* pcFile, bool bScale,
                     NiStencilProperty* pStencil, float r, float g, float b);
    // The core builder; a null texture builds a quad without a picture.
    void InitTex(cWindow* pParent, int x, int y, int nWidth, int nHeight, NiTexture* pTexture, bool bScale, float r,
                 float g, float b);
    void InitTexUV(cWindow* pParent, int x, int y, int nWidth, int nHeight, int left, int top, int right, int bottom,
                   NiTexture* pTexture, bool bScale, float r, float g, float b);
    void InitTexStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, NiTexture* pTexture, bool bScale,
                        NiStencilProperty* pStencil, float r, float g, float b);
    // No texture bound; the owner binds one later (ChangeTextureObj).
    void InitRenderTarget(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale, float r, float g,
                          float b);
    void InitRenderTargetStencil(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale,
                                 NiStencilProperty* pStencil, float r, float g, float b);
    // A solid-colour rectangle: a 1x1 opaque white texture tinted (r, g, b, a).
    void InitColor(cWindow* pParent, int x, int y, int nWidth, int nHeight, float r, float g, float b, float a,
                   bool bScale);
    // A triangle (no cWindow::Init, no texture, no depth property) placed by RenderTriangle.
    void InitTriangle(float r, float g, float b, float a);

    // --- drawing and placing ---
    // As RenderAt; the size changes too.
    void RenderSize(int x, int y, int nWidth, int nHeight);
    // As RenderAt, with texture coordinates; rewritten when the offset or the origin (left, top) differs.
    void RenderAtUV(int x, int y, float left, float top, float right, float bottom);
    // As RenderAtUV; rewritten when the offset, the size or the origin differs (all are stored).
    void RenderUV(int x, int y, int nWidth, int nHeight, float left, float top, float right, float bottom);
    // RenderAt cut horizontally at the active clip bounds. A sprite cut away entirely draws nothing and
    // its render offset returns to (0, 0), so the next call recomputes.
    void RenderAtClipped(int x, int y);
    // Vertex i at ((x + p_i.x) / screen width, (y + p_i.y) / screen height); then Render.
    void RenderTriangle(float x, float y, const NiPoint2& p0, const NiPoint2& p1, const NiPoint2& p2);
    // The corners (-a, -b), (-a, b), (a, b), (a, -b) rotated by the angle (radians) about the absolute
    // position. Does not draw.
    void SetRotation(float fAngle, float fHalfWidth, float fHalfHeight);
    // Moves the absolute position by half the size (kept until the next SetPos, SetPosReset or
    // ResetDevice) and rotates about it. Trap: a second call moves the centre by half the size again.
    void SetRotationCentre(float fAngle);
    // Offset (0, 0); the rectangle from the absolute position and the size.
    void PlaceQuad();

    // --- colour and texture ---
    void SetColor(float r, float g, float b);  // alpha kept
    void SetColorA(float r, float g, float b, float a);
    const NiColorRGBA& GetColor() const { return m_kColor; }
    // Texture coordinates, when (left, top) differs from the stored origin.
    void SetUV(float left, float top, float right, float bottom);
    // Loads the file and binds it (the stored file name stays). Nothing for a null name, without a quad
    // or without a texturing property.
    void ChangeTexture(const char* pcFile, bool bInterfaceFolder = true);
    // ChangeTexture, then the texture-pixel rectangle as texture coordinates (the origin stays).
    void ChangeTextureUV(const char* pcFile, int left, int top, int right, int bottom, bool bInterfaceFolder = true);
    // The size becomes (width, height), the quad is placed and the texture bound (no property refresh).
    void ChangeTextureObj(int nWidth, int nHeight, NiTexture* pTexture);
    float GetInvTexWidth() const { return m_fInvTexWidth; }
    float GetInvTexHeight() const { return m_fInvTexHeight; }

    // --- clip bounds of RenderAtClipped, in normalised screen coordinates ---
    void SetClip(uint32_t uiFlags, float fLeft, float fRight);
    uint32_t GetClipFlags() const { return m_uiClipFlags; }

    // --- queries ---
    NiScreenElements* GetScreen() const { return m_spScreen; }
    NiScreenElementsData* GetScreenData() const;  // null without a quad
    CsPoint GetRenderOffset() const { return m_ptRenderOffset; }
    const char* GetFileName() const { return m_szFileName.c_str(); }
    // The texture bound as the quad's first map; null without a quad, a texturing property or a texture.
    NiTexture* GetBaseTexture() const;

    // --- the shared UI quad properties: from UI start (InitInterfaceResources) to UI shutdown ---
    static void CreateSharedProperties();
    static void DeleteSharedProperties();
    static bool HasSharedProperties();

protected:
    // Clones of the shared templates onto the quad, in the order alpha, texturing, depth, vertex colour
    // (bAll false: alpha and vertex colour only); templates that do not exist are skipped.
    static void AttachSharedClones(NiAVObject* pQuad, bool bAll);
    // Loads a texture file; null when the path is refused.
    static NiTexturePtr LoadTexture(const char* pcFolder, const char* pcFile);
    void BuildQuad(cWindow* pParent, int x, int y, int nWidth, int nHeight, bool bScale, NiTexture* pTexture,
                   NiStencilProperty* pStencil, float r, float g, float b);
    void SetInvTexSize(const NiTexture* pTexture);
    void BindTexture(NiTexture* pTexture);  // the first map of the quad's texturing property
    // Writes the rectangle of a pixel place and size into the quad.
    void SetQuadRect(float x, float y, float fWidth, float fHeight);
    void SetQuadTexRect(float left, float top, float right, float bottom);
    void WriteColor();

    float m_fInvTexWidth = 0.0f;
    float m_fInvTexHeight = 0.0f;
    CsPoint m_ptRenderOffset;
    float m_fTexU = 0.0f;  // texture-coordinate origin last applied by the caching operations
    float m_fTexV = 0.0f;
    NiScreenElementsPtr m_spScreen;
    NiColorRGBA m_kColor;
    std::string m_szFileName;  // as given, without the interface folder
    uint32_t m_uiClipFlags = 0;
    float m_fClipLeft = 0.0f;
    float m_fClipRight = 0.0f;
};
