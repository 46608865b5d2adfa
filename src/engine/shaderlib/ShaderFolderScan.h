#pragma once
// The shader folders' file search, shared by the shader-description compiler (".NSF"), the binary
// shader loader (".NSB") and the effect loader (".fx", ".fxo", ".fxl").

#include <functional>

// Visits every file of `folder` and, with `recurse`, of its sub-folders (depth first), in the order the
// file system lists them, handing each full path to `visit`; returns how many it accepted (true).
//
// The folder is cut to 259 characters, given a closing '\' and standardised ('/' becomes '\'); a full
// path is that folder and the entry's name. "." and ".." are skipped. An entry whose full path has 260
// characters or more (beyond what the file functions open), or whose attributes cannot be read, is
// skipped. A null or empty folder, or one that cannot be searched, gives 0.
unsigned int ScanShaderFolder(const char* folder, bool recurse, const std::function<bool(const char* path)>& visit);

// Whether the extension part of the path (from its last '.', NiPathSplitter) equals `extension` (with
// its point) ignoring case. False for a null or empty path or extension.
bool PathHasExtension(const char* path, const char* extension);
