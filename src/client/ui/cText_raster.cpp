// cText: measuring strings, rasterising glyphs into the coverage buffer and turning coverage into pixels.
#include "client/ui/cText.h"

// After cText.h: FreeType defines FT_FILE as a macro, which the table headers use as a name.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr wchar_t kCarriageReturn = L'\r';
constexpr wchar_t kLineFeed = L'\n';

// Coverage above which a pixel casts the shadow, and above which it is drawn at all.
constexpr uint8_t kShadowThreshold = 100;
constexpr uint8_t kDrawThreshold = 70;
constexpr uint8_t kShadowGrey = 0x10;

// No real glyph advances more than a few ems.
constexpr int kMaxAdvanceEms = 8;

// False for a loaded glyph that advances more ems than any real glyph does: it comes from a broken file
// and counts as a glyph that cannot be loaded, rather than making the text's picture that much wider.
bool HasSaneAdvance(FT_Face hFace)
{
    const FT_Pos maxAdvance = FT_Pos{kMaxAdvanceEms} * 64 * std::max<FT_Pos>(hFace->size->metrics.x_ppem, 1);
    return hFace->glyph->metrics.horiAdvance <= maxAdvance;
}

// The 26.6 advance of a glyph loaded by index; false when it cannot be loaded.
bool LoadAdvance(FT_Face hFace, wchar_t ch, FT_Pos& outAdvance)
{
    if (hFace == nullptr)
        return false;
    const FT_UInt uiGlyph = FT_Get_Char_Index(hFace, static_cast<FT_ULong>(ch));
    if (FT_Load_Glyph(hFace, uiGlyph, FT_LOAD_DEFAULT) != 0 || !HasSaneAdvance(hFace))
        return false;
    outAdvance = hFace->glyph->metrics.horiAdvance;
    return true;
}

} // namespace

// --- measuring ---

int cText::GetCharAdvance(FT_Face hFace, wchar_t ch)
{
    FT_Pos advance = 0;
    if (ch == kCarriageReturn || !LoadAdvance(hFace, ch, advance))
        return 0;
    return static_cast<int>(advance >> 6);
}

int cText::GetStringAdvance(FT_Face hFace, const wchar_t* pText)
{
    int nSum = 0;
    for (const wchar_t* p = pText; p != nullptr && *p != 0; ++p)
        nSum += GetCharAdvance(hFace, *p);
    return nSum;
}

void cText::GetStringSize(const sTEXTINFO& kInfo, CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText)
{
    if (kInfo.pFont == nullptr || !kInfo.pFont->IsCreated())
        return;
    FT_Face hFace = kInfo.pFont->GetFace(kInfo.nFontSize);
    FT_Pos sum = 0;
    for (const wchar_t* p = pText; p != nullptr && *p != 0; ++p) {
        FT_Pos advance = 0;
        if (*p != kCarriageReturn && LoadAdvance(hFace, *p, advance))
            sum += advance;
    }
    const int nLineHeight = kInfo.pFont->GetLineHeight(kInfo.nFontSize);
    kOutSize = {static_cast<int>(sum >> 6) + 2, nLineHeight};
    nOutBaseline = CFont::CalBaseline(nLineHeight) << 6;
}

FT_Pos cText::AdvanceOf(FT_Face hFace, wchar_t ch) const
{
    FT_Pos advance = 0;
    LoadAdvance(hFace, m_bMask ? m_wcMask : ch, advance);
    return advance;
}

bool cText::CalSize(CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText) const
{
    if (!HasCreatedFont())
        return false;
    FT_Face hFace = m_kInfo.pFont->GetFace(m_kInfo.nFontSize);
    FT_Pos sum = 0;
    for (const wchar_t* p = pText; p != nullptr && *p != 0; ++p)
        if (*p != kCarriageReturn)
            sum += AdvanceOf(hFace, *p);
    const int nLineHeight = m_kInfo.pFont->GetLineHeight(m_kInfo.nFontSize);
    kOutSize = {static_cast<int>(sum >> 6) + 2, nLineHeight};
    nOutBaseline = CFont::CalBaseline(nLineHeight) << 6;
    return kOutSize.x > 2;
}

