/*
 * Turns a content id into a new object by running the creator registered for it.
 */
#include "client/shell/contents/CreateContentsObject.h"

#include "client/shell/contents/eContentsID.h"

IUIContentBase* CreateContentsObject(int nContentsID)
{
    if (nContentsID < 0 || nContentsID > CONTENTS_LAST || nContentsID == CONTENTS_WITHOUT_CLASS)
        return nullptr;
    const ContentsCreator* pCreator = ContentsCreators().Find(nContentsID);
    // An empty std::function would throw when called, so a registered creator is tested too.
    return pCreator != nullptr && *pCreator ? (*pCreator)() : nullptr;
}

Registry<ContentsCreator>& ContentsCreators()
{
    // Built on first use, so registration works during static initialization.
    static Registry<ContentsCreator> s_kCreators;
    return s_kCreators;
}
