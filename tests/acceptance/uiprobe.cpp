// uiprobe: looks at the setup program from outside, in the same Wine prefix
// and on the same desktop, the way an accessibility tool would. It never
// presses anything; the acceptance driver does that with real input.
//
//   uiprobe windows            every visible top-level window
//   uiprobe controls <title>   the controls of the top-level window <title>,
//                              with what a screen reader reads of each
//   uiprobe link <file.lnk>    what a shell link points to
//   uiprobe folders            the desktop and programs folders of the shell
//   uiprobe values <key>       the values of an HKCU or HKLM key (64-bit view):
//                              name, type and data as hex, byte for byte
//   uiprobe exec <command>     runs a whole command line, gives its exit code
//   uiprobe exec-limited <command>
//                              the same, without elevation: with the linked
//                              limited token, as a standard user starts it
//   uiprobe stub <key>         runs the StubPath of an HKLM Active Setup key
//                              as Windows runs it (CreateProcess, no shell)
//   uiprobe hold <file>        holds the file open as an editor does (no
//                              deleting) until its standard input closes
//   uiprobe mutex <name>       makes and holds a mutex of that name, tells its
//                              owner, until its standard input closes
//   uiprobe volatile <key>     creates an HKCU key that lives only in memory,
//                              under which no lasting key can be made
//
// Output is one JSON object per line, UTF-8, on standard output.
#include <windows.h>
#include <aclapi.h>
#include <oleacc.h>
#include <sddl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <utility>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Json(const std::wstring& text)
{
    std::string out = "\"";
    for (const char c : Utf8(text)) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void Emit(const std::string& line)
{
    // A pipe, not a console: WriteFile keeps the bytes as they are.
    const std::string withEnd = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), withEnd.data(), static_cast<DWORD>(withEnd.size()),
              &written, nullptr);
}

std::wstring ClassOf(HWND wnd)
{
    wchar_t name[256] = {};
    GetClassNameW(wnd, name, 256);
    return name;
}

// Sent, not read from the window structure: an edit control of another
// process keeps its text where only WM_GETTEXT reaches. The timeout keeps a
// busy program (the installation blocks its loop) from hanging the probe.
std::wstring TextOf(HWND wnd)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return L"<no answer>";
    std::vector<wchar_t> buf(length + 1);
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(wnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return L"<no answer>";
    return std::wstring(buf.data(), copied);
}

std::string RectJson(const RECT& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%ld,%ld,%ld,%ld]", r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    return buf;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

BOOL CALLBACK ListTopLevel(HWND wnd, LPARAM)
{
    if (!IsWindowVisible(wnd))
        return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    RECT window{};
    GetWindowRect(wnd, &window);
    RECT client{};
    GetClientRect(wnd, &client);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    const RECT clientOnScreen{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    wchar_t title[512] = {};
    GetWindowTextW(wnd, title, 512);
    char head[64];
    std::snprintf(head, sizeof head, "{\"hwnd\":%llu,\"pid\":%lu,",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd)), pid);
    Emit(head + std::string("\"title\":") + Json(title) + ",\"class\":" + Json(ClassOf(wnd)) +
         ",\"enabled\":" + Bool(IsWindowEnabled(wnd)) +
         ",\"foreground\":" + Bool(GetForegroundWindow() == wnd) + ",\"window\":" + RectJson(window) +
         ",\"client\":" + RectJson(clientOnScreen) + "}");
    return TRUE;
}

// The focus of the thread that owns wnd: the control the keys go to.
HWND FocusOf(HWND wnd)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

// What a screen reader reads of the control: the name, value and role of its
// client area through the accessibility interface (the control's own answer
// to WM_GETOBJECT, or the system's proxy). Null where it answers nothing.
std::string AccessibleJson(HWND wnd)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(wnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return ",\"name\":null,\"value\":null,\"role\":null";
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    const auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        BSTR value = nullptr;
        if (FAILED((accessible->*get)(self, &value)) || !value)
            return std::string("null");
        const std::string json = Json(std::wstring(value, SysStringLen(value)));
        SysFreeString(value);
        return json;
    };
    std::string role = "null";
    VARIANT roleValue{};
    if (SUCCEEDED(accessible->get_accRole(self, &roleValue)) && roleValue.vt == VT_I4)
        role = std::to_string(roleValue.lVal);
    const std::string json = ",\"name\":" + text(&IAccessible::get_accName) +
                             ",\"value\":" + text(&IAccessible::get_accValue) + ",\"role\":" + role;
    accessible->Release();
    return json;
}

struct ControlWalk {
    HWND top;
    POINT origin;
};

