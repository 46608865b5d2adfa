#pragma once
// Bounded copies used across the engine.

#include <cstddef>

void EngineMemcpy(void* destination, const void* source, size_t bytes);  // destination holds `bytes`
// Appends `text`, never writing beyond `size` bytes (cut, always terminated); returns destination.
char* AppendString(char* destination, size_t size, const char* text);
// Copies `text`, never writing beyond `size` bytes (cut, always terminated); returns destination.
char* EngineStrcpy(char* destination, size_t size, const char* text);
// Whether two texts are equal ignoring the case of ASCII letters; false when either is null.
bool EngineStrEqualNoCase(const char* a, const char* b);
