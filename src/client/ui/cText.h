#pragma once
// One piece of UI text drawn as one textured screen quad: the string of a text-info record (colour,
// shadow, alignment, font, point size, bold level, line gap) is measured with the FreeType faces of a
// CFont, rasterised on the CPU into an 8-bit coverage buffer, turned into a white 32-bit RGBA picture
// (with an optional one-pixel dark drop shadow), made into an engine texture and shown through an
// embedded cSprite, whose vertex colour tints it. The picture is rebuilt only when the string changes;
// colour and alpha changes are free.
//
// A text has a texture exactly when its string measured wider than 2 pixels (an empty text, or one of
// only carriage returns, has none), except when the device cannot take the picture as a texture (a
// line wider than the largest texture): such a text keeps its size, draws nothing and does not fail.
//
// Characters are UTF-16 units. A character the face has no glyph for adds its (notdef) advance when
// measuring and is skipped when drawing; a glyph that cannot be loaded adds nothing and draws nothing.
//
// Files: cText.cpp (building, changing, drawing), cText_raster.cpp (measuring, glyphs, pixels),
// cText_info.cpp (the text-info record).

#include "client/ui/CFont.h"
#include "client/ui/cSprite.h"

#include "client/table/CsHelp.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <string>
#include <vector>

class NiStencilProperty;

class cText : public NiMemObject
{
public:
    // Alignment flags of the text-info record and RenderAlign (1 wins over 2, 4 over 8).
    static constexpr uint32_t ALIGN_LEFT = 0;      // and top
    static constexpr uint32_t ALIGN_CENTER = 1;    // centre horizontally
    static constexpr uint32_t ALIGN_RIGHT = 2;
    static constexpr uint32_t ALIGN_VCENTER = 4;   // centre vertically
    static constexpr uint32_t ALIGN_BOTTOM = 8;

    // The style and string of a text; a plain record, copied by value.
    struct sTEXTINFO
    {
        sTEXTINFO() = default;
        ~sTEXTINFO();  // clears the font pointer and frees the string

        // Sets font, point size and colour; shadow 1, bold level 0, alignment 0; text and line gap kept.
        void Init(CFont* pFont, int nFontSize, float r, float g, float b);
        // Init with the engine's first font.
        void InitDefaultFont(int nFontSize, float r, float g, float b);
        // The style of one piece of a help text: point size = its size value - 1, bold level = its
        // bold value, colour = its bytes / 255, the engine's first font, shadow 1, alignment 0.
        void SetHelpStyle(const CsHelp::sSTRING::sPIECE& kPiece);

        void SetText(const std::wstring& kText) { szText = kText; }
        void SetText(const wchar_t* pText) { szText = pText != nullptr ? pText : L""; }
        void AddText(const wchar_t* pText);  // appends
        const wchar_t* GetText() const { return szText.c_str(); }
        int GetTextLength() const { return static_cast<int>(szText.size()); }
        void SetTextNumber(int nValue);  // "%d"
        void SetLineGap(int nGap) { nLineGap = nGap; }

        // Of the record's font at its point size; 0 without a created font.
        int GetLineHeight() const;
        int GetBaseline() const;
        // The sum of each character's advance in whole pixels, carriage returns left out, measured with
        // the engine's first font at the record's point size whatever font the record names; 0 without it.
        int GetTextWidth() const;

        // Embolden percentage of a bold level: 1..5 give 4..8 percent of the pixel width per em; 0 else.
        static int GetBoldPercent(int nBoldLevel);

        float fRed = 0.98f;
        float fGreen = 0.98f;
        float fBlue = 0.98f;
        std::wstring szText;
        uint8_t bShadow = 1;  // 1: the dark drop shadow below and to the right
        uint32_t uAlign = ALIGN_LEFT;
        CFont* pFont = nullptr;  // not owned
        int nFontSize = 9;       // point size; looked up with CFont::GetFontIndex
        int nBoldLevel = 0;      // 0..5
        int nLineGap = 0;        // pixels between the lines of a wrapped text
    };

    cText() = default;
    // --- the virtual operations, in slot order ---
    virtual ~cText();  // Delete
    virtual void SetColor(float r, float g, float b);  // the record's colour and the sprite's tint
    virtual void SetAlpha(float a);
    // Wrapped at nMaxWidth pixels (line feeds are inserted into the stored text). True when the picture
    // changed: false for the current text, for a second empty text and without a created font.
    virtual bool SetText(const wchar_t* pText, int nMaxWidth);
    virtual bool SetText(const wchar_t* pText);  // one line
    virtual void ResetDevice();

    cText(const cText&) = delete;
    cText& operator=(const cText&) = delete;

    // --- building ---
    // Nothing when the record has no created font. Builds the picture of the record's text as one line
    // and the sprite under pParent at (x, y): textured when the text measured wider than 2 pixels,
    // otherwise a quad without a texture.
    void Init(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale);
    // As Init, drawn only where the stencil test passes.
    void InitStencil(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale,
                     NiStencilProperty* pStencil);
    void SetTextNumber(int nValue);  // the one-line SetText of "%d"
    // The sprite's delete, then the texture, the pixel data and the coverage buffer are released.
    void Delete();

    // --- mask mode (password boxes): every character measured and drawn as the mask character ---
    void SetMask(bool bMask, wchar_t wcMask = L'*')
    {
        m_bMask = bMask;
        m_wcMask = wcMask;
    }
    bool IsMask() const { return m_bMask; }

