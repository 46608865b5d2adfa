/*
 * Routes the loader's two requests into application code: loading the file tables goes to
 * OnTableLoadUnit, releasing a game object to cWorldMarks::RecycleObject.
 */
#include "client/app/LoaderHostApp.h"

#include "client/app/TableLoad.h"
#include "client/app/cWorldMarks.h"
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
