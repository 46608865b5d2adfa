#include "client/ui/CFont.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/IUiHost.h"
#include "base/CsLogFile.h"
#include "pack/PackArchives.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kFontSizes[CFont::FONT_COUNT] = {7, 8, 9, 10, 11, 12, 13, 15, 19, 23, 31};
static_assert(std::size(kFontSizes) == CFont::FONT_COUNT);

// The characters whose glyphs decide the line height: an ascender, a descender and a tall Hangul
// syllable.
constexpr FT_ULong kProbeChars[] = {0x0062, 0x0067, 0xBD88};

// Glyphs are drawn 68/64 as wide as a plain face of the point size.
constexpr FT_F26Dot6 kWidthPer64 = 68;

constexpr int kDefaultResolution = 96;

// A whole face's lines are one or two ems tall. One measured taller than this many ems comes from a
// broken file (glyph boxes or vertical metrics out of all proportion), and would make every text picture
// of its size that many times too large: such a font is not made.
constexpr int kMaxLineHeightEms = 8;

FT_Library s_hLibrary = nullptr;
bool s_bLibraryReady = false;
int s_nResolutionX = kDefaultResolution;
int s_nResolutionY = kDefaultResolution;

} // namespace

CFont::CFont() = default;

CFont::~CFont()
{
    Delete();
}

bool CFont::InitLibrary()
{
    if (s_bLibraryReady)
        return true;
    if (FT_Init_FreeType(&s_hLibrary) != 0) {
        s_hLibrary = nullptr;
        return false;
    }
    HWND hWnd = static_cast<HWND>(g_hAppWindow);
    if (HDC hDC = GetDC(hWnd)) {
        s_nResolutionX = GetDeviceCaps(hDC, LOGPIXELSX);
        s_nResolutionY = GetDeviceCaps(hDC, LOGPIXELSY);
        ReleaseDC(hWnd, hDC);
    }
    s_bLibraryReady = true;
    return true;
}

void CFont::ReleaseLibrary()
{
    if (s_hLibrary != nullptr)
        FT_Done_FreeType(s_hLibrary);
    s_hLibrary = nullptr;
    s_bLibraryReady = false;
}

bool CFont::IsLibraryReady()
{
    return s_bLibraryReady;
}

FT_Library CFont::GetLibrary()
{
    return s_hLibrary;
}

int CFont::GetResolutionX()
{
    return s_nResolutionX;
}

int CFont::GetResolutionY()
{
    return s_nResolutionY;
}

int CFont::GetFontSize(int nIndex)
{
    return nIndex >= 0 && nIndex < FONT_COUNT ? kFontSizes[nIndex] : 0;
}

int CFont::GetFontIndex(int nPointSize)
{
    // 7 is index 0 like every size the table does not hold.
    for (int i = 1; i < FONT_COUNT; ++i)
        if (kFontSizes[i] == nPointSize)
            return i;
    return 0;
}

int CFont::CalLineHeight(FT_Pos largestProbe)
{
    return static_cast<int>(largestProbe >> 6) + 2;
}

int CFont::CalBaseline(int nLineHeight)
{
    return static_cast<int>(static_cast<double>(nLineHeight) * 0.75);
}

FT_Face CFont::GetFaceByIndex(int nIndex) const
{
    return nIndex >= 0 && nIndex < FONT_COUNT ? m_aFace[nIndex] : nullptr;
}

CFont* CFont::GetFirstFont()
{
    return UI::GetUiHost().GetFirstFont();
}

CFont* CFont::GetSecondFont()
{
    return UI::GetUiHost().GetSecondFont();
}

bool CFont::Create(const char* pcPath)
{
    Delete();
    if (pcPath == nullptr || pcPath[0] == '\0')
        return false;
    m_bCreated = true;

    uint32_t uiSize = 0;
    const bool bFromArchive = PackHasFile(0, pcPath);
    if (bFromArchive) {
        uiSize = PackReadFile(0, &m_pFontData, pcPath);
        if (uiSize == 0 || m_pFontData == nullptr) {
            Delete();
            return false;
        }
    }
    for (int i = 0; i < FONT_COUNT; ++i) {
        const FT_Error error =
            bFromArchive ? FT_New_Memory_Face(s_hLibrary, reinterpret_cast<const FT_Byte*>(m_pFontData),
                                              static_cast<FT_Long>(uiSize), 0, &m_aFace[i])
                         : FT_New_Face(s_hLibrary, pcPath, 0, &m_aFace[i]);
        if (error != 0) {
            m_aFace[i] = nullptr;
            Delete();
            return false;
        }
        if (!SetUpFace(i)) {
            Delete();
            return false;
        }
    }
    return true;
}

bool CFont::SetUpFace(int nIndex)
{
    FT_Face hFace = m_aFace[nIndex];
    const FT_F26Dot6 pointSize = GetFontSize(nIndex);
    if (FT_Set_Char_Size(hFace, pointSize * kWidthPer64, pointSize * 64, static_cast<FT_UInt>(s_nResolutionX),
                         static_cast<FT_UInt>(s_nResolutionY)) != 0)
        return false;

    FT_Pos largest = 0;
    for (FT_ULong ch : kProbeChars) {
        if (FT_Load_Char(hFace, ch, FT_LOAD_RENDER) != 0)
            return false;
        const FT_Glyph_Metrics& kMetrics = hFace->glyph->metrics;
        const FT_Pos value =
            kMetrics.height + kMetrics.vertAdvance - kMetrics.vertAdvance / 6 - kMetrics.horiBearingY;
        largest = std::max(largest, value);
    }
    const int nLineHeight = CalLineHeight(largest);
    const int nEmPixels = std::max<int>(hFace->size->metrics.y_ppem, 1);
    if (nLineHeight > kMaxLineHeightEms * nEmPixels + 2) {
        WriteTextLog(g_pCriticalLog, L"Font: %d points measure a line of %d pixels on an em of %d; not made",
                     static_cast<int>(pointSize), nLineHeight, nEmPixels);
        return false;
    }
    m_aLineHeight[nIndex] = nLineHeight;
    m_aBaseline[nIndex] = CalBaseline(nLineHeight);
    return true;
}

void CFont::Delete()
{
    // The faces are closed even when a failed Create left the flag clear.
    for (FT_Face& hFace : m_aFace) {
        if (hFace != nullptr)
            FT_Done_Face(hFace);
        hFace = nullptr;
    }
    delete[] m_pFontData;
    m_pFontData = nullptr;
    m_bCreated = false;
}
