#pragma once
// The game client's contents factory: the content of each content id (eContentsID), as far as its class
// exists. Start-up installs it (SetContentsObjectFactory) before the application creates the contents.

class IUIContentBase;

// A new content of the id, owned by the caller; null for an id whose class the client does not have.
IUIContentBase* CreateClientContents(int nContentsID);
