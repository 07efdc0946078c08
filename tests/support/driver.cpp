/*
 * Tests drive real windows through thread timers: a timer with no window has its callback run by
 * whichever message loop dispatches it, so steps also run inside a modal loop. Script steps find
 * windows by class and text and act on them mostly through posted messages, which the loop handles
 * after the step returns. The timers reach their objects through two globals, so scripts and
 * watchdogs belong on the one thread whose loop is running. RunWindowTests may start the program
 * again before any test runs, since the Wine setting and the DPI take effect only in a new
 * process; the outer process then just passes on the inner one's exit code.
 */
#include "driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "toolkit/application.h"
#include "toolkit/graphics.h"
#include "win/paths.h"

namespace driver {

namespace {

Script* g_current = nullptr;  // one script at a time; the timer has no room for a pointer
// A Script holds its own Watchdog, so a test that also makes one has two here at once.
std::vector<Watchdog*> g_watchdogs;  // found by their timers

// Carries the wanted class and text into an enumeration callback and the result out; found stays
// null when nothing matched.
struct Search {
    std::wstring className;
    std::wstring text;
    HWND found = nullptr;
};

// The class is compared without regard to case, the text exactly; an empty text matches any
// window.
bool Matches(HWND window, const Search& search) {
    wchar_t name[128];
    ::GetClassNameW(window, name, 128);
    if (::lstrcmpiW(name, search.className.c_str()) != 0) return false;
    return search.text.empty() || WindowText(window) == search.text;
}

// Returning FALSE ends the enumeration, so the first match is kept.
BOOL CALLBACK FindTopLevel(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!::IsWindowVisible(window) || !Matches(window, *search)) return TRUE;
    search->found = window;
    return FALSE;
}

BOOL CALLBACK FindDescendant(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (!Matches(window, *search)) return TRUE;
    search->found = window;
    return FALSE;
}

// The messages are posted, not sent: a nested loop handles them after the timer callback has
// returned. A window that has no No button can still react to Cancel or to the close message.
BOOL CALLBACK CloseOne(HWND window, LPARAM) {
    if (!::IsWindowVisible(window)) return TRUE;
    ::PostMessageW(window, WM_COMMAND, IDNO, 0);
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

Watchdog::Watchdog(DWORD timeoutMs)
    : m_deadline(::GetTickCount() + timeoutMs), m_timer(::SetTimer(nullptr, 0, 100, &Watchdog::Tick)) {
    g_watchdogs.push_back(this);
}

Watchdog::~Watchdog() {
    ::KillTimer(nullptr, m_timer);
    // A timer message still to come must not find a destroyed watchdog in the list.
    g_watchdogs.erase(std::find(g_watchdogs.begin(), g_watchdogs.end(), this));
}

void CALLBACK Watchdog::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    for (Watchdog* watchdog : g_watchdogs) {
        // The signed difference survives the tick count's wrap to zero. With a deadline of 0x10
        // just past the wrap and a count of 0xFFFFFFF0, the difference is -32, so the time is not
        // up; a plain comparison would fire at once.
        if (watchdog->m_timer != timer || static_cast<LONG>(::GetTickCount() - watchdog->m_deadline) <= 0) continue;
        // Script::Run reads this flag and starts no further step.
        watchdog->m_fired = true;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CloseOne, 0);
    }
}

Script::Script(std::vector<Step> steps, DWORD timeoutMs)
    : m_steps(std::move(steps)), m_watchdog(timeoutMs), m_timer(::SetTimer(nullptr, 0, 30, &Script::Tick)) {
    g_current = this;
}

Script::~Script() {
    ::KillTimer(nullptr, m_timer);
    g_current = nullptr;
}

void CALLBACK Script::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_current) g_current->Run();
}

void Script::Run() {
    // A step that opens a modal window stays inside its call while that window's loop dispatches
    // this same timer. Without m_running the step would start again within itself. It also means
    // that later steps wait until such a step returns.
    if (m_running || Finished() || m_watchdog.Fired()) return;
    m_running = true;
    // A step that returns false is tried again at the next tick, about 30 ms later, so steps can
    // poll for a window.
    if (m_steps[m_next]()) ++m_next;
    m_running = false;
}

Script::Step AnswerMessageBox(int id, std::wstring* caption, std::wstring* text) {
    // The pointers are captured by value, so the strings they point to must outlive the script.
    return [=] {
        const HWND box = FindMessageBox();
        if (!box) return false;
        // Read before the button press, which makes the box go away.
        if (caption) *caption = WindowText(box);
        if (text) *text = MessageBoxText(box);
        PressDialogButton(box, id);
        return true;
    };
}

