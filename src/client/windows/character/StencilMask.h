#pragma once
// The two stencil properties of a masked gauge: the mask writes the reference wherever it is drawn (test
// always, pass replace), the gauge draws only where the reference stands (test equal, pass keep). The
// partner status window's chip gauges and the chance game's bars use them.

#include <cstdint>

class NiStencilProperty;

NiStencilProperty* NewStencilMask(uint32_t nReference);
NiStencilProperty* NewStencilMasked(uint32_t nReference);
