/*
 * Setting overwrites one static buffer through snprintf, which cuts and terminates the text; the
 * getter returns that buffer itself, not a copy.
 */
#include "engine/main/render/NiRendererErrorText.h"

#include <cstdio>

char g_RendererErrorText[NI_RENDERER_ERROR_TEXT_SIZE] = {};

const char* GetRendererErrorText()
{
    return g_RendererErrorText;
}

void SetRendererErrorText(const char* text)
{
    std::snprintf(g_RendererErrorText, sizeof g_RendererErrorText, "%s", text ? text : "");
}

void ClearRendererErrorText()
{
    g_RendererErrorText[0] = '\0';
}
