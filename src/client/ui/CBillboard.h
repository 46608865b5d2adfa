#pragma once
// A textured rectangle in the 3D world that always faces the world camera: the 3D texts over characters
// and the numerals of the floating damage numbers. It is a triangle list of 4 vertices and 2 triangles
// ((0, 1, 2) and (0, 2, 3), one texture set, no normals or colours) whose positions are rewritten on every
// draw, with its own texturing property (first map, filter 1, modulate) and clones of the three world-quad
// templates (BillboardProperties.h: blending without alpha test, depth test without depth write, a
// material). It is drawn at once through the current renderer with the camera the renderer holds, only
// when the camera view's visibility test accepts it (UI::ICameraView). Without a world camera nothing is
// drawn.
//
// Placing: with U the camera axes' column 1 (right) and V their column 0 (up), vertex k lies at
// U * a + V * b for (a, b) = (ox - w, oy - h), (ox + w, oy - h), (ox + w, oy + h), (ox - w, oy + h),
// w and h the half sizes and (ox, oy) the offsets; the shape's translation is the world point and its
// scale the quad's scale (which scales the offsets too).
//
// Colour and alpha reach the material only when they change. Main thread only.

#include "engine/main/math/NiColor.h"
#include "engine/main/image/NiTexture.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/system/NiMemObject.h"

class CBillboard : public NiMemObject
{
public:
    static constexpr float kDefaultTint = 0.98f;

    CBillboard() = default;
    virtual ~CBillboard();
    CBillboard(const CBillboard&) = delete;
    CBillboard& operator=(const CBillboard&) = delete;

    // --- building (a second call builds a new shape) ---
    // The whole texture; a null texture builds a quad without a picture.
    void Init(float fHalfWidth, float fHalfHeight, NiTexture* pTexture);
    // The texture-coordinate cell (left, right, top, bottom): vertex 0 (left, bottom), 1 (right, bottom),
    // 2 (right, top), 3 (left, top).
    void InitUV(float fHalfWidth, float fHalfHeight, float fLeft, float fRight, float fTop, float fBottom,
                NiTexture* pTexture);
    // New half sizes (whole units) and the texture as the first map.
    void SetTexture(int nHalfWidth, int nHalfHeight, NiTexture* pTexture);

    // --- colour, alpha and scale ---
    void SetColor(float r, float g, float b);  // emissive colour and a property refresh, when it differs
    void SetAlpha(float a);                    // material alpha and a property refresh, when it differs
    void SetScale(float fScale);               // |scale|

    // --- drawing at a world point with an offset in the camera plane ---
    void DrawAt(float x, float y, float z, float fOffsetX, float fOffsetY) { DrawPos(x, y, z, fOffsetX, fOffsetY); }
    // True when the quad was drawn (a world camera exists and the visibility test accepted it).
    bool DrawPos(float x, float y, float z, float fOffsetX, float fOffsetY);
    // The alpha (without a property refresh) when it differs, then DrawPos.
    bool DrawAlpha(float x, float y, float z, float fOffsetX, float fOffsetY, float fAlpha);
    // The scale (|scale|), then DrawAlpha.
    bool Draw(float x, float y, float z, float fOffsetX, float fOffsetY, float fAlpha, float fScale);

    // --- queries ---
    float GetHalfWidth() const { return m_fHalfWidth; }
    float GetHalfHeight() const { return m_fHalfHeight; }
    float GetAlpha() const { return m_fAlpha; }
    const NiColor& GetColor() const { return m_kColor; }
    NiTriShape* GetShape() const { return m_spShape; }  // null before Init
    NiTexture* GetTexture() const;                      // the first map's texture, or null

private:
    class NiMaterialProperty* GetMaterial() const;
    void WriteAlpha(float a);
    // The four corners for the camera rotation; false without a shape.
    bool PlaceCorners(const NiMat3& kRotation, float fOffsetX, float fOffsetY);

    float m_fHalfWidth = 0.0f;
    float m_fHalfHeight = 0.0f;
    float m_fAlpha = 1.0f;
    NiColor m_kColor{0.0f, 0.0f, 0.0f};
    NiTriShapePtr m_spShape;
};