    // --- drawing ---
    // Nothing (0) without a texture. Otherwise the sprite draws at the offset (x, y) from its position,
    // moved by the flags: 1 x -= width / 2 (truncated), else 2 x -= width; 4 y -= height / 2, else
    // 8 y -= height. Answers the picture's width.
    int RenderAlign(int x, int y, uint32_t uFlags);
    void RenderAt(int x, int y) { RenderAlign(x, y, m_kInfo.uAlign); }  // with the record's flags
    void Render() { RenderAlign(0, 0, m_kInfo.uAlign); }
    // The sprite's horizontally clipped draw at the offset (cSprite::SetClip), when there is a texture.
    void RenderClip(int x, int y);

    // --- forwarded to the sprite ---
    void SetPos(int x, int y) { m_kSprite.SetPos(x, y); }
    CsPoint GetClientPos() const { return m_kSprite.GetClient(); }
    void SetVisible(bool bVisible) { m_kSprite.SetVisible(bVisible); }
    bool IsVisible() const { return m_kSprite.IsVisible(); }
    cSprite* GetSprite() { return &m_kSprite; }

    // --- queries ---
    sTEXTINFO GetTextInfo() const { return m_kInfo; }
    const sTEXTINFO& GetInfo() const { return m_kInfo; }
    int GetWidth() const { return m_nWidth; }    // of the current picture; 0 for an empty text
    int GetHeight() const { return m_nHeight; }
    int GetBaseline26() const { return m_nBaseline; }  // 26.6
    NiSourceTexture* GetTexture() const { return m_spTexture; }
    NiPixelData* GetPixelData() const { return m_spPixelData; }
    // Width x height coverage values, rows of `width` bytes; empty when there is no picture.
    const std::vector<uint8_t>& GetAlphaBuffer() const { return m_kAlpha; }

    // --- measuring (static: any face, any record) ---
    // 0 for a carriage return; otherwise the glyph's advance in whole pixels (0 when it cannot load).
    static int GetCharAdvance(FT_Face hFace, wchar_t ch);
    static int GetStringAdvance(FT_Face hFace, const wchar_t* pText);
    // Nothing when the record's font is not created. Otherwise width = (sum of the 26.6 advances of all
    // characters but carriage returns) >> 6, + 2; height = the line height; baseline (26.6) =
    // (int)(line height x 0.75) << 6.
    static void GetStringSize(const sTEXTINFO& kInfo, CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText);

    // --- the pixel fills (static so any coverage buffer can be turned into a picture) ---
    // Every pixel white with alpha = coverage.
    static void FillPixels(const uint8_t* pAlpha, int nWidth, int nHeight, uint8_t* pRGBA);
    // Cleared; coverage > 100 casts an opaque (0x10, 0x10, 0x10) pixel one down and one right; then
    // coverage > 70 is white with alpha = coverage (70 and less stay as the shadow pass left them).
    static void FillPixelsShadow(const uint8_t* pAlpha, int nWidth, int nHeight, uint8_t* pRGBA);
    // Copies at most nCols x nRows of an 8-bit grey or 1-bit bitmap with its top-left corner at (x, y)
    // of the coverage buffer; only positions inside both the bitmap and the buffer are written.
    static void CopyGlyph(uint8_t* pDest, int nDestWidth, int nDestHeight, int x, int y, const FT_Bitmap& kBitmap,
                          int nCols, int nRows);

protected:
    // One line: false without a created font; the result is width > 2. A line feed measures like any
    // other character here.
    bool CalSize(CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText) const;
    // Wrapped at nMaxWidth pixels, between any two characters: builds the wrapped string (a line feed
    // inserted before each character that would pass the limit) and its size.
    bool CalSizeWrap(CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText, std::wstring& kOutText,
                     int nMaxWidth) const;
    // Glyphs into the coverage buffer: one line ends at the first carriage return; the wrapped form
    // starts a new line at every carriage return or line feed.
    void DrawGlyphs();
    void DrawGlyphsWrap();
    // Draws one character with its pen at (nPenX, line top); answers the pen's advance in pixels.
    int DrawChar(FT_Face hFace, wchar_t ch, int nPenX, int nLineTop);
    // Measures (storing size and baseline even when it fails), makes the pixel data and draws the
    // glyphs. False when the text measured 2 pixels wide or less.
    bool MakeGlyphs();
    bool MakeGlyphsWrap(int nMaxWidth);  // the record's text becomes the wrapped string
    // The pixel data and the zeroed coverage buffer of the current size; false (neither made) when the
    // picture is larger than the engine takes.
    bool AllocatePicture();
    // Fills the picture from the coverage and makes the texture from a copy of it (no texture when the
    // device cannot take it).
    void MakeTexture();
    // The texture, the pixel data and the coverage buffer.
    void ReleasePicture();
    bool HasCreatedFont() const { return m_kInfo.pFont != nullptr && m_kInfo.pFont->IsCreated(); }
    // Measuring of one character with the mask rule: the 26.6 advance, 0 when the glyph cannot load.
    FT_Pos AdvanceOf(FT_Face hFace, wchar_t ch) const;
    // The building shared by Init and InitStencil.
    void Build(cWindow* pParent, int x, int y, const sTEXTINFO& kInfo, bool bScale, NiStencilProperty* pStencil);
    bool ApplyText(const wchar_t* pText, bool bWrap, int nMaxWidth);

    bool m_bMask = false;
    wchar_t m_wcMask = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBaseline = 0;  // 26.6
    cSprite m_kSprite;
    sTEXTINFO m_kInfo;
    NiSourceTexturePtr m_spTexture;
    NiPixelDataPtr m_spPixelData;  // RGBA32, one level, one face
    std::vector<uint8_t> m_kAlpha;
};
