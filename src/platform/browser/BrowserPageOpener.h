#pragma once
// How our browser stand-in hands a page to the system's browser. The stand-in fetches and draws no page:
// it passes the address to the opener the program installs (the client's one launch routine, which
// decides what may be opened). The base opener is the absent one: it opens nothing and answers false.
//
// Installed at start-up, before any browser object exists. The external browser request calls the opener
// from its worker thread while the requesting thread waits for it.

class IBrowserPageOpener
{
public:
    virtual ~IBrowserPageOpener() = default;
    // Opens the page in the system's browser; false when it was not opened.
    virtual bool OpenPage(const wchar_t* szAddress)
    {
        (void)szAddress;
        return false;
    }
};

// The installed opener, or the absent one; never null.
IBrowserPageOpener& GetBrowserPageOpener();
// Installs an opener (null restores the absent one) and returns the one it replaces (null for none).
IBrowserPageOpener* SetBrowserPageOpener(IBrowserPageOpener* pOpener);
