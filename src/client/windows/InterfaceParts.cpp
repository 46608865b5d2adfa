#include "client/windows/InterfaceParts.h"

#include <array>

namespace {

std::array<sINTERFACE_PART_HANDLERS, UI::PART_COUNT> s_akParts;

sINTERFACE_PART_HANDLERS* FindPart(int nPart)
{
    if (nPart < 0 || nPart >= UI::PART_COUNT)
        return nullptr;
    return &s_akParts[static_cast<size_t>(nPart)];
}

} // namespace

void RegisterInterfacePart(int nPart, sINTERFACE_PART_HANDLERS kHandlers)
{
    if (sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart))
        *pPart = std::move(kHandlers);
}

void UnregisterInterfacePart(int nPart)
{
    if (sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart))
        *pPart = {};
}

void cInterfacePartHooks::CreatePart(int nPart)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    if (pPart != nullptr && pPart->Create)
        pPart->Create();
}

void cInterfacePartHooks::DestroyPart(int nPart)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    if (pPart != nullptr && pPart->Destroy)
        pPart->Destroy();
}

void cInterfacePartHooks::UpdatePart(int nPart, float fElapsed)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    if (pPart != nullptr && pPart->Update)
        pPart->Update(fElapsed);
}

bool cInterfacePartHooks::RenderPart(int nPart, int nLayer)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    return pPart != nullptr && pPart->Render && pPart->Render(nLayer);
}

void cInterfacePartHooks::ResetDevicePart(int nPart)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    if (pPart != nullptr && pPart->ResetDevice)
        pPart->ResetDevice();
}
