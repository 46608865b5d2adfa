#pragma once
// A text that floats in the 3D world facing the camera: the labels over characters and the texts of the
// quest arrow. It measures and rasterises like cText, but shows its picture on a camera-facing quad
// (CBillboard) drawn at a world point with an offset in the camera plane and a scale the caller gives;
// small pictures (a guild mark) may be attached to the left or right as further quads that follow it.
//
// Image offsets (Render): for an image whose offset x is g, with x running from the text's half width
// and growing by g + the image's half width after each image:
//   g > 31: x + g;  1 < g < 31, g = 0, -31 < g < 0: g;  g <= -31, g = 31, 0 < g <= 1: g - x.
// So an image of offset 31 or more in size sits beyond the text's edge, a smaller one at that offset
// from the text's centre.
//
// Init works on its own copy of the record: an empty text builds the quad of a single space and leaves
// the caller's record as it was. Main thread only.

#include "client/ui/CBillboard.h"
#include "client/ui/cText.h"

#include <memory>
#include <vector>

class cText3D : public cText
{
public:
    // One attached picture.
    struct sIMAGE
    {
        float fHalfWidth = 0.0f;
        float fHalfHeight = 0.0f;
        float fOffsetX = 0.0f;
        float fOffsetY = 0.0f;
        NiTexturePtr spTexture;
        std::unique_ptr<CBillboard> pBillboard;
    };

    cText3D() = default;
    ~cText3D() override;  // the quad, the images, then the text

    // --- cText's virtual operations ---
    void SetColor(float r, float g, float b) override;  // the quad's colour (the record's stays)
    void SetAlpha(float a) override;                    // the quad's and every image's
    void ResetDevice() override {}
    // --- the virtual operations cText3D adds, in slot order ---
    // False without a created font and for the current text. A new text rebuilds the picture and gives
    // the quad half sizes (int)(size / 2) and the new texture; false when no picture can be built. An
    // empty text drops the picture (true when there was one).
    virtual bool SetText3D(const wchar_t* pText);
    virtual void SetTextNumber3D(int nValue);  // "%d"

    // False without a created font or when the text measures 2 pixels wide or less (no picture). An
    // empty text is built as a single space. The quad's half sizes are the picture's halves and its
    // colour the record's.
    bool Init(const sTEXTINFO& kInfo);

    // Draws the quad at the world point with the offset and |scale|, then the images (see above).
    // Nothing without a quad.
    void Render(float x, float y, float z, float fOffsetX, float fOffsetY, float fScale);

    // --- attached images ---
    void AddImage(NiTexture* pTexture, float fOffsetX, float fOffsetY, float fHalfWidth, float fHalfHeight);
    // The texture rectangle (left, right, top, bottom), as CBillboard::InitUV takes it.
    void AddImageUV(NiTexture* pTexture, float fOffsetX, float fOffsetY, float fLeft, float fRight, float fTop,
                    float fBottom, float fHalfWidth, float fHalfHeight);
    void DeleteImages();

    // The horizontal offset of an image with offset g while the running x is fRunningX.
    static float ImageOffsetX(float g, float fRunningX);

    // --- queries ---
    CBillboard* GetBillboard() const { return m_pBillboard.get(); }
    const std::vector<std::unique_ptr<sIMAGE>>& GetImages() const { return m_kImages; }

private:
    std::unique_ptr<CBillboard> m_pBillboard;
    std::vector<std::unique_ptr<sIMAGE>> m_kImages;
};
