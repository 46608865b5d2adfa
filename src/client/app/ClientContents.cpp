#include "client/app/ClientContents.h"

#include "client/shell/contents/eContentsID.h"
#include "client/shell/integrity/cResourectIntegrityChecker.h"

IUIContentBase* CreateClientContents(int nContentsID)
{
    switch (nContentsID) {
    case CONTENTS_INTEGRITY_CHECKER:
        return new cResourectIntegrityChecker; // its settings from the program's own ini file
    default:
        return nullptr;
    }
}