BOOL CALLBACK ListControl(HWND wnd, LPARAM param)
{
    const auto& walk = *reinterpret_cast<const ControlWalk*>(param);
    RECT r{};
    GetWindowRect(wnd, &r);
    OffsetRect(&r, -walk.origin.x, -walk.origin.y);
    const std::wstring cls = ClassOf(wnd);
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    std::string check = "null";
    if (_wcsicmp(cls.c_str(), L"Button") == 0) {
        DWORD_PTR state = 0;
        if (SendMessageTimeoutW(wnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state))
            check = std::to_string(state);
    }
    char head[96];
    std::snprintf(head, sizeof head, "{\"hwnd\":%llu,\"parent\":%llu,\"id\":%d,",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(wnd)),
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetParent(wnd))),
                  GetDlgCtrlID(wnd));
    char styleText[48];
    std::snprintf(styleText, sizeof styleText, ",\"style\":%lld", static_cast<long long>(style));
    // "visible" is the control's own flag, not whether its parent shows it.
    Emit(head + std::string("\"class\":") + Json(cls) + ",\"text\":" + Json(TextOf(wnd)) +
         ",\"visible\":" + Bool((style & WS_VISIBLE) != 0) + ",\"enabled\":" +
         Bool(IsWindowEnabled(wnd)) + ",\"focused\":" + Bool(FocusOf(wnd) == wnd) +
         ",\"checked\":" + check + ",\"rect\":" + RectJson(r) +
         styleText + AccessibleJson(wnd) + "}");
    return TRUE;
}

int Controls(const wchar_t* title)
{
    const HWND top = FindWindowW(nullptr, title);
    if (!top) {
        Emit("{\"error\":\"no such window\"}");
        return 1;
    }
    ControlWalk walk{top, {0, 0}};
    ClientToScreen(top, &walk.origin);
    EnumChildWindows(top, ListControl, reinterpret_cast<LPARAM>(&walk));
    return 0;
}

int Link(const wchar_t* path)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 2;
    IShellLinkW* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) {
        Emit("{\"error\":\"no shell link object\"}");
        return 1;
    }
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr))
        hr = file->Load(path, STGM_READ);
    if (FAILED(hr)) {
        if (file)
            file->Release();
        link->Release();
        Emit("{\"error\":\"cannot load\"}");
        return 1;
    }
    wchar_t target[MAX_PATH] = {};
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    wchar_t args[1024] = {};
    link->GetArguments(args, 1024);
    wchar_t work[MAX_PATH] = {};
    link->GetWorkingDirectory(work, MAX_PATH);
    Emit("{\"path\":" + Json(target) + ",\"arguments\":" + Json(args) +
         ",\"workdir\":" + Json(work) + "}");
    file->Release();
    link->Release();
    CoUninitialize();
    return 0;
}

int Folders()
{
    wchar_t desktop[MAX_PATH] = {};
    wchar_t programs[MAX_PATH] = {};
    wchar_t commonDesktop[MAX_PATH] = {};
    wchar_t commonPrograms[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop);
    SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs);
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, commonDesktop);
    SHGetFolderPathW(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, commonPrograms);
    Emit("{\"desktop\":" + Json(desktop) + ",\"programs\":" + Json(programs) + ",\"common_desktop\":" +
         Json(commonDesktop) + ",\"common_programs\":" + Json(commonPrograms) + "}");
    return 0;
}

HKEY RootOf(std::wstring& key)
{
    for (const auto& [name, root] : {std::pair<const wchar_t*, HKEY>{L"HKCU\\", HKEY_CURRENT_USER},
                                     {L"HKLM\\", HKEY_LOCAL_MACHINE}}) {
        if (key.rfind(name, 0) == 0) {
            key = key.substr(wcslen(name));
            return root;
        }
    }
    return nullptr;
}

int Values(std::wstring key)
{
    const HKEY root = RootOf(key);
    HKEY opened = nullptr;
    if (!root || RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) {
        Emit("{\"error\":\"no such key\"}");
        return 1;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[16384];
        DWORD nameLength = 16384, type = 0, size = 0;
        if (RegEnumValueW(opened, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size + 1);
        nameLength = 16384;
        RegEnumValueW(opened, i, name, &nameLength, nullptr, &type, data.data(), &size);
        std::string hex;
        for (DWORD b = 0; b < size; ++b) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02x", data[b]);
            hex += pair;
        }
        Emit("{\"name\":" + Json(std::wstring(name, nameLength)) + ",\"type\":" + std::to_string(type) +
             ",\"hex\":\"" + hex + "\"}");
    }
    RegCloseKey(opened);
    return 0;
}

// Starts a command line as Windows and deployment tools do, with no shell
// between, and gives its whole 32-bit exit code (a Unix exit status keeps only
// the low 8 bits).
// The token the process runs with, or its linked limited token: a process
// started with that one asks for no elevation and gets none.
HANDLE LimitedToken()
{
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own))
        return nullptr;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    const BOOL ok = GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size);
    CloseHandle(own);
    if (!ok)
        return nullptr;
    HANDLE primary = nullptr;
    if (!DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &primary))
        primary = nullptr;
    CloseHandle(linked.LinkedToken);
    return primary;
}

