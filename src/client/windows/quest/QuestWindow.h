#pragma once
// One of the quest group's windows (the list, the description, the helper) as the window manager holds
// it, by the class's own window type; null without a manager or while the window is not made.

#include "client/ui/cGameInterface.h"

template <class T> T* QuestWindow()
{
    return cGameInterface::GetWindowSafe<T>();
}
