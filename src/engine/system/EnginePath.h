#pragma once
// Path helpers for narrow paths with '\' as the separator.

#include <cstddef>

// Shorter than 2 characters, or not starting with '\', '/' or a drive letter and ':'.
bool IsRelativePath(const char* path);
// Whether some folder of the path ('\' or '/' separated) is "..". False for null.
bool PathClimbsOut(const char* path);
// Whether a file name that a data file gives for another file stays below the folders it is looked
// up in: no root, no drive and no ".." folder. False for null.
bool IsConfinedPath(const char* path);
// In place: '/' becomes '\'; a '\' right after a '\' is dropped past the first two characters
// (so a leading "\\" survives). True when anything changed; false for null.
bool StandardizePath(char* path);
// The first character after the root ("\\server\", "\", "C:" or "C:\"), or `path` when none.
const char* SkipPathRoot(const char* path);
void RemoveDotDirectories(char* path);     // "\.\" becomes "\"
void RemoveDotDotDirectories(char* path);  // standardises, then folds "dir\.." pairs
// Writes base + '\' + relative (base null or empty: the current folder), folded, into `output`.
// Returns the length, or 0 (output emptied) when it does not fit.
size_t ConvertToAbsolutePath(char* output, size_t outputSize, const char* relativePath, const char* basePath);
size_t ConvertToAbsolutePathInPlace(char* path, size_t pathSize, const char* basePath);
size_t MakeAbsoluteFromCurrentDirectory(char* path, size_t pathSize);
// The current folder into `output`; false when it cannot be read or does not fit.
bool GetCurrentDirectoryPath(char* output, size_t outputSize);