int Exec(std::wstring command, bool limited = false)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    HANDLE token = nullptr;
    if (limited && !(token = LimitedToken())) {
        Emit("{\"error\":\"no limited token\"}");
        return 1;
    }
    const BOOL started =
        token ? CreateProcessAsUserW(token, nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                     &startup, &process)
              : CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    if (token)
        CloseHandle(token);
    if (!started) {
        Emit("{\"error\":\"cannot start\",\"command\":" + Json(command) + "}");
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Emit("{\"command\":" + Json(command) + ",\"exit\":" + std::to_string(code) + "}");
    return 0;
}

int Stub(std::wstring key)
{
    const HKEY root = RootOf(key);
    static wchar_t command[32768] = {};
    DWORD size = sizeof command - sizeof(wchar_t);
    HKEY opened = nullptr;
    if (!root || RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS ||
        RegQueryValueExW(opened, L"StubPath", nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size) !=
            ERROR_SUCCESS) {
        Emit("{\"error\":\"no StubPath\"}");
        return 1;
    }
    RegCloseKey(opened);
    return Exec(command);
}

int Hold(const wchar_t* path)
{
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    Emit(file == INVALID_HANDLE_VALUE ? "{\"held\":false}" : "{\"held\":true}");
    char buffer[16];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read)
        ;
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return 0;
}

// Made first, as any account may make an object in Global\\: owned by this
// process's account, as a standard user's object is (Wine gives an object
// made with the default security no owner at all), everyone may wait on it.
// Tells its owner as the system keeps it, as SID text.
int Mutex(const wchar_t* name)
{
    std::wstring user;
    HANDLE token = nullptr;
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    wchar_t* text = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
        GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
        user = text;
        LocalFree(text);
    }
    if (token)
        CloseHandle(token);
    PSECURITY_DESCRIPTOR given = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW((L"O:" + user + L"D:(A;;0x1F0001;;;WD)").c_str(),
                                                         SDDL_REVISION_1, &given, nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, given, FALSE};
    const HANDLE mutex = given ? CreateMutexW(&attributes, TRUE, name) : nullptr;
    const bool made = mutex && GetLastError() != ERROR_ALREADY_EXISTS;
    if (given)
        LocalFree(given);
    std::string owner;
    PSID sid = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (made && GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &sid, nullptr, nullptr,
                                nullptr, &descriptor) == ERROR_SUCCESS &&
        sid && ConvertSidToStringSidW(sid, &text)) {
        for (const wchar_t* c = text; *c; ++c)
            owner += static_cast<char>(*c);
        LocalFree(text);
    }
    if (descriptor)
        LocalFree(descriptor);
    Emit(std::string("{\"held\":") + (made ? "true" : "false") + ",\"owner\":\"" + owner + "\"}");
    char input[16];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), input, sizeof input, &read, nullptr) && read)
        ;
    if (mutex)
        CloseHandle(mutex);
    return 0;
}

int Volatile(std::wstring key)
{
    const HKEY root = RootOf(key);
    HKEY created = nullptr;
    const LSTATUS status = root ? RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                                  nullptr, &created, nullptr)
                                : ERROR_INVALID_PARAMETER;
    Emit("{\"status\":" + std::to_string(status) + "}");
    if (created)
        RegCloseKey(created);
    return status == ERROR_SUCCESS ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Places in the screen's own pixels, as the DPI-aware setup program has
    // them, not scaled back to 96 DPI for a program that is not.
    SetProcessDPIAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows") {
        EnumWindows(ListTopLevel, 0);
        return 0;
    }
    if (command == L"controls" && argc > 2) {
        // The accessibility interface is COM; a control of the setup
        // program answers from that program's thread.
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
            return 2;
        const int code = Controls(argv[2]);
        CoUninitialize();
        return code;
    }
    if (command == L"link" && argc > 2)
        return Link(argv[2]);
    if (command == L"folders")
        return Folders();
    if (command == L"values" && argc > 2)
        return Values(argv[2]);
    if (command == L"exec" && argc > 2)
        return Exec(argv[2]);
    if (command == L"exec-limited" && argc > 2)
        return Exec(argv[2], true);
    if (command == L"stub" && argc > 2)
        return Stub(argv[2]);
    if (command == L"hold" && argc > 2)
        return Hold(argv[2]);
    if (command == L"mutex" && argc > 2)
        return Mutex(argv[2]);
    if (command == L"volatile" && argc > 2)
        return Volatile(argv[2]);
    Emit("{\"error\":\"usage: uiprobe windows | controls <title> | link <file> | folders | values <key> | "
         "exec[-limited] <command> | stub <key> | hold <file> | volatile <key>\"}");
    return 2;
}
