#pragma once
// What the character loader's threads ask of the program (the application answers): loading the game
// data tables when a file-table request reaches the "LoadChar" thread, and giving back a released
// object of a game class (no class of this layer) on the "DeleteChar" thread. The base answers do
// nothing: the request is served without tables, the object is left alone.
//
// NOT thread safe to change while the loader runs: install before CsC_CreateLoadMng and remove after
// CsC_DestroyLoadMng; the threads only read the installed object.

struct sTCUnit;

class ILoaderHost
{
public:
    virtual ~ILoaderHost() = default;

    // A file-table request (sTCUnit::KIND_FILE_TABLE) on the load thread.
    virtual void LoadFileTables();
    // A delete request on the delete thread whose owner is of a game class.
    virtual void ReleaseGameObject(sTCUnit* pUnit);
};

// The installed host, or the base one; never null.
ILoaderHost& GetLoaderHost();
// Installs a host (null restores the base) and returns the one it replaces (or null).
ILoaderHost* SetLoaderHost(ILoaderHost* pHost);
