// Painting of the launcher window: the skin bitmap as background, and the four texts over it.
#include "launcher/CVelquistDlg.h"

#include <cwchar>

namespace {

constexpr COLORREF kTextColour = RGB(212, 203, 200);

constexpr POINT kStatusTextAt{237, 423};
constexpr int kStatusTextRight = 837;
constexpr POINT kProgressTextAt{217, 469};
constexpr int kProgressTextRight = 817;
constexpr POINT kVersionTextAt{569, 469};
constexpr POINT kCopyrightAt{190, 500};

constexpr wchar_t kCopyrightNotice[] = L"Copyright (C) Orvanta. All rights reserved.";

void DrawLine(HDC dc, HFONT font, POINT at, const std::wstring& text)
{
    if (text.empty())
        return;
    const HGDIOBJ previous = SelectObject(dc, font);
    TextOutW(dc, at.x, at.y, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, previous);
}

// The area a line of text at `at` covers, down to its full cell height: a 9 pt line is taller than
// 12 pixels, and a shorter repaint area would leave the old text's descenders on the screen.
RECT TextLineArea(HFONT font, POINT at, int right)
{
    int height = 12;
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    if (font != nullptr && GetTextMetricsW(screen, &metrics) && metrics.tmHeight > height)
        height = metrics.tmHeight;
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return {at.x, at.y, right, at.y + height};
}

} // namespace

void CVelquistDlg::DrawTexts(HDC dc)
{
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, kTextColour);

    DrawLine(dc, m_hTextFont, kStatusTextAt, m_strStatus);
    DrawLine(dc, m_hTextFont, kProgressTextAt, m_strProgress);
    wchar_t version[32];
    std::swprintf(version, std::size(version), L"Launcher V.0.%d", static_cast<int>(m_nBuildNumber));
    DrawLine(dc, m_hVersionFont, kVersionTextAt, version);
    DrawLine(dc, m_hCopyrightFont, kCopyrightAt, kCopyrightNotice);

    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

BOOL CVelquistDlg::OnEraseBkgnd(HDC dc)
{
    if (m_hBackground != nullptr) {
        BITMAP info{};
        GetObjectW(m_hBackground, sizeof(info), &info);
        const HDC picture = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(picture, m_hBackground);
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, picture, 0, 0, SRCCOPY);
        SelectObject(picture, previous);
        DeleteDC(picture);
    }
    DrawTexts(dc);
    return TRUE;
}

void CVelquistDlg::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(GetSafeHwnd(), &paint);
    DrawTexts(dc);
    EndPaint(GetSafeHwnd(), &paint);
}

void CVelquistDlg::SetStatusText(const std::wstring& text)
{
    m_strStatus = text;
    RepaintTextLine(TextLineArea(m_hTextFont, kStatusTextAt, kStatusTextRight));
}

void CVelquistDlg::SetProgressText(const std::wstring& text)
{
    m_strProgress = text;
    RepaintTextLine(TextLineArea(m_hTextFont, kProgressTextAt, kProgressTextRight));
}

void CVelquistDlg::RepaintTextLine(const RECT& area)
{
    // The line's lowest rows reach over the patches bar's edge: the bar repaints itself there, or
    // erasing the background would leave a gap in it.
    RedrawWindow(GetSafeHwnd(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
