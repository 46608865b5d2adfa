#include "client/lobby/ServerPictures.h"

#include <array>

namespace Lobby {

namespace {

// One row: the service type, the type whose pictures it shows, and its server ids (0: unused). The
// picture of the n-th id (from 1) is "server_<picture type>_<n>.tga".
struct sSERVER_PICTURE_ROW
{
    int nServiceType;
    int nPictureType;
    std::array<int, 5> anServerIDs;
};

constexpr std::array<sSERVER_PICTURE_ROW, 5> kServerPictures = {{
    {1, 1, {1, 2, 3, 4, 5}},
    {2, 2, {1, 2, 3, 4, 5}},
    {3, 3, {1, 2, 3, 4, 5}},
    {4, 2, {1, 2, 3, 4, 5}},
    {6, 6, {1, 2, 3, 4, 5}},
}};

constexpr int kFirstServiceType = 1;
constexpr int kLastServiceType = 7;

} // namespace

std::string ServerPictureFile(int nServiceType, int nServerID)
{
    if (nServiceType < kFirstServiceType || nServiceType > kLastServiceType)
        return {};
    for (const sSERVER_PICTURE_ROW& kRow : kServerPictures) {
        if (kRow.nServiceType != nServiceType)
            continue;
        for (size_t n = 0; n < kRow.anServerIDs.size(); ++n) {
            if (kRow.anServerIDs[n] != 0 && kRow.anServerIDs[n] == nServerID)
                return std::string(kServerPictureFolder) + "server_" + std::to_string(kRow.nPictureType) + "_" +
                       std::to_string(n + 1) + ".tga";
        }
    }
    return kDefaultServerPicture;
}

} // namespace Lobby
