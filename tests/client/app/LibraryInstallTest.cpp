// Each client library's install file: Install<Lib> puts in what the library answers (its seam
// implementations, its registrations and factories) and Remove<Lib> puts every seam and registry back
// as it found them. A seam or registry no library should touch stays as it was throughout.
#include "client/app/AppInstall.h"
#include "client/lobby/ILobbyHost.h"
#include "client/map/MapInstall.h"
#include "client/network/GameRules.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/object/CsC_World.h"
#include "client/object/ILoaderHost.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/IRandomGenerator.h"
#include "client/shell/IResistHost.h"
#include "client/shell/contents/CreateContentsObject.h"
#include "client/shell/flow/CreateFlowObject.h"
#include "client/shell/flow/IFlowHost.h"
#include "client/shell/formula/IGameFormulaPlayer.h"
#include "client/shell/option/IOptionHost.h"
#include "client/shell/sound/ISoundListener.h"
#include "client/table/ITableMessages.h"
#include "client/ui/ICursorHost.h"
#include "client/ui/ICameraView.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/IUiHost.h"
#include "client/ui/IRichTextHost.h"
#include "client/ui/UiInstall.h"
#include "client/ui/WindowFactory.h"
#include "client/ui/IWorldView.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/WindowsInstall.h"
#include "client/windows/commerce/InventoryItemRoute.h"
#include "client/windows/commerce/IWebBrowserFactory.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/system/InterfaceDialogs.h"
#include "client/windows/system/cSeparate.h"
#include "client/world/IWorldHost.h"
#include "client/world/WorldInstall.h"
#include "client/world/ICharacters.h"
#include "platform/browser/BrowserPageOpener.h"

#include "base/StringConvert.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Every upward interface of the client and the base, by name: the object that answers it now.
using SeamState = std::map<std::string, const void*>;

// Compares snapshots taken before, during and after the installation of each library. One snapshot
// holds the object behind every seam, the other the keys in every registry, and a table says which
// of them belong to which library. The fixture empties the registries first, so whatever they hold
// after an installation came from the library under test. The tests run the libraries one at a
// time, then all together, and last over entries that were there before.
SeamState Seams()
{
    // A seam is recorded as the address of the object its getter returns, so a second object of
    // the same class still counts as a change. A seam left out of this list could be changed by a
    // library without any test noticing.
    return {
        {"IMessageBoxes", &GetMessageBoxes()},
        {"IWindows", &GetWindows()},
        {"IResistHost", &GetResistHost()},
        {"ITableMessages", &GetTableMessages()},
        {"ISoundListener", &GetSoundListener()},
        {"IOptionHost", &GetOptionHost()},
        {"IGameFormulaPlayer", &GetGameFormulaPlayer()},
        {"IFlowHost", &Flow::GetFlowHost()},
        {"IUiHost", &UI::GetUiHost()},
        {"ICursorHost", &UI::GetCursorHost()},
        {"IInterfaceHost", &UI::GetInterfaceHost()},
        {"IRichTextHost", &UI::GetRichTextHost()},
        {"IWorldView", &UI::GetWorldView()},
        {"CsC_World", &CsC_GetWorld()},
        {"ICameraView", &UI::GetCameraView()},
        {"ILoaderHost", &GetLoaderHost()},
        {"IWorldHost", &GetWorldHost()},
        {"ICharacters", &GetCharacters()},
        {"ILobbyHost", &GetLobbyHost()},
        {"IWebBrowserFactory", &GetWebBrowserFactory()},
        {"IBrowserPageOpener", &GetBrowserPageOpener()},
        {"IGameWorld", &net::GetGameWorld()},
        {"IPlayerData", &net::GetPlayerData()},
        {"IGameWindows", &net::GetGameWindows()},
        {"IGameServerClock", &net::GetGameServerClock()},
        {"IClientClock", &GetClientClock()},
        {"IRandomGenerator", &GetRandomGenerator()},
        {"IStringConverter", &GetStringConverter()},
    };
}

// Every registry a library's install file fills, by name: the keys it holds now.
using RegistryState = std::map<std::string, std::vector<int>>;

// Keeps the keys of the saved table and drops the values. A creator replaced under the same key
// therefore gives an equal result; the last test compares the creator itself to cover that case.
template <class V> std::vector<int> Keys(const Registry<V>& kRegistry)
{
    std::vector<int> kKeys;
    for (const auto& kEntry : kRegistry.Save())
        kKeys.push_back(kEntry.first);
    return kKeys;
}

