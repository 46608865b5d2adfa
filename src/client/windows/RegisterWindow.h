#pragma once
// One way to register a window: each group's Register...Windows function is a list of RegisterWindow<T>()
// calls, one per class, reached only from the library's install file. The call registers what T declares:
//   kWindowType (a window the factory lists)   its creator with the window factory (a new T); not for a
//                                              single-instance dialog, which its owner window makes
//   kInterfacePart and PartHandlers()          a screen-wide part the window manager drives (InterfaceParts.h)
//   kInterfaceDialog and DialogHandlers()      a single-instance dialog of the manager (InterfaceDialogs.h)
//   ItemTaker()                                where a bag item right-clicked while the window is in use
//                                              goes (InventoryItemRoute, keyed by kWindowType)
//   SeparateOwner()                            the split picker's answers for the window's picks (cSeparate,
//                                              keyed by kWindowType)
// The role functions are static members of T, defined beside the group's registration. Main thread only.

#include "client/ui/WindowFactory.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cSeparate.h"

#include <type_traits>

template <class T> cBaseWindow* MakeWindow()
{
    return new T;
}

template <class T> void RegisterWindow()
{
    constexpr bool bDialog = requires { T::kInterfaceDialog; };
    if constexpr (requires { T::kWindowType; } && std::is_base_of_v<cBaseWindow, T> && !bDialog)
        UI::RegisterWindowCreator(T::kWindowType, &MakeWindow<T>);
    if constexpr (requires { T::kInterfacePart; })
        RegisterInterfacePart(T::kInterfacePart, T::PartHandlers());
    if constexpr (bDialog)
        RegisterInterfaceDialog(T::kInterfaceDialog, T::DialogHandlers());
    if constexpr (requires { T::ItemTaker(); })
        InventoryItemRoute::RegisterTaker(T::kWindowType, T::ItemTaker());
    if constexpr (requires { T::SeparateOwner(); })
        cSeparate::RegisterOwner(T::kWindowType, T::SeparateOwner());
}
