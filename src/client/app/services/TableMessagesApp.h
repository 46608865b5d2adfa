#pragma once
// The table system's boxes in the edition's language (ITableMessages): each table text passes through
// the dictionary before its box shows. Installed with the other seams at start-up and removed at shutdown.

class ITableMessages;

// The one implementation, installed by the application's install file (AppInstall.cpp).
ITableMessages& GetTableMessagesApp();