// Each call reads the registries afresh, so a result kept in a variable stays as it was while
// later installations change the registries.
RegistryState Registries()
{
    return {
        {"window creators", Keys(UI::WindowCreators())},
        {"interface parts", Keys(InterfaceParts())},
        {"interface dialogs", Keys(InterfaceDialogs())},
        {"item takers", Keys(InventoryItemRoute::Takers())},
        {"separate owners", Keys(cSeparate::Owners())},
        {"contents", Keys(ContentsCreators())},
        {"flows", Keys(FlowCreators())},
    };
}

// One row of the expectations: how to install and remove a library, and the full list of what it
// may change. Whatever a row does not name must stay untouched.
struct sLIBRARY
{
    const char* pcName;
    void (*pfnInstall)();
    void (*pfnRemove)();
    // The names must be spelled as in Seams(). The test looks up each snapshot name in this set,
    // so a misspelt entry is never matched, and the seam it meant is then reported as foreign to
    // the library.
    std::set<std::string> kSeams;      // the seams it installs
    // Spelled as in Registries(), for the same reason. An empty set means that the library must
    // leave all the registries empty.
    std::set<std::string> kRegistries; // the registries it fills
};

// The order counts in the test that installs everything: rows go in from top to bottom and out
// from bottom to top. IWindows stands in two rows, so the windows library there replaces the
// answer of the ui library. ICharacters, IWebBrowserFactory, IGameServerClock, IClientClock and
// IRandomGenerator stand in no row, so an installation that changes one of them fails.
const sLIBRARY kLibraries[] = {
    {"ui", &InstallUi, &RemoveUi, {"IWindows"}, {}},
    {"world", &InstallWorld, &RemoveWorld, {"IGameFormulaPlayer"}, {}},
    {"map", &InstallMap, &RemoveMap, {"CsC_World", "ICameraView"}, {}},
    {"windows", &InstallWindows, &RemoveWindows, {"IMessageBoxes", "IWindows", "IBrowserPageOpener", "IOptionHost"},
     {"window creators", "interface parts", "interface dialogs", "item takers", "separate owners"}},
    {"app", &InstallApp, &RemoveApp,
     {"IFlowHost", "IUiHost", "IInterfaceHost", "IRichTextHost", "IResistHost", "ITableMessages",
      "IWorldHost", "IGameWorld", "IPlayerData", "IGameWindows", "IWorldView", "ILobbyHost", "ICursorHost", "ILoaderHost",
      "ISoundListener"},
     {}},
    // The start-up's earlier steps: the factories (every library's contents, the application's flows)
    // and the text converter.
    {"factories", &InstallClientFactories, &RemoveClientFactories, {}, {"contents", "flows"}},
    {"app's text", &InstallAppText, &RemoveAppText, {"IStringConverter"}, {}},
};

// Every registry emptied for the test (what another test registered is kept aside and put back after).
class LibraryInstall : public testing::Test
{
protected:
    // The registries are shared by the whole test program, and leftovers would look like the work
    // of the library under test. A registry added to Registries() needs a line here, a member and
    // a line in the destructor.
    LibraryInstall()
    {
        Empty(UI::WindowCreators(), m_kCreators);
        Empty(InterfaceParts(), m_kParts);
        Empty(InterfaceDialogs(), m_kDialogs);
        Empty(InventoryItemRoute::Takers(), m_kTakers);
        Empty(cSeparate::Owners(), m_kOwners);
        Empty(ContentsCreators(), m_kContents);
        Empty(FlowCreators(), m_kFlows);
    }
    // Restore replaces the whole table, so entries left behind by a failed test go as well.
    ~LibraryInstall() override
    {
        UI::WindowCreators().Restore(m_kCreators);
        InterfaceParts().Restore(m_kParts);
        InterfaceDialogs().Restore(m_kDialogs);
        InventoryItemRoute::Takers().Restore(m_kTakers);
        cSeparate::Owners().Restore(m_kOwners);
        ContentsCreators().Restore(m_kContents);
        FlowCreators().Restore(m_kFlows);
    }

private:
    // The copy has to come before the emptying, since Restore with an empty table drops what the
    // registry holds.
    template <class V> static void Empty(Registry<V>& kRegistry, typename Registry<V>::Table& kSaved)
    {
        kSaved = kRegistry.Save();
        kRegistry.Restore({});
    }

    // The value type differs from registry to registry, so each saved table needs a member of its
    // own type.
    Registry<UI::WindowCreator>::Table m_kCreators;
    Registry<sINTERFACE_PART_HANDLERS>::Table m_kParts;
    Registry<sINTERFACE_DIALOG_HANDLERS>::Table m_kDialogs;
    Registry<cInventoryItemTaker*>::Table m_kTakers;
    Registry<cSeparate::cOwner*>::Table m_kOwners;
    Registry<ContentsCreator>::Table m_kContents;
    Registry<FlowCreator>::Table m_kFlows;
};

