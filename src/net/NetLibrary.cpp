#include "net/NetLibrary.h"

#include "net/NetClock.h"
#include "net/NetLog.h"
#include "net/cNetBase.h"

void NetLibraryStartup()
{
    MillisecondClockStartup();
    NetLogStartup();
    cNetBase::Init();
}

void NetLibraryShutdown()
{
    cNetBase::Close();
    NetLogShutdown();
    MillisecondClockShutdown();
}

namespace {

// The one process-wide instance. Its object file is pulled into every program that links the library
// (the library's link options name g_iNetLibraryLinked), though nothing refers to it.
struct sNetLibraryInstance
{
    sNetLibraryInstance() { NetLibraryStartup(); }
    ~sNetLibraryInstance() { NetLibraryShutdown(); }
};

sNetLibraryInstance g_kNetLibrary;

} // namespace

extern "C" {
int g_iNetLibraryLinked = 1;
}
