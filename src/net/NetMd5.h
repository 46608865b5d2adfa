#pragma once
// MD5 (RFC 1321) hex digest; the protocol clients send it for the login password.

// Writes the digest of the text's bytes (up to its terminating zero) as 32 lower-case hexadecimal
// characters and a terminator into szOut (33 bytes). Uses a shared working state: NOT thread safe.
void MD5HexString(const char* szText, char* szOut);
