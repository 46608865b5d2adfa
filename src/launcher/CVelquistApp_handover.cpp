// The hand-over to the update manager, for a launcher older than the configured build.
#include "launcher/CVelquistApp.h"

#include "launcher/sCONFIG_INFO.h"

// The update manager's download and start plug in here. Without them an out-of-date launcher cannot
// update itself: it ends without showing its dialog, as after a failed fetch of the update manager.

bool CVelquistApp::UpdateHelperProgram(const sCONFIG_INFO& /*config*/, uint16_t /*ownBuild*/)
{
    return false;
}

bool CVelquistApp::RunHelperProgram(const std::wstring& /*exeFileName*/, const std::wstring& /*configUrl*/,
                                    const std::wstring& /*commandTail*/)
{
    return false;
}
