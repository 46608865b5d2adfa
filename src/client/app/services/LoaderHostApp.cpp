/*
 * Passes the character loader's requests straight on to the table loading and the world marks,
 * through one object that keeps no state of its own.
 */
#include "client/app/services/LoaderHostApp.h"

#include "client/app/startup/TableLoad.h"
#include "client/app/game/cWorldMarks.h"
#include "client/object/ILoaderHost.h"

namespace {

class LoaderHostApp final : public ILoaderHost
{
public:
    void LoadFileTables() override { OnTableLoadUnit(); }
    void ReleaseGameObject(sTCUnit* pUnit) override { cWorldMarks::RecycleObject(pUnit); }
};

LoaderHostApp s_kHost;

} // namespace

ILoaderHost& GetLoaderHostApp()
{
    return s_kHost;
}
