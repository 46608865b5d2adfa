/*
 * Puts the world's formula player in place through a list of undoable steps, which removal
 * unwinds; content registration is separate and not undone here.
 */
#include "client/world/WorldInstall.h"

#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/contents/eContentsID.h"
#include "client/world/scenes/CKestCenterContents.h"
#include "client/world/playerdata/WorldFormulaPlayer.h"

#include "base/InstallSteps.h"

namespace {

// Static, so it outlives its installation.
cWorldFormulaPlayer s_kFormulaPlayer;
InstallSteps s_kInstalled;

} // namespace

void RegisterWorldContents()
{
    RegisterContents<CKestCenterContents>(CONTENTS_KEST_CENTER);
}

void InstallWorld()
{
    s_kInstalled.Seam(&SetGameFormulaPlayer, s_kFormulaPlayer);
}

void RemoveWorld()
{
    s_kInstalled.UndoAll();
}
