/*
 * Reads the elevation flag from the process's own access token, opened with query rights only,
 * which is all the lookup needs.
 */
#include "win/elevation.h"

#include <windows.h>

#include "win/unique.h"

namespace win {

bool IsElevated() {
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return false;
    return elevation.TokenIsElevated != 0;
}

}  // namespace win
