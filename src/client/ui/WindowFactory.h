#pragma once
// The window factory: the type table (every in-game window type id with its class, its name string and
// the subsystem that builds the class) and CreateWindowByType, which turns a type id into a new window.
//
// The window classes live in libraries above this one; each registers its creator here from its
// library's install file (RegisterWindowCreator). A type without a registered creator makes no window, exactly
// like an id the table does not list.

#include "base/Registry.h"

#include <cstddef>

class cBaseWindow;

namespace UI {

struct sWINDOW_TYPE_INFO
{
    int nType;
    const char* pcClassName;
    const char* pcName;  // the window's name (cGameInterface::GetWindowByName)
    int nSubsystem;      // the subsystem that builds the class
};

// The 120 rows, by increasing type id.
const sWINDOW_TYPE_INFO* GetWindowTypeTable(size_t* pnCount);
// The row of a type id, or null.
const sWINDOW_TYPE_INFO* FindWindowType(int nType);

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