bool cText::CalSizeWrap(CsPoint& kOutSize, int& nOutBaseline, const wchar_t* pText, std::wstring& kOutText,
                        int nMaxWidth) const
{
    if (!HasCreatedFont())
        return false;
    FT_Face hFace = m_kInfo.pFont->GetFace(m_kInfo.nFontSize);
    const int nLineHeight = m_kInfo.pFont->GetLineHeight(m_kInfo.nFontSize);
    const int nLineStep = nLineHeight + m_kInfo.nLineGap;
    const int64_t limit = static_cast<int64_t>(nMaxWidth) * 64;

    kOutText.clear();
    int nHeight = nLineHeight;
    FT_Pos pen = 0;
    FT_Pos widest = 0;
    for (const wchar_t* p = pText; p != nullptr && *p != 0; ++p) {
        const wchar_t ch = *p;
        if (ch == kLineFeed || ch == kCarriageReturn) {
            kOutText += ch;
            widest = std::max(widest, pen);
            pen = 0;
            nHeight += nLineStep;
            continue;
        }
        const FT_Pos advance = AdvanceOf(hFace, ch);
        if (static_cast<int64_t>(pen) + advance > limit) {
            // A character that does not fit starts a new line, even as the first one (the first line is
            // then empty) and even when it is wider than the limit by itself.
            kOutText += kLineFeed;
            kOutText += ch;
            widest = std::max(widest, pen);
            pen = advance;
            nHeight += nLineStep;
        } else {
            kOutText += ch;
            pen += advance;
        }
        // Also after a break: the character that opened the line counts, or a last line made of one
        // character wider than every line before it would be cut off at the right.
        widest = std::max(widest, pen);
    }
    kOutSize = {static_cast<int>(widest >> 6) + 2, nHeight};
    nOutBaseline = CFont::CalBaseline(nLineHeight) << 6;
    return kOutSize.x > 2;
}

// --- glyphs ---

void cText::CopyGlyph(uint8_t* pDest, int nDestWidth, int nDestHeight, int x, int y, const FT_Bitmap& kBitmap,
                      int nCols, int nRows)
{
    if (pDest == nullptr || kBitmap.buffer == nullptr)
        return;
    const bool bMono = kBitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!bMono && kBitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    const int nPitch = kBitmap.pitch;
    const int nRowsUsed = std::min(nRows, static_cast<int>(kBitmap.rows));
    const int nColsUsed = std::min(nCols, static_cast<int>(kBitmap.width));
    // A negative pitch means the rows are stored bottom-up.
    const uint8_t* pFirstRow = nPitch >= 0 ? kBitmap.buffer : kBitmap.buffer - nPitch * (int(kBitmap.rows) - 1);
    for (int r = std::max(0, -y); r < nRowsUsed && y + r < nDestHeight; ++r) {
        const uint8_t* pSrc = pFirstRow + static_cast<ptrdiff_t>(r) * nPitch;
        uint8_t* pRow = pDest + static_cast<ptrdiff_t>(y + r) * nDestWidth;
        for (int c = std::max(0, -x); c < nColsUsed && x + c < nDestWidth; ++c)
            pRow[x + c] = bMono ? ((pSrc[c >> 3] & (0x80 >> (c & 7))) != 0 ? 0xFF : 0) : pSrc[c];
    }
}

