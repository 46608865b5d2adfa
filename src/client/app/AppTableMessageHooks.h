#pragma once
// The table system's boxes in the edition's language (TableMessageHooks): each table text passes through
// the dictionary before its box shows. Installed with the other seams at start-up and removed at shutdown.

class TableMessageHooks;

// The one implementation, installed by the application's install file (AppInstall.cpp).
TableMessageHooks& GetAppTableMessageHooks();
