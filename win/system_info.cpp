/*
 * Builds two log texts, one for the Windows version and one for the process's account. The version
 * comes from ntdll and is joined with a bitness check; the account goes from process token to user
 * SID to name. The two share no state, and a failed query shows up as wording in the text, not as
 * an error code.
 */
#include "win/system_info.h"

#include <windows.h>

#include "core/format.h"
#include "core/text.h"
#include "win/proc.h"
#include "win/unique.h"

namespace win {

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);

bool Is64BitWindows() {
    if constexpr (sizeof(void*) == 8) return true;
    // A 32-bit program on 64-bit Windows runs under WOW64.
    const auto isWow64 = GetProc<IsWow64ProcessFn>(::GetModuleHandleW(L"kernel32.dll"), "IsWow64Process");
    BOOL wow64 = FALSE;
    // A missing export or a failed call counts as 32-bit.
    return isWow64 && isWow64(::GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

std::wstring WindowsDescription() {
    // GetVersionEx answers what the manifest and shims allow; ntdll tells
    // the truth, and ntdll is in every process.
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    const auto rtlGetVersion = GetProc<RtlGetVersionFn>(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
    const char* bits = Is64BitWindows() ? "64" : "32";
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) return core::Format("Windows (version unknown), {}-bit", {bits});
    // Without a service pack the fourth argument is empty and its placeholder has no space before
    // it: 10, 0, 19045, "" and 64 give "Windows 10.0.19045, 64-bit".
    return core::Format(info.szCSDVersion[0] ? "Windows {}.{}.{} {}, {}-bit" : "Windows {}.{}.{}{}, {}-bit",
                        {core::DecimalText(info.dwMajorVersion), core::DecimalText(info.dwMinorVersion),
                         core::DecimalText(info.dwBuildNumber), info.szCSDVersion, bits});
}

std::wstring AccountName() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return L"unknown";
    const UniqueHandle owned(token);
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // The sizing call is expected to fail, so only the size it wrote is tested.
    if (size == 0) return L"unknown";
    // Rounds bytes up to whole characters: 45 bytes take 23, which hold 46.
    std::wstring buffer((size + sizeof(wchar_t) - 1) / sizeof(wchar_t), L'\0');
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return L"unknown";
    // The SID lies inside buffer, which must outlive the lookup.
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    if (::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return core::Format(domain[0] ? "{}\\{}" : "{}{}", {domain, name});
    return L"unknown";
}

}  // namespace win
