#pragma once
// What the UI library needs from the top of the client, which it may not include: one record of
// function pointers that start-up fills (src/client/app) and tests fill with recorders. An empty entry
// means the service does not exist; each entry says what the library then does. Main thread only.

namespace UI {

struct HostHooks
{
    // Plays an effect sound by file name, resolved in the sound folder (the sound manager's PlaySound;
    // it plays nothing while the sound option is off). Null: there is no sound manager, nothing plays.
    void (*pfnPlaySound)(const char* pcFileName) = nullptr;
};

// The one record; copy it to save and assign it back to restore.
HostHooks& GetHostHooks();

} // namespace UI