int cText::DrawChar(FT_Face hFace, wchar_t ch, int nPenX, int nLineTop)
{
    if (hFace == nullptr)
        return 0;
    if (m_bMask) {
        // Mask mode draws no bold.
        if (FT_Load_Char(hFace, static_cast<FT_ULong>(m_wcMask), FT_LOAD_RENDER) != 0 || !HasSaneAdvance(hFace))
            return 0;
    } else {
        const FT_UInt uiGlyph = FT_Get_Char_Index(hFace, static_cast<FT_ULong>(ch));
        if (uiGlyph == 0)
            return 0;  // no glyph: skipped, the pen stays
        if (FT_Load_Glyph(hFace, uiGlyph, FT_LOAD_DEFAULT) != 0 || !HasSaneAdvance(hFace))
            return 0;
        const int nPercent = sTEXTINFO::GetBoldPercent(m_kInfo.nBoldLevel);
        if (nPercent != 0 && hFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            const FT_Pos strength = static_cast<FT_Pos>((hFace->size->metrics.x_ppem * nPercent) / 100) << 6;
            FT_Outline_Embolden(&hFace->glyph->outline, strength);
        }
        if (FT_Render_Glyph(hFace->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return 0;
    }
    const FT_GlyphSlot hSlot = hFace->glyph;
    const FT_Glyph_Metrics& kMetrics = hSlot->metrics;
    const int x = nPenX + static_cast<int>(kMetrics.horiBearingX >> 6);
    const int y = static_cast<int>(std::max<FT_Pos>(0, m_nBaseline - kMetrics.horiBearingY) >> 6) + nLineTop;
    CopyGlyph(m_kAlpha.data(), m_nWidth, m_nHeight, x, y, hSlot->bitmap, static_cast<int>(kMetrics.width >> 6),
              static_cast<int>(kMetrics.height >> 6));
    return static_cast<int>(kMetrics.horiAdvance >> 6);
}

void cText::DrawGlyphs()
{
    if (m_kAlpha.empty())
        return;
    FT_Face hFace = m_kInfo.pFont->GetFace(m_kInfo.nFontSize);
    int nPenX = 1;
    for (wchar_t ch : m_kInfo.szText) {
        if (ch == kCarriageReturn)
            break;
        nPenX += DrawChar(hFace, ch, nPenX, 0);
    }
}

void cText::DrawGlyphsWrap()
{
    if (m_kAlpha.empty())
        return;
    FT_Face hFace = m_kInfo.pFont->GetFace(m_kInfo.nFontSize);
    const int nLineStep = m_kInfo.pFont->GetLineHeight(m_kInfo.nFontSize) + m_kInfo.nLineGap;
    int nPenX = 1;
    int nLineTop = 0;
    for (wchar_t ch : m_kInfo.szText) {
        if (ch == kCarriageReturn || ch == kLineFeed) {
            nPenX = 1;
            nLineTop += nLineStep;
            continue;
        }
        nPenX += DrawChar(hFace, ch, nPenX, nLineTop);
    }
}

// --- pixels ---

void cText::FillPixels(const uint8_t* pAlpha, int nWidth, int nHeight, uint8_t* pRGBA)
{
    const size_t uiCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    for (size_t i = 0; i < uiCount; ++i) {
        uint8_t* pPixel = pRGBA + i * 4;
        pPixel[0] = pPixel[1] = pPixel[2] = 0xFF;
        pPixel[3] = pAlpha[i];
    }
}

void cText::FillPixelsShadow(const uint8_t* pAlpha, int nWidth, int nHeight, uint8_t* pRGBA)
{
    const size_t uiCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    std::memset(pRGBA, 0, uiCount * 4);
    for (int r = 0; r + 1 < nHeight; ++r) {
        for (int c = 0; c + 1 < nWidth; ++c) {
            if (pAlpha[static_cast<size_t>(r) * nWidth + c] <= kShadowThreshold)
                continue;
            uint8_t* pPixel = pRGBA + (static_cast<size_t>(r + 1) * nWidth + (c + 1)) * 4;
            pPixel[0] = pPixel[1] = pPixel[2] = kShadowGrey;
            pPixel[3] = 0xFF;
        }
    }
    for (size_t i = 0; i < uiCount; ++i) {
        if (pAlpha[i] <= kDrawThreshold)
            continue;
        uint8_t* pPixel = pRGBA + i * 4;
        pPixel[0] = pPixel[1] = pPixel[2] = 0xFF;
        pPixel[3] = pAlpha[i];
    }
}
