#pragma once
// The contents factory: a registry of creators by content id. The contents are built in the libraries
// above the shell (and one in it); each library registers the creators of its own contents from its
// install file. An id without a creator (and every id outside 0 to 43, and 34) makes no object, and the
// contents system keeps no entry for it.

#include "base/Registry.h"

#include <functional>

class IUIContentBase;

// Makes a new content, owned by the caller.
using ContentsCreator = std::function<IUIContentBase*()>;

// A new content of the id (eContentsID), owned by the caller; null for an id without a creator.
IUIContentBase* CreateContentsObject(int nContentsID);

// The creators by content id.
Registry<ContentsCreator>& ContentsCreators();

// Registers the creator of one content class under its id: RegisterContents<LogoContents>(CONTENTS_LOGO).
template <class T>
void RegisterContents(int nContentsID)
{
    ContentsCreators().Register(nContentsID, []() -> IUIContentBase* { return new T; });
}
