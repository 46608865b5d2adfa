#pragma once
// For the tests that run CGameApp in this process: the client's archives in a fresh folder (the base
// archive and the edition archive with the empty start-up tables), that folder as the current one,
// the archives open in pack mode, the engine started, and settings whose country code picks the
// tables' bin folder. The start-up table load of Init then succeeds. Everything is undone when the
// object dies.

#include "client/shell/cResist.h"

#include "support/TempDir.h"

#include <filesystem>
#include <memory>

namespace test {

class GameArchives
{
public:
    // Without the tables the start-up table load fails.
    explicit GameArchives(bool bStartUpTables = true);
    // Only the archives, written into the current folder and opened, for a fixture that already gave
    // the test its folder, settings and engine.
    struct InCurrentFolder
    {
        bool bStartUpTables = true;
    };
    explicit GameArchives(InCurrentFolder);
    ~GameArchives();
    GameArchives(const GameArchives&) = delete;
    GameArchives& operator=(const GameArchives&) = delete;

    bool Opened() const { return m_bOpened; }
    // The settings Init reads (g_pResist while this object lives): the defaults, windowed at 1024 by 768,
    // country code 100.
    cResist& Settings() { return *m_pSettings; }

private:
    bool Open(const std::filesystem::path& kFolder, bool bStartUpTables);

    std::unique_ptr<TempDir> m_pFolder;
    std::unique_ptr<ScopedCurrentDirectory> m_pInFolder;
    std::unique_ptr<cResist> m_pSettings;
    bool m_bOpened = false;
    bool m_bStartedEngine = false;
};

} // namespace test
