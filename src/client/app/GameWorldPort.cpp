#include "client/app/GameWorldPort.h"

#include "client/network/port/IGameWorld.h"
#include "client/object/CsC_ModelTable.h"

namespace {

// The character manager and the map's actor objects answer here; until the world library is part of
// the program, the port's own answers (no character, no door) stand.
class cGameWorldPort final : public net::IGameWorld
{
public:
    bool CanWearEx(uint32_t nTamerModelID, int32_t nWearerType) override
    {
        return CsC_ModelTable::CanWearEx(nTamerModelID, nWearerType);
    }
    uint32_t GetWearerModelID(int32_t nWearerType) override { return CsC_ModelTable::GetWearerModelID(nWearerType); }
};

cGameWorldPort g_kGameWorldPort;
net::IGameWorld* s_pReplaced = nullptr;

} // namespace

void InstallGameWorldPort()
{
    s_pReplaced = net::SetGameWorld(&g_kGameWorldPort);
}

void RemoveGameWorldPort()
{
    net::SetGameWorld(s_pReplaced);
    s_pReplaced = nullptr;
}
