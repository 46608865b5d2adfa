/*
 * Gives the scene's content the number by which the contents registry knows it.
 */
#include "client/world/scenes/CKestCenterContents.h"

#include "client/shell/contents/eContentsID.h"

int CKestCenterContents::GetContentsID() const
{
    return CONTENTS_KEST_CENTER;
}