TEST_F(LibraryInstall, EachInstallationChangesItsOwnPartsAndItsRemovalPutsEverythingBack)
{
    const SeamState kSeamsBefore = Seams();
    const RegistryState kRegistriesBefore = Registries();

    // Each library is installed alone and removed before the next one, so every row is measured
    // against the same starting state.
    for (const sLIBRARY& kLibrary : kLibraries) {
        SCOPED_TRACE(kLibrary.pcName);
        kLibrary.pfnInstall();
        const SeamState kSeamsInstalled = Seams();
        for (const auto& kEntry : kSeamsBefore) {
            const bool bOwn = kLibrary.kSeams.count(kEntry.first) != 0;
            // Comparing two truth values checks both directions at once. For the map row,
            // CsC_World must have a new address, while IUiHost must keep its old one.
            EXPECT_EQ(bOwn, kSeamsInstalled.at(kEntry.first) != kEntry.second)
                << kEntry.first << (bOwn ? ": not installed" : ": installed by a library it does not belong to");
        }
        const RegistryState kRegistriesInstalled = Registries();
        for (const auto& kEntry : kRegistriesBefore) {
            const bool bOwn = kLibrary.kRegistries.count(kEntry.first) != 0;
            // The fixture emptied the registries, so "not empty" is enough to show that this
            // library filled one. For the ui row all of them must still be empty.
            EXPECT_EQ(bOwn, !kRegistriesInstalled.at(kEntry.first).empty())
                << kEntry.first << (bOwn ? ": nothing registered" : ": filled by a library it does not belong to");
        }
        kLibrary.pfnRemove();
        EXPECT_EQ(Seams(), kSeamsBefore) << "every seam back to what answered before";
        EXPECT_EQ(Registries(), kRegistriesBefore) << "every registry empty again";
        // By now the library has nothing left to put back. A removal that wrote a stale or null
        // pointer into a seam would show in the next comparison.
        kLibrary.pfnRemove();
        EXPECT_EQ(Seams(), kSeamsBefore) << "a second removal changes nothing";
    }
}

TEST_F(LibraryInstall, TheProgramsOrderPutsBackEveryPieceInReverse)
{
    const SeamState kSeamsBefore = Seams();
    const RegistryState kRegistriesBefore = Registries();
    for (const sLIBRARY& kLibrary : kLibraries)
        kLibrary.pfnInstall();
    // The libraries' contents together: one creator per content id that has a class in the program.
    const std::vector<int> kContents = Registries().at("contents");
    // The count is exact, so it has to be changed along with any content class that gains or loses
    // a creator.
    EXPECT_EQ(kContents.size(), 42u);
    EXPECT_EQ(Registries().at("flows").size(), 16u) << "every flow id";
    // The ui library puts its IWindows over the first one and the windows library puts its own
    // over that. Going backwards, the windows library restores the ui one, and the ui library then
    // restores the first.
    for (auto it = std::rbegin(kLibraries); it != std::rend(kLibraries); ++it)
        it->pfnRemove();
    EXPECT_EQ(Seams(), kSeamsBefore);
    EXPECT_EQ(Registries(), kRegistriesBefore);
}

TEST_F(LibraryInstall, ARemovalLeavesWhatATestInstalledBeforeIt)
{
    // A registration and a seam of the test's own, made before the windows library's installation.
    const UI::WindowCreator pfnOwn = [] () -> cBaseWindow* { return nullptr; };
    // The windows library registers a creator under 99 too, so its installation has to overwrite
    // this one and its removal has to bring it back.
    UI::RegisterWindowCreator(99, pfnOwn);
    // The class adds nothing to the interface, because the test needs only an object with an
    // address of its own.
    class OwnOpener final : public IBrowserPageOpener
    {
    } kOwnOpener;
    IBrowserPageOpener* pReplaced = SetBrowserPageOpener(&kOwnOpener);

    InstallWindows();
    EXPECT_NE(UI::GetWindowCreator(99), pfnOwn) << "the library's web window replaces it";
    EXPECT_NE(&GetBrowserPageOpener(), &kOwnOpener);
    RemoveWindows();
    // The key 99 is present before, during and after the installation, so only the creator itself
    // shows whether the old entry came back.
    EXPECT_EQ(UI::GetWindowCreator(99), pfnOwn);
    EXPECT_EQ(&GetBrowserPageOpener(), &kOwnOpener);

    // The opener is a local object, so the seam must let go of it before the function returns.
    SetBrowserPageOpener(pReplaced);
    UI::RegisterWindowCreator(99, nullptr);
}

} // namespace
