/*
 * Builds the text of Direct3D 10 errors and warnings and passes it on. Both report functions
 * format through Compose, which bounds the text and ends the line. ReportError works on the record
 * made by Create, while ReportWarning uses a stack buffer and needs no record. Create and Destroy
 * can each be called twice in a row without harm.
 */
#include "engine/d3d10/NiD3D10Error.h"

#include "engine/main/render/NiRendererErrorText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace {

// Indexed by ErrorCode, so the order must follow the enum; the assertion below catches a wrong
// count but not a wrong order.
constexpr const char* kErrorTexts[] = {
    "No error.",
    "Error with the NiD3D10Error system.",
    "Error loading D3D10 library.",
    "Error loading DXGI library.",
    "Error creating D3D10 device.",
    "Error creating DXGI factory.",
    "Error creating swap chain resource.",
    "Error creating 2D texture resource.",
    "Error creating buffer resource.",
    "Error creating render target view.",
    "Error creating depth stencil view.",
    "Error creating blend state object.",
    "Error creating depth stencil state object.",
    "Error creating rasterizer state object.",
    "Error creating sampler object.",
    "Error creating input layout object.",
    "Error displaying swap chain.",
    "Error obtaining buffer from swap chain.",
};
static_assert(std::size(kErrorTexts) == NiD3D10Error::CODE_COUNT);

// Writes the prefix and the formatted message into `buffer`, cuts the text to size - 2 characters
// and ends it with exactly one newline. Returns its length.
size_t Compose(char* buffer, size_t size, const char* prefix, const char* format, va_list args)
{
    int used = std::snprintf(buffer, size, "%s", prefix);
    // snprintf returns the length the text would have had, so strlen is used to get what really
    // fits.
    size_t length = used < 0 ? 0 : std::strlen(buffer);
    if (format && length < size) {
        std::vsnprintf(buffer + length, size - length, format, args);
    }
    length = std::strlen(buffer);
    // Leaves room for the newline and the terminator. A full 1024-byte buffer holds 1023
    // characters; they are cut to 1022, the newline goes to index 1022 and the terminator to 1023.
    // The size must be at least 2 or the subtraction wraps.
    if (length > size - 2) {
        length = size - 2;
    }
    if (length > 0 && buffer[length - 1] == '\n') {
        buffer[length] = '\0';
        return length;
    }
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
    return length + 1;
}

} // namespace

NiD3D10Error* NiD3D10Error::ms_pkInstance = nullptr;
NiD3D10Error::WarningListener NiD3D10Error::ms_pfnWarningListener = nullptr;

void NiD3D10Error::Create()
{
    if (ms_pkInstance) {
        return;
    }
    // A failed allocation leaves no record, and ReportError then returns early.
    try {
        ms_pkInstance = new NiD3D10Error;
    } catch (const std::bad_alloc&) {
        ms_pkInstance = nullptr;
    }
}

void NiD3D10Error::Destroy()
{
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

const char* NiD3D10Error::GetErrorText(uint32_t code)
{
    return code < CODE_COUNT ? kErrorTexts[code] : "Missing error text.";
}

void NiD3D10Error::ReportError(uint32_t code, const char* format, ...)
{
    NiD3D10Error* record = ms_pkInstance;
    if (!record) {
        return;
    }
    // Stored as given, even when the code has no text in the table.
    record->m_uiLastError = code;
    char prefix[128];
    std::snprintf(prefix, sizeof prefix, "NiD3D10Renderer ERROR: %s", GetErrorText(code));
    va_list args;
    va_start(args, format);
    Compose(record->m_acLastMessage, sizeof record->m_acLastMessage, prefix, format, args);
    va_end(args);
    SetRendererErrorText(record->m_acLastMessage);
}

void NiD3D10Error::ReportWarning(const char* format, ...)
{
    char text[WARNING_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    Compose(text, sizeof text, "NiD3D10Renderer WARNING: ", format, args);
    va_end(args);
    // The text lives on this function's stack, so a listener that wants to keep it must copy it.
    if (ms_pfnWarningListener) {
        ms_pfnWarningListener(text);
    }
}

NiD3D10Error::WarningListener NiD3D10Error::SetWarningListener(WarningListener listener)
{
    const WarningListener previous = ms_pfnWarningListener;
    ms_pfnWarningListener = listener;
    return previous;
}
