#include "client/shell/contents/CreateContentsObject.h"

#include "client/shell/contents/eContentsID.h"

namespace {

ContentsObjectFactoryFn g_pfnContentsFactory = nullptr;

} // namespace

IUIContentBase* CreateContentsObject(int nContentsID)
{
    if (g_pfnContentsFactory == nullptr || nContentsID < 0 || nContentsID > CONTENTS_LAST ||
        nContentsID == CONTENTS_WITHOUT_CLASS)
        return nullptr;
    return g_pfnContentsFactory(nContentsID);
}

ContentsObjectFactoryFn SetContentsObjectFactory(ContentsObjectFactoryFn pfnFactory)
{
    const ContentsObjectFactoryFn pfnPrevious = g_pfnContentsFactory;
    g_pfnContentsFactory = pfnFactory;
    return pfnPrevious;
}
