/*
 * Lets the object library reach the application: file tables load through OnTableLoadUnit, and a
 * released unit goes to cWorldMarks for recycling.
 */
#include "client/app/AppLoaderHost.h"

#include "client/app/TableLoad.h"
#include "client/app/cWorldMarks.h"
#include "client/object/ILoaderHost.h"

namespace {

class CAppLoaderHost final : public ILoaderHost
{
public:
    void LoadFileTables() override { OnTableLoadUnit(); }
    void ReleaseGameObject(sTCUnit* pUnit) override { cWorldMarks::RecycleObject(pUnit); }
};

CAppLoaderHost s_kHost;

} // namespace

ILoaderHost& GetAppLoaderHost()
{
    return s_kHost;
}
