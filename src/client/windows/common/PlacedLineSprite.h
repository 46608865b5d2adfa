#pragma once
// A picture placed into a rich-text line by its offset alone: the line owns the sprite, and the element
// takes no width, so the sprite draws at its own size without moving what follows. Grid cells and list
// rows build their pictures this way.

#include "client/ui/cString.h"

// A sprite of the texture (below the interface folder), tinted by fColour on all three channels.
cString::sSPRITE* AddPlacedLineSprite(cString& kLine, int x, int y, int nWidth, int nHeight, const char* pcTexture,
                                      float fColour = 1.0f);
