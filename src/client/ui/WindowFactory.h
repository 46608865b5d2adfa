#pragma once
// The window factory: CreateWindowByType turns a type id of the type table (client/network/port/WindowTypes.h:
// every in-game window type id with its class, its name string and the subsystem that builds the class)
// into a new window.
//
// The window classes live in libraries above this one; each registers its creator here from its
// library's install file (RegisterWindowCreator). A type without a registered creator makes no window, exactly
// like an id the table does not list.

#include "client/network/port/WindowTypes.h"

#include "base/Registry.h"

class cBaseWindow;

namespace UI {

// A new, default-constructed window of the type's class.
using WindowCreator = cBaseWindow* (*)();
// Registers (null: removes) the creator of a listed type and returns the previous one; a type the table
// does not list is refused (null returned, nothing registered).
WindowCreator RegisterWindowCreator(int nType, WindowCreator pfnCreator);
WindowCreator GetWindowCreator(int nType);
// The registered creators by type (what an installation keeps to put back).
Registry<WindowCreator>& WindowCreators();

} // namespace UI

// A new window of the type: constructed, named, bound to its content (BindContents), then given its sub
// id. Neither created nor shown; the caller opens it. Null for an unlisted type, a type without a
// creator, or a failed allocation.
cBaseWindow* CreateWindowByType(int nType, int nSubID);
