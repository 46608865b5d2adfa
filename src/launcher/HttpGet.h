#pragma once
// Plain HTTP GET for the launcher's downloads outside the patch worker: the configuration document and
// the update manager. Both forms block until the transfer ends or one of the time limits of
// NetworkSettings.h runs out.

#include <string>

// Result codes of HttpGetToString and HttpGetToFile.
enum eHTTP_RESULT : int {
    HTTP_RESULT_OK = 0,
    HTTP_RESULT_NO_SESSION = 1,   // the internet session could not be opened
    HTTP_RESULT_NO_URL = 2,       // the URL could not be opened (no server, bad address, no answer in time)
    HTTP_RESULT_BAD_STATUS = 3,   // the server answered with a status other than 200
    HTTP_RESULT_NO_FILE = 4,      // the local file could not be created or written (file form only)
    HTTP_RESULT_NO_DATA = 5,      // status 200, but no data was available at the first query
    HTTP_RESULT_TRUNCATED = 6,    // the transfer broke off before the announced Content-Length
};

// GETs `url` (forced reload, never a cached copy) and appends the body to `text` as raw bytes. After
// a broken transfer `text` may hold the part that arrived.
int HttpGetToString(const wchar_t* url, std::string& text);

// GETs `url` into the file `path` (created or truncated once data is known to come). A transfer that
// breaks off deletes the partial file, so a half download never looks like a finished one.
int HttpGetToFile(const wchar_t* url, const wchar_t* path);

// Header queries on an open WinINet request (an HINTERNET), shared with the patch worker's download.
// The status line's code as a number; 0 when it cannot be read.
long HttpQueryStatusCode(void* request);
// The announced body length, or -1 when the server announced none.
long long HttpQueryContentLength(void* request);
