#pragma once
// The window manager owns a few screen-wide objects (UI::eINTERFACE_PART: the pop-up menu, the alarm icons,
// the banners, the money widget's shared sprites, ...) that windows of this library build. Each owner
// registers its handlers here from the library's install file; the manager reaches them through its seam, whose part operations
// cInterfacePartHooks answers from this table. The application's seam implementation derives from it.
// Main thread only.

#include <functional>

#include "client/ui/IInterfaceHost.h"

#include "base/Registry.h"

struct sINTERFACE_PART_HANDLERS
{
    std::function<void()> Create;
    std::function<void()> Destroy;
    std::function<void(float fElapsed)> Update;
    std::function<bool(int nLayer)> Render;  // true when it drew something
    std::function<void()> ResetDevice;
};

// Registers (or replaces) the handlers of one part; a handler left empty is not called. A part number
// outside UI::eINTERFACE_PART is ignored.
void RegisterInterfacePart(int nPart, sINTERFACE_PART_HANDLERS kHandlers);
// Forgets the part's handlers (the manager's calls for it do nothing again).
void UnregisterInterfacePart(int nPart);
// The registered handlers by part (what an installation keeps to put back).
Registry<sINTERFACE_PART_HANDLERS>& InterfaceParts();

// The window manager's part operations, answered from the registered handlers.
class cInterfacePartHooks : public UI::IInterfaceHost
{
public:
    void CreatePart(int nPart) override;
    void DestroyPart(int nPart) override;
    void UpdatePart(int nPart, float fElapsed) override;
    bool RenderPart(int nPart, int nLayer) override;
    void ResetDevicePart(int nPart) override;
};
