#pragma once
// The Direct3D 10 library's error system: one record, created at start-up and destroyed at shut-down,
// holding the last error code. An error report stores its code and writes
// "NiD3D10Renderer ERROR: <code text><message>" ending in one newline into the renderers' error text
// (NiRendererErrorText, cut to 255 characters); without the record it does nothing. A warning is
// composed and handed to the warning listener when one is installed (a debug channel; none in the
// client), else dropped; a warning changes no state.
// Meant for the thread that renders; unguarded.

#include "engine/system/NiMemObject.h"

#include <cstddef>
#include <cstdint>

class NiD3D10Error : public NiMemObject {
public:
    enum ErrorCode : uint32_t {
        NONE,
        ERROR_SYSTEM,
        LOAD_D3D10,
        LOAD_DXGI,
        CREATE_DEVICE,
        CREATE_FACTORY,
        CREATE_SWAP_CHAIN,
        CREATE_TEXTURE_2D,
        CREATE_BUFFER,
        CREATE_RENDER_TARGET_VIEW,
        CREATE_DEPTH_STENCIL_VIEW,
        CREATE_BLEND_STATE,
        CREATE_DEPTH_STENCIL_STATE,
        CREATE_RASTERIZER_STATE,
        CREATE_SAMPLER,
        CREATE_INPUT_LAYOUT,
        PRESENT_SWAP_CHAIN,
        GET_SWAP_CHAIN_BUFFER,
        CODE_COUNT
    };
    static constexpr size_t ERROR_BUFFER_SIZE = 2048;
    static constexpr size_t WARNING_BUFFER_SIZE = 1024;

    // Allocates and installs the record with last code 0 (none when the allocation fails).
    static void Create();
    static void Destroy();
    static NiD3D10Error* GetInstance() { return ms_pkInstance; }

    // "Missing error text." for codes of CODE_COUNT and above.
    static const char* GetErrorText(uint32_t code);

    // A null format counts as "".
    static void ReportError(uint32_t code, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Receives each composed warning text ("NiD3D10Renderer WARNING: ...\n"). Returns the listener it
    // replaces; null removes it.
    using WarningListener = void (*)(const char* text);
    static WarningListener SetWarningListener(WarningListener listener);

    uint32_t GetLastErrorCode() const { return m_uiLastError; }
    // The whole text of the last report (at most 2047 characters), "" before the first.
    const char* GetLastErrorMessage() const { return m_acLastMessage; }

private:
    static NiD3D10Error* ms_pkInstance;
    static WarningListener ms_pfnWarningListener;

    uint32_t m_uiLastError = NONE;
    char m_acLastMessage[ERROR_BUFFER_SIZE] = {};
};
