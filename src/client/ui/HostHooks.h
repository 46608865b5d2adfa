#pragma once
// What the UI library needs from the top of the client, which it may not include: one record of
// function pointers that start-up fills (src/client/app) and tests fill with recorders. An empty entry
// means the service does not exist; each entry says what the library then does. Main thread only.

#include <cstdint>

class CFont;
struct HWND__;  // the Win32 window handle's type, without <windows.h>

namespace UI {

struct HostHooks
{
    // Plays an effect sound by file name, resolved in the sound folder (the sound manager's PlaySound;
    // it plays nothing while the sound option is off). Null: there is no sound manager, nothing plays.
    void (*pfnPlaySound)(const char* pcFileName) = nullptr;

    // The engine's first font: the default font of text-info records, of width measuring and of the
    // combo box. Null (or a null answer): no default font; such texts stay empty and measure 0 wide.
    CFont* (*pfnFirstFont)() = nullptr;
    // The engine's second font (the talk balloons' texts). Null: none.
    CFont* (*pfnSecondFont)() = nullptr;

    // The game window, whose device context gives the screen resolution that CFont::InitLibrary reads.
    // Null (or a null answer): the screen's device context is read instead.
    HWND__* (*pfnGameWindow)() = nullptr;

    // The engine's Direct3D text font (CEngine::DrawTextShadow, DrawTextRect, DrawTextRectShadow).
    // Colours are 32-bit A-R-G-B, formats the system's text-drawing flags (TEXT_CENTER centres on x);
    // unclipped. The shadowed forms draw a black copy (the colour's alpha kept) one pixel right and
    // down first. Null: the text is not drawn.
    void (*pfnDrawTextShadow)(int x, int y, uint32_t uColor, const wchar_t* pText, uint32_t uFormat) = nullptr;
    void (*pfnDrawTextRect)(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                            const wchar_t* pText) = nullptr;
    void (*pfnDrawTextRectShadow)(int x, int y, int nWidth, int nHeight, uint32_t uColor, uint32_t uFormat,
                                  const wchar_t* pText) = nullptr;

    // The engine's reference screen size: the size the anchored layout scales from (the screen size
    // before the last device reset). Null: the current screen size is the reference.
    void (*pfnGetReferenceSize)(int* pnWidth, int* pnHeight) = nullptr;
    // Overwrites the reference size (the design layout sets 1024 x 768 for one call). Null: nothing.
    void (*pfnSetReferenceSize)(int nWidth, int nHeight) = nullptr;
    // Ends the render-target group the renderer has open, if any (a null target), before containers
    // and after the brightness overlay draw. Null: nothing.
    void (*pfnSetNullRenderTarget)() = nullptr;
};

// The text-drawing flag that centres a text horizontally (on x, or in its rectangle).
constexpr uint32_t TEXT_CENTER = 0x1;

// The one record; copy it to save and assign it back to restore.
HostHooks& GetHostHooks();

} // namespace UI
