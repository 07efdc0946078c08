/*
 * Exits with 0 if the version string compiled into it has text, else 1.
 */
#include <windows.h>

#include "payload_version.h"

static const wchar_t kVersion[] = PAYLOAD_VERSION_W;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
    (void)instance, (void)previous, (void)command, (void)show;
    return kVersion[0] == 0;
}
