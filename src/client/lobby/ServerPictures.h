#pragma once
// The picture of a game server on the server-selection screen, chosen by the edition's service type and
// the server's id: service types 1, 2 (4 shares 2's row), 3 and 6 have a picture for each of up to five
// ids; any other id or another type from 1 to 7 shows the default picture; a type outside 1 to 7 shows
// none.

#include <string>

namespace Lobby {

inline constexpr const char* kServerPictureFolder = "Lobby\\SelectServer\\";
inline constexpr const char* kDefaultServerPicture = "Lobby\\SelectServer\\server_default.tga";

// The picture file below the interface folder, "" for none.
std::string ServerPictureFile(int nServiceType, int nServerID);

} // namespace Lobby
