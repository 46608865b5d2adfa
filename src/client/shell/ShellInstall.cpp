#include "client/shell/ShellInstall.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/shell/integrity/cResourectIntegrityChecker.h"

void RegisterShellContents()
{
    // Its settings come from the program's own ini file.
    RegisterContents<cResourectIntegrityChecker>(CONTENTS_INTEGRITY_CHECKER);
}
