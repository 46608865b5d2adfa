/*
 * Keeps a table of library init and shutdown pairs plus one core pair, and runs them around the
 * life of the engine allocator. Static registration objects fill the table before EngineStartup,
 * which sets up the allocator, runs the core init and then the table in order. EngineShutdown
 * undoes this in reverse and leaves the table filled, so a later start-up can run it again. All
 * state is file-level and unlocked.
 */
#include "engine/system/EngineStartup.h"

#include "engine/system/EngineServices.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiNodePool.h"
#include "engine/system/NiStandardAllocator.h"

// The tables are plain arrays so that registration during static initialisation finds them ready.
namespace {

NiLibraryFunction s_apfnInit[NI_MAX_REGISTERED_LIBRARIES];
NiLibraryFunction s_apfnShutdown[NI_MAX_REGISTERED_LIBRARIES];
unsigned int s_uiRegistered = 0;
// How many entries at the front of the table have had their init run; the next start-up begins at
// this index.
unsigned int s_uiInitsRun = 0;

NiLibraryFunction s_pfnCoreInit = nullptr;
NiLibraryFunction s_pfnCoreShutdown = nullptr;

NiAllocatorHolder* s_pkHolder = nullptr;
bool s_bEngineOwnsHolder = false;
bool s_bStarted = false;
bool s_bSystemInitialized = false;

void InitializeSystem()
{
    if (s_bSystemInitialized) {
        return;
    }
    s_bSystemInitialized = true;
    EngineClockSeconds();  // the clock's unguarded first call happens here, on the main thread
    g_pNiAllocatorHolder = new NiAllocatorCell{s_pkHolder->GetAllocator()};
    // Has to happen before any library init runs, since those may already allocate through the
    // cell.
    g_pNiAllocatorHolder->m_pkAllocator->Initialize();
}

void ShutdownSystem()
{
    if (!s_bSystemInitialized) {
        return;
    }
    s_bSystemInitialized = false;
    // Normally emptied by the core library already; blocks kept past this point would belong to
    // an allocator that no longer exists.
    NiNodePool::Purge();
    g_pNiAllocatorHolder->m_pkAllocator->Shutdown();
    delete g_pNiAllocatorHolder;
    g_pNiAllocatorHolder = nullptr;
}

} // namespace

NiAllocatorCell* g_pNiAllocatorHolder = nullptr;

bool RegisterLibraryInitShutdown(NiLibraryFunction init, NiLibraryFunction shutdown)
{
    if (s_uiRegistered >= NI_MAX_REGISTERED_LIBRARIES) {
        return false;
    }
    s_apfnInit[s_uiRegistered] = init;
    s_apfnShutdown[s_uiRegistered] = shutdown;
    ++s_uiRegistered;
    return true;
}

bool RemoveLibraryInitShutdown(NiLibraryFunction init, NiLibraryFunction shutdown)
{
    for (unsigned int i = 0; i < s_uiRegistered; ++i) {
        // Both functions must match, so libraries sharing one of the two stay distinct.
        if (s_apfnInit[i] == init && s_apfnShutdown[i] == shutdown) {
            for (unsigned int j = i + 1; j < s_uiRegistered; ++j) {
                s_apfnInit[j - 1] = s_apfnInit[j];
                s_apfnShutdown[j - 1] = s_apfnShutdown[j];
            }
            --s_uiRegistered;
            // Removing an entry that was already started shifts the rest down, so the count
            // follows. With 3 registered and 2 run, removing index 0 leaves 2 and 1, and the entry
            // not yet started is still next.
            if (s_uiInitsRun > i) {
                --s_uiInitsRun;
            }
            return true;
        }
    }
    return false;
}

unsigned int GetRegisteredLibraryCount()
{
    return s_uiRegistered;
}

void SetCoreLibraryHooks(NiLibraryFunction init, NiLibraryFunction shutdown)
{
    s_pfnCoreInit = init;
    s_pfnCoreShutdown = shutdown;
}

void EngineStartup(NiAllocatorHolder* holder)
{
    if (holder) {
        s_pkHolder = holder;
        s_bEngineOwnsHolder = false;
    } else {
        s_pkHolder = new NiAllocatorHolder(new NiStandardAllocator, true);
        s_bEngineOwnsHolder = true;
    }
    InitializeSystem();

    if (s_pfnCoreInit) {
        s_pfnCoreInit();
    }

    // Set after the core init but before the table runs, so EngineIsStarted is already true inside
    // the registered inits.
    s_bStarted = true;
    // The count is read again after each call: an init may register a further library.
    for (unsigned int i = s_uiInitsRun; i < s_uiRegistered; ++i) {
        if (s_apfnInit[i]) {
            s_apfnInit[i]();
        }
    }
    s_uiInitsRun = s_uiRegistered;
}

void EngineShutdown()
{
    // Counts from the number registered down to 1 and uses i - 1, because an unsigned index could
    // not drop below 0 to end the loop.
    for (unsigned int i = s_uiRegistered; i > 0; --i) {
        if (s_apfnShutdown[i - 1]) {
            s_apfnShutdown[i - 1]();
        }
    }
    s_uiInitsRun = 0;

    if (s_pfnCoreShutdown) {
        s_pfnCoreShutdown();
    }

    // Comes after every library shutdown, as those may still free blocks through the allocator.
    ShutdownSystem();

    // The holder goes last because ShutdownSystem still calls its allocator. A caller's holder is
    // only forgotten here, not deleted.
    if (s_bEngineOwnsHolder) {
        delete s_pkHolder;
        s_bEngineOwnsHolder = false;
    }
    s_pkHolder = nullptr;
    s_bStarted = false;
}

bool EngineIsStarted()
{
    return s_bStarted;
}

NiLibraryRegistration::NiLibraryRegistration(int& instanceCount, NiLibraryFunction init, NiLibraryFunction shutdown)
{
    // The counter must start at 0; further instances sharing it only raise it and do not register
    // the pair twice.
    if (instanceCount++ == 0) {
        RegisterLibraryInitShutdown(init, shutdown);
    }
}

NiCoreLibraryRegistration::NiCoreLibraryRegistration(int& instanceCount, NiLibraryFunction init,
                                                     NiLibraryFunction shutdown)
{
    if (instanceCount++ == 0) {
        SetCoreLibraryHooks(init, shutdown);
    }
}
