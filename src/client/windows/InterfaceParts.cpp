/*
 * Keeps one table of handlers by part number and answers the window manager's part calls from it.
 * Each hook looks up its part and runs the matching handler, or does nothing when the part is not
 * registered or that handler is empty.
 */
#include "client/windows/InterfaceParts.h"

namespace {

const sINTERFACE_PART_HANDLERS* FindPart(int nPart)
{
    return InterfaceParts().Find(nPart);
}

} // namespace

void RegisterInterfacePart(int nPart, sINTERFACE_PART_HANDLERS kHandlers)
{
    if (nPart >= 0 && nPart < UI::PART_COUNT)
        InterfaceParts().Register(nPart, std::move(kHandlers));
}

void UnregisterInterfacePart(int nPart)
{
    InterfaceParts().Unregister(nPart);
}

Registry<sINTERFACE_PART_HANDLERS>& InterfaceParts()
{
    // Built on the first call, so code that registers during static initialisation also finds the
    // table ready.
    static Registry<sINTERFACE_PART_HANDLERS> s_kParts;
    return s_kParts;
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
    // The order of the tests matters: calling an empty std::function throws, so the handler is
    // checked before it runs. False covers a missing part, an empty handler and a handler that
    // drew nothing.
    return pPart != nullptr && pPart->Render && pPart->Render(nLayer);
}

void cInterfacePartHooks::ResetDevicePart(int nPart)
{
    const sINTERFACE_PART_HANDLERS* pPart = FindPart(nPart);
    if (pPart != nullptr && pPart->ResetDevice)
        pPart->ResetDevice();
}
