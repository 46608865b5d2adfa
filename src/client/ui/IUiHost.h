#pragma once
// What the UI library asks of the top of the client (the engine facade and the sound manager's effects),
// which it may not include. Start-up installs the top's implementation (SetUiHost); tests install the
// recording fake. Every operation has a default that answers as if the service did not exist: nothing is
// played or drawn, no fonts, the current screen size is the reference size. Main thread only.

#include <cstdint>

class CFont;

namespace UI {

// The text-drawing flag that centres a text horizontally (on x, or in its rectangle).
constexpr uint32_t TEXT_CENTER = 0x1;

class IUiHost
{
public:
    virtual ~IUiHost() = default;

    // Plays an effect sound by file name, resolved in the sound folder (the sound manager's PlaySound; it
    // plays nothing while the sound option is off).
    virtual void PlayEffectSound(const char* pcFileName);

    // The engine's first font: the default font of text-info records, of width measuring and of the combo
    // box. Null: no default font; such texts stay empty and measure 0 wide.
    virtual CFont* GetFirstFont();
    // The engine's second font (the talk balloons' texts). Null: none.
    virtual CFont* GetSecondFont();

    // The engine's Direct3D text font. Colours are 32-bit A-R-G-B, formats the system's text-drawing flags
    // (TEXT_CENTER centres on x); unclipped. The shadowed forms draw a black copy (the colour's alpha kept)
    // one pixel right and down first.
    virtual void DrawTextShadow(int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat);
    virtual void DrawTextRect(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                              const wchar_t* pText);
    virtual void DrawTextRectShadow(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                                    const wchar_t* pText);

    // The engine's reference screen size: the size the anchored layout scales from (the screen size
    // before the last device reset). Default: the current screen size.
    virtual void GetReferenceSize(int& nWidth, int& nHeight);
    // Overwrites the reference size (the design layout sets 1024 x 768 for one call).
    virtual void SetReferenceSize(int nWidth, int nHeight);
    // Ends the render-target group the renderer has open, if any (a null target), before containers and
    // after the brightness overlay draw.
    virtual void SetNullRenderTarget();
};

// The installed implementation, or the do-nothing one when none is installed.
IUiHost& GetUiHost();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
// It must outlive its installation.
IUiHost* SetUiHost(IUiHost* pHooks);

} // namespace UI