HWND FindThreadWindow(const std::wstring& className, const std::wstring& caption) {
    Search search{className, caption};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// #32770 is the system's class for dialogs, so another visible dialog of that class on the thread
// matches too.
HWND FindMessageBox() { return FindThreadWindow(L"#32770"); }

std::wstring WindowText(HWND window) {
    // Longer text is cut to 1023 characters.
    wchar_t text[1024];
    text[0] = L'\0';
    ::GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring MessageBoxText(HWND box) {
    // The text is the one static control with text; the icon's has none.
    std::wstring text;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32];
        ::GetClassNameW(child, name, 32);
        if (::lstrcmpiW(name, L"Static") == 0 && !WindowText(child).empty()) text += WindowText(child);
    }
    return text;
}

void PressDialogButton(HWND dialog, int id) {
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

HWND FindChild(HWND parent, const std::wstring& className, const std::wstring& text) {
    Search search{className, text};
    ::EnumChildWindows(parent, &FindDescendant, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// In the last argument 1 is the repeat count; the key-up adds the two top bits, which say the key
// was down and is now released. Posted keys leave the state GetKeyState reports unchanged, so
// modifiers cannot be held down this way.
void PostKey(WPARAM key, HWND target) {
    if (!target) target = ::GetFocus();
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

namespace {

void SetColours(const std::vector<std::pair<int, COLORREF>>& colours) {
    std::vector<int> indexes;
    std::vector<COLORREF> values;
    for (const auto& [index, value] : colours) {
        indexes.push_back(index);
        values.push_back(value);
    }
    ::SetSysColors(static_cast<int>(indexes.size()), indexes.data(), values.data());
}

}  // namespace

ColourScheme::ColourScheme(std::vector<std::pair<int, COLORREF>> colours, bool highContrast)
    : m_highContrast(highContrast) {
    for (const auto& [index, value] : colours) m_old.emplace_back(index, ::GetSysColor(index));
    // Answered before the colours change: the windows repaint when they hear of it.
    if (highContrast) toolkit::OverrideHighContrast(true);
    SetColours(colours);
}

ColourScheme::~ColourScheme() {
    // Cleared before the colours return, for the same reason as in the constructor.
    if (m_highContrast) toolkit::OverrideHighContrast(std::nullopt);
    SetColours(m_old);
}

std::vector<std::pair<int, COLORREF>> HighContrastBlack() {
    return {{COLOR_WINDOW, RGB(0, 0, 0)},         {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
            {COLOR_BTNFACE, RGB(0, 0, 0)},        {COLOR_BTNTEXT, RGB(255, 255, 255)},
            {COLOR_HIGHLIGHT, RGB(26, 235, 255)}, {COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
            {COLOR_GRAYTEXT, RGB(63, 242, 0)},    {COLOR_3DHILIGHT, RGB(255, 255, 255)},
            {COLOR_3DSHADOW, RGB(128, 128, 128)}, {COLOR_WINDOWFRAME, RGB(255, 255, 255)},
            {COLOR_ACTIVECAPTION, RGB(0, 0, 0)},  {COLOR_CAPTIONTEXT, RGB(255, 255, 255)}};
}

void Pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has taken the quit off the queue, so it has to be posted again for the
        // outer loop.
        if (message.message == WM_QUIT) {
            // The loop that owns the test sees the quit as well.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        toolkit::DispatchFormMessage(message);
    }
}

bool AvoidWindowManagerWaits() {
    const std::wstring full = win::ModulePath();
    if (full.empty()) return false;
    // For C:\t\w.exe the last separator is at 4, so the name starts at 5: w.exe. Without a
    // separator npos + 1 is 0 and the whole string is taken.
    const std::wstring name = full.substr(full.find_last_of(L"\\/") + 1);
    const std::wstring keyPath = L"Software\\Wine\\AppDefaults\\" + name + L"\\X11 Driver";
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS)
        return false;
    static const wchar_t kNo[] = L"N";
    wchar_t value[8] = {};
    // Leaves room for one character of the zeroed buffer, so the value ends in a null even if it
    // was stored without one.
    DWORD size = sizeof value - sizeof(wchar_t);
    const bool alreadySet = ::RegQueryValueExW(key, L"Managed", nullptr, nullptr, reinterpret_cast<BYTE*>(value),
                                               &size) == ERROR_SUCCESS &&
                            std::wstring(value) == kNo;
    // A failed write gives false as well, so the caller goes on with the tests and does not start
    // the program over and over.
    const bool written = !alreadySet && ::RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo),
                                                         sizeof kNo) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return written;
}

int RunAgain(std::wstring commandLine) {
    // CreateProcessW may write to the command line it is given, hence the parameter is our own
    // copy.
    if (commandLine.empty()) commandLine = ::GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return 1;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

namespace {

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
// Tells the restarted program which DPI it should find; RunWindowTests checks it there.
constexpr wchar_t kDpiVariable[] = L"WINDOW_TESTS_DPI";

// The DPI the option asks for, 0 without it.
int RequestedDpi(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--dpi=", 6) == 0) return std::atoi(argv[i] + 6);
    return 0;
}

// No value is kept apart from any number, so that WriteLogPixels can restore its absence by
// deleting it.
std::optional<DWORD> ReadLogPixels() {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool WriteLogPixels(std::optional<DWORD> value) {
    if (!value) return ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels") == ERROR_SUCCESS;
    return ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &*value, sizeof *value) ==
           ERROR_SUCCESS;
}

int RunAtDpi(int dpi) {
    std::wstring commandLine = ::GetCommandLineW();
    const std::wstring option = L" --dpi=" + std::to_wstring(dpi);
    // For 144 this removes " --dpi=144" with its leading blank. Left in, the option would make the
    // new process come here again.
    if (const size_t at = commandLine.find(option); at != std::wstring::npos) commandLine.erase(at, option.size());
    const std::optional<DWORD> before = ReadLogPixels();
    if (!WriteLogPixels(static_cast<DWORD>(dpi))) {
        std::fprintf(stderr, "cannot set the DPI to %d\n", dpi);
        return 1;
    }
    ::SetEnvironmentVariableW(kDpiVariable, std::to_wstring(dpi).c_str());
    // Output still buffered here would otherwise appear after the new process's.
    std::fflush(stdout);
    const int code = RunAgain(commandLine);
    // RunAgain returns only once the tests have ended, so the user's setting stays changed for the
    // whole run.
    WriteLogPixels(before);
    return code;
}

}  // namespace

// A first run under --dpi=144 can nest three processes: the first writes the Wine setting, the
// second finds it set and changes the DPI, the third has no option left and runs the tests.
int RunWindowTests(int argc, char** argv) {
    if (AvoidWindowManagerWaits()) {
        std::fflush(stdout);
        return RunAgain();
    }
    if (const int dpi = RequestedDpi(argc, argv)) return RunAtDpi(dpi);
    // As the setup program declares in its manifest: it scales itself, and
    // Windows must neither stretch its windows nor tell it 96 DPI.
    ::SetProcessDPIAware();
    wchar_t wanted[16] = {};
    // The length is 0 when the variable is not set, and an ordinary run skips the check.
    if (::GetEnvironmentVariableW(kDpiVariable, wanted, 16) &&
        std::wcstol(wanted, nullptr, 10) != toolkit::SystemDpi()) {
        std::fprintf(stderr, "the tests were to run at %ls DPI but run at %d\n", wanted, toolkit::SystemDpi());
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    toolkit::Application application;
    return RUN_ALL_TESTS();
}

Canvas::Canvas(int width, int height) : m_width(width) {
    const BITMAPINFO info = toolkit::TopDown32(width, height);
    void* bits = nullptr;
    m_bitmap.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The pixels belong to the bitmap, so this pointer is good only as long as m_bitmap. Members
    // are destroyed in reverse order, so the DC goes before the bitmap selected into it.
    m_bits = static_cast<const DWORD*>(bits);
    m_dc.Reset(::CreateCompatibleDC(nullptr));
    ::SelectObject(m_dc.Get(), m_bitmap.Get());
}

const DWORD* Canvas::Bits() const {
    ::GdiFlush();
    return m_bits;
}

COLORREF Canvas::Pixel(int x, int y) const {
    // Rows of 32-bit pixels have no padding: in a canvas 10 wide, (3, 2) is element 23. The
    // coordinates are not checked and must lie inside the canvas.
    const DWORD bgra = Bits()[y * m_width + x];
    // COLORREF keeps red in the low byte, the DIB in the third: 0x00FF8000 becomes RGB(255, 128,
    // 0), which is 0x000080FF.
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

}  // namespace driver
