#pragma once
// The renderers' last-error text: one process-wide store of at most 255 characters that names no
// graphics API. The Direct3D 9 renderer writes why its device creation failed, the Direct3D 10
// library writes its error reports; the application shows the text after a failed device creation.
// Main thread only (start-up, device creation, rendering).

#include <cstddef>

constexpr size_t NI_RENDERER_ERROR_TEXT_SIZE = 256;

extern char g_RendererErrorText[NI_RENDERER_ERROR_TEXT_SIZE];

const char* GetRendererErrorText();
// Copies `text` (null counts as "") cut to 255 characters.
void SetRendererErrorText(const char* text);
void ClearRendererErrorText();
