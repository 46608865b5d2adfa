#pragma once
// The contents factory. The contents are built above the shell, so the top of the client installs the
// function that makes them; until it does (and for every id outside 0 to 43, and for 34) there is no
// object, and the registry keeps no entry for the id.

class IUIContentBase;

using ContentsObjectFactoryFn = IUIContentBase* (*)(int nContentsID);

// A new content of the id (eContentsID), owned by the caller; null for an id without a class.
IUIContentBase* CreateContentsObject(int nContentsID);

// Installs the factory (null: none) and returns the previous one.
ContentsObjectFactoryFn SetContentsObjectFactory(ContentsObjectFactoryFn pfnFactory);
