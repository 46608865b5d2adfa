#pragma once
// What the pop-up menu asks of windows in other groups (cPopUpLinks): the accessory window's option
// record and the chosen option line, and the naming dialog (the list menus' memos). Installed by the
// application's initialisation, removed by its shutdown.

void InstallPopUpLinks();
void RemovePopUpLinks();
