#pragma once
// Path helpers of the start-up code and the loaders. Both '/' and '\' separate folders. Narrow paths
// are in the active code page (949), whose double-byte characters never contain '/', '\' or '.'.

#include <cstddef>
#include <string>
#include <string_view>

// The text after the last '/' or '\' (a pointer into `szPath`); the whole path when there is none,
// the empty text when the path ends with a separator.
const char* GetFileNamePart(const char* szPath);

// The folder part of a path, written into `szOut` (cut to `outSize` characters with the terminator).
// Scanning from the end, the first separator met once a '.' has been passed (or at once when
// `bFolder` is set) ends the scan and the text before it is the result. With no such separator the
// result is ".\" when a '.' was passed or `bFolder` is set, else the path itself:
// "Data\Pack01.hf" -> "Data", "readme" -> "readme", "readme.txt" -> ".\".
void GetParentPathW(wchar_t* szOut, size_t outSize, const wchar_t* szPath, bool bFolder);
void GetParentPath(char* szOut, size_t outSize, const char* szPath, bool bFolder);

// Creates every missing folder of the path, outermost first. Stops at the first folder that cannot
// be created (the path then stays incomplete). Always returns 0.
int CreateDirectoryTreeW(const wchar_t* szPath);
int CreateDirectoryTree(const char* szPath);

// Deletes a folder with everything in it: files get normal attributes first; sub-folders are
// deleted recursively, except folder links (junctions), which are removed without entering them.
// Returns the result of removing the folder itself (non-zero on success).
// DANGER: pass only paths the program built itself.
int DeleteDirectoryTreeW(const wchar_t* szFolder);

// True for a name that, put between two separators, names exactly one entry of its folder: not empty,
// not "." or "..", no '\', '/', ':', control character (below 0x20, 0x7F) or any of *?"<>|, not
// ending with a dot or a space, and not a device name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9,
// LPT1-LPT9, also with an extension: "nul.txt"). Names from outside (server lists, user ids, data
// files) pass through it before they become part of a path.
bool IsPlainFileNameW(std::wstring_view name);
// A narrow path as the file functions read it (the active code page); empty for null, an empty text or
// one that does not convert, which then names no file.
std::wstring WidenAcp(const char* szText);

// True when `szPath` lies inside the folder `szFolder` (the folder itself does not count), both taken
// as full paths (GetFullPathNameW: relative to the current folder, "." and ".." resolved); the
// comparison ignores ASCII case and treats '/' as '\'. False when either cannot be made a full path.
bool IsPathInsideFolderW(const wchar_t* szPath, const wchar_t* szFolder);

// For an absolute path ("X:..." ) inside the current folder: the part after the current folder and
// its separator (the empty text for the current folder itself). Any other path is copied as it is.
// The result is cut to `outSize` characters with the terminator.
void MakePathRelativeToCurrentDirectory(char* szOut, size_t outSize, const char* szPath);
