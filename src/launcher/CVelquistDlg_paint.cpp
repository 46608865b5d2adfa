// Painting of the launcher window: the skin bitmap as background, and the four texts over it.
#include "launcher/CVelquistDlg.h"

#include <cwchar>

namespace {

constexpr COLORREF kTextColour = RGB(212, 203, 200);

constexpr POINT kStatusTextAt{237, 423};
constexpr RECT kStatusTextArea{237, 423, 837, 435};
constexpr POINT kProgressTextAt{217, 469};
constexpr RECT kProgressTextArea{217, 469, 817, 481};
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
    InvalidateRect(kStatusTextArea, true);
}

void CVelquistDlg::SetProgressText(const std::wstring& text)
{
    m_strProgress = text;
    InvalidateRect(kProgressTextArea, true);
}
