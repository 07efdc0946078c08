// A stand-in for the setup program, for the acceptance driver's own tests.
// It shows the same windows, at the same places, with the same captions and
// texts as the product, and installs from a plain folder (named by the
// environment variable STANDIN_PAYLOAD) instead of its resources. It lets the
// driver be tried, and broken on purpose (STANDIN_BREAK), before and apart
// from the real program. It is never shipped.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace {

// The ids of the main window and the three dialogs run on in one series from 100 (kEdit1 is 101,
// kButton1 102), so none meets IDOK (1) or IDCANCEL (2), which IsDialogMessageW sends for Enter
// and Esc.
enum Id {
    kM1 = 100, kEdit1, kButton1, kBtnDalej, kBtnKoniec, kBtnOK, kGroup1, kG1,
    kMemo, kGroupL, kRadio1, kRadio2, kLicNext, kLicCancel,
    kGroupS, kCheck1, kCheck2, kYes, kNo,
    kFolderEdit, kFolderOk, kFolderCancel,
};

// One row of a window's control table, placed in client pixels of the parent. Build adds only
// WS_CHILD to the style, so a row without WS_VISIBLE starts hidden, as kG1 and kBtnOK do.
struct Control {
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    int x, y, w, h;
    int id;
};

HINSTANCE g_instance;
HFONT g_font;

// Read afresh at each call. Without the variable the zeroed buffer gives an empty string, which
// equals none of the names tested, so every step takes its normal course.
std::wstring Broken()
{
    wchar_t buf[64] = {};
    GetEnvironmentVariableW(L"STANDIN_BREAK", buf, 64);
    return buf;
}

// Creates the controls in table order, which is also the Tab order, so moving a row changes how
// the keyboard walks the window. For a child window the menu argument carries the control id.
// g_instance and g_font must be set before.
void Build(HWND parent, const std::vector<Control>& table)
{
    for (const auto& c : table) {
        HWND wnd = CreateWindowExW(0, c.cls, c.text, WS_CHILD | c.style, c.x, c.y, c.w, c.h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), g_instance,
                                   nullptr);
        SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(g_font), FALSE);
    }
}

HWND MakeWindow(const wchar_t* cls, const wchar_t* title, DWORD style, DWORD exStyle, int cw, int ch,
                HWND owner)
{
    // cw and ch are the client size; the call grows the rectangle outwards, so left and top turn
    // negative. With a 3-pixel frame, a client width of 555 gives -3 to 558, a window width of
    // 561.
    RECT r{0, 0, cw, ch};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    return CreateWindowExW(exStyle, cls, title, style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, owner, nullptr,
                           g_instance, nullptr);
}

// A nested modal loop: the owner is disabled until the dialog sets its result.
int g_modalResult;
int ShowModal(HWND dialog, HWND owner)
{
    // Zero means still open, so a dialog must end with another value. DialogProc sets it while a
    // message is handled, and the loop sees it before fetching the next one. A quit message also
    // ends the loop, and then 0 is returned.
    g_modalResult = 0;
    EnableWindow(owner, FALSE);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    MSG msg;
    while (g_modalResult == 0 && GetMessageW(&msg, nullptr, 0, 0)) {
        if (!IsDialogMessageW(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The owner is enabled before the dialog hides: with the owner still disabled, Windows would
    // activate some other program's window. The dialog is hidden, not destroyed, so it can be
    // shown again and keeps its choices.
    EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    SetForegroundWindow(owner);
    return g_modalResult;
}

// Set by wWinMain and compared by DialogProc to tell which dialog a message belongs to. Messages
// sent during a dialog's creation come before its handle is stored and so match no branch.
HWND g_main, g_licence, g_shortcut, g_folder;
std::wstring g_chosenFolder;

std::wstring TextOf(HWND wnd, int id)
{
    wchar_t buf[1024] = {};
    GetDlgItemTextW(wnd, id, buf, 1024);
    return buf;
}

// Appends by reading the whole text back, through TextOf's limit of 1023 characters. Only a text
// that is not empty gets a line break first, so a blank line must be passed as a space: an empty
// string at the top would leave no line at all.
void AddLine(const std::wstring& line)
{
    HWND m1 = GetDlgItem(g_main, kM1);
    std::wstring text = TextOf(g_main, kM1);
    if (!text.empty())
        text += L"\r\n";
    SetWindowTextW(m1, (text + line).c_str());
}

bool DirectoryExists(const std::wstring& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so it must be ruled out
    // first or a missing path would pass as a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the parents first. For c:\a\b it calls itself with c:\a and then c:, where the length of 2
// stops it; then c:\a and c:\a\b are created. Failure is not reported here; Next looks for the
// folder afterwards.
void ForceDirectories(const std::wstring& path)
{
    if (path.size() < 3 || DirectoryExists(path))
        return;
    ForceDirectories(path.substr(0, path.find_last_of(L'\\')));
    CreateDirectoryW(path.c_str(), nullptr);
}

// Gives the lines of file.lst: the names of the files to copy and, last, the version that wWinMain
// shows. A line counts once its line feed is read. A list that cannot be opened gives an empty
// result, which InstallInto takes as failure.
std::vector<std::wstring> Catalogue(const std::wstring& payload)
{
    std::vector<std::wstring> lines;
    HANDLE f = CreateFileW((payload + L"\\file.lst").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return lines;
    char buf[4096];
    DWORD got = 0;
    ReadFile(f, buf, sizeof buf, &got, nullptr);
    CloseHandle(f);
    std::wstring cur;
    for (DWORD i = 0; i < got; ++i) {
        if (buf[i] == '\r')
            continue;
        if (buf[i] == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            // The step through unsigned char keeps bytes above 0x7F positive: 0xE6 becomes U+00E6,
            // where a signed char would widen to 0xFFE6.
            cur += static_cast<wchar_t>(static_cast<unsigned char>(buf[i]));
        }
    }
    return lines;
}

std::wstring Payload()
{
    wchar_t buf[MAX_PATH] = {};
    GetEnvironmentVariableW(L"STANDIN_PAYLOAD", buf, MAX_PATH);
    return buf;
}

// Gives 1 for success, -333 for a failed copy, -444 for a failed rename and -222 for the registry.
// The steps after copying run even when it failed, and a later failure replaces the earlier code,
// so the result names the last one.
int InstallInto(const std::wstring& folder)
{
    int code = -333;
    const auto lines = Catalogue(Payload());
    bool ok = !lines.empty();
    // Stops one short of the end because the last line is the version, not a file: of three lines,
    // the first two are copied.
    for (size_t i = 0; ok && i + 1 < lines.size(); ++i) {
        if (Broken() == L"skip-file" && lines[i] == L"PC.def")
            continue;
        ok = CopyFileW((Payload() + L"\\" + lines[i]).c_str(), (folder + L"\\" + lines[i]).c_str(),
                       FALSE) != 0;
        Sleep(30);
    }
    if (ok)
        code = 1;
    if (Broken() != L"keep-list")
        DeleteFileW((folder + L"\\file.lst").c_str());
    // Must come before the renames: MoveFileW does not replace an existing file, so a Tarvo.dll or
    // Sekvo.dll left by an earlier installation would make them fail with -444. File names ignore
    // case here.
    for (const wchar_t* old : {Broken() == L"keep-old" ? L"\\None" : L"\\Kesto.dll", L"\\Vimsel.dll", L"\\Kesto.cnt", L"\\Kesto.hlp",
                               L"\\Tarvo.dll", L"\\Sekvo.dll"})
        DeleteFileW((folder + old).c_str());
    if (!MoveFileW((folder + L"\\tarvo.dk").c_str(), (folder + L"\\tarvo.dll").c_str()))
        code = -444;
    if (!MoveFileW((folder + L"\\Sekvo.dk").c_str(), (folder + L"\\Sekvo.dll").c_str()))
        code = -444;
    HKEY key;
    // Borland's runtime library looks here for a value named by a program's full path and takes
    // its data as the extension of the resource library to load; DLL thus leads from tarvo.exe to
    // tarvo.dll.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Borland\\Locales", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return -222;
    const std::wstring name = folder + L"\\tarvo.exe";
    const std::wstring data = Broken() == L"value" ? L"EXE" : L"DLL";
    // The size is in bytes and includes the closing null: for DLL, (3 + 1) * 2 = 8.
    if (RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
        code = -222;
    RegCloseKey(key);
    return code;
}

// Needs COM, which wWinMain starts on this same thread. If the link object cannot be made, it
// returns without a word and the installation still counts as done.
void CreateShortcut(const std::wstring& folder, bool onDesktop)
{
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return;
    link->SetArguments(Broken() == L"link-args" ? L"" : L" ");
    link->SetPath((folder + L"\\Tarvo.exe").c_str());
    link->SetWorkingDirectory(folder.c_str());
    wchar_t place[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, onDesktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_PROGRAMS, nullptr, 0, place);
    std::wstring dir = place;
    // The start menu link goes into a subfolder, which must exist before Save; the desktop link
    // lies directly on the desktop.
    if (!onDesktop) {
        dir += L"\\Morvik";
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    IPersistFile* file = nullptr;
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    file->Save((dir + L"\\Tarvo.lnk").c_str(), FALSE);
    file->Release();
    link->Release();
}

// Runs the whole installation from one press: licence, target folder, copying, then the shortcut
// question or the error text. Only 6, DialogProc's answer for an accepted licence, goes on; a
// refusal leaves the main window as it was.
void Next()
{
    if (ShowModal(g_licence, g_main) != 6)
        return;
    const std::wstring folder = TextOf(g_main, kEdit1);
    if (Broken() != L"no-create")
        ForceDirectories(folder);
    if (!DirectoryExists(folder)) {
        // The spelling "Chose" belongs to the normal text; the corrected wording is the deliberate
        // deviation "error-text".
        MessageBoxW(g_main, (L"Unable to create folder: " + folder +
                             (Broken() == L"error-text" ? L".\rChoose another one." : L". \rChose another one."))
                                .c_str(),
                    L"Error", MB_ICONERROR | MB_OK);
        return;
    }
    SetDlgItemTextW(g_main, kM1, L"");
    for (int i = 0; i < 4; ++i)
        AddLine(L" ");
    AddLine(L"Copy files to target folder...");
    ShowWindow(GetDlgItem(g_main, kG1), SW_SHOW);
    // Paints at once, because InstallInto keeps this thread busy and no message is handled until
    // it returns.
    UpdateWindow(g_main);
    const int code = InstallInto(folder);
    if (code > 0) {
        SetDlgItemTextW(g_main, kM1, L"");
        for (int i = 0; i < 4; ++i)
            AddLine(L" ");
        AddLine(L"TARVO vellykket installeret.");
        ShowModal(g_shortcut, g_main);
        // Disabling kBtnDalej also stops Enter, since MainProc checks it before calling Next.
        // Showing kBtnOK is what marks the installation as done for MainProc.
        EnableWindow(GetDlgItem(g_main, kBtnDalej), FALSE);
        EnableWindow(GetDlgItem(g_main, kButton1), FALSE);
        ShowWindow(GetDlgItem(g_main, kBtnKoniec), SW_HIDE);
        ShowWindow(GetDlgItem(g_main, kBtnOK), SW_SHOW);
    } else {
        AddLine(code == -444   ? L"Errors encountered during installing English language version."
                : code == -222 ? L"Errors encountered during creating registry keys."
                               : L"Errors encountered during copying.");
        AddLine(L"Setup failed.");
        EnableWindow(GetDlgItem(g_main, kBtnDalej), FALSE);
        EnableWindow(GetDlgItem(g_main, kButton1), FALSE);
        // Only the caption changes; the id stays, so the button still closes the window through
        // MainProc.
        SetDlgItemTextW(g_main, kBtnKoniec, L"Exit");
    }
}

void Browse()
{
    SetDlgItemTextW(g_folder, kFolderEdit, TextOf(g_main, kEdit1).c_str());
    if (ShowModal(g_folder, g_main) == IDOK)
        SetDlgItemTextW(g_main, kEdit1, g_chosenFolder.c_str());
}

LRESULT CALLBACK MainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        const int id = LOWORD(wp);
        // No separate flag is kept: a visible kBtnOK means installed. Enter then closes the window
        // instead of calling Next, and Esc does nothing.
        const bool installed = IsWindowVisible(GetDlgItem(wnd, kBtnOK));
        if (id == kBtnDalej || (id == IDOK && !installed)) {
            if (IsWindowEnabled(GetDlgItem(wnd, kBtnDalej)))
                Next();
        } else if (id == kButton1) {
            Browse();
        } else if (id == kBtnKoniec || id == kBtnOK || id == IDOK ||
                   (id == IDCANCEL && !installed && Broken() != L"esc")) {
            DestroyWindow(wnd);
        }
        return 0;
    }
    if (msg == WM_CLOSE && Broken() == L"close-box")
        return 0;
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLOREDIT) {
        static HBRUSH sky = CreateSolidBrush(RGB(166, 202, 240));
        // Only kM1 gets the colours. Being read-only, it asks with WM_CTLCOLORSTATIC, not
        // WM_CTLCOLOREDIT. The brush is static because the system does not free it, and a new one
        // per message would pile up.
        if (reinterpret_cast<HWND>(lp) != GetDlgItem(wnd, kM1))
            return DefWindowProcW(wnd, msg, wp, lp);
        SetBkColor(reinterpret_cast<HDC>(wp), RGB(166, 202, 240));
        SetTextColor(reinterpret_cast<HDC>(wp), RGB(0, 0, 255));
        return reinterpret_cast<LRESULT>(sky);
    }
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(wnd, msg, wp, lp);
}

// Serves all three dialogs. It never destroys them; a nonzero g_modalResult is what ends
// ShowModal.
LRESULT CALLBACK DialogProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        const int id = LOWORD(wp);
        if (wnd == g_licence) {
            if (id == kRadio1 || id == kRadio2)
                EnableWindow(GetDlgItem(wnd, kLicNext),
                             IsDlgButtonChecked(wnd, kRadio1) == BST_CHECKED);
            // Enter arrives as IDOK even while the button is disabled, so the button's state is
            // checked here too; otherwise Enter would accept the licence with kRadio2 chosen.
            if ((id == kLicNext || id == IDOK) && IsWindowEnabled(GetDlgItem(wnd, kLicNext)))
                g_modalResult = 6;
            if (id == kLicCancel || id == IDCANCEL)
                g_modalResult = 2;
        } else if (wnd == g_shortcut) {
            if (id == kYes || id == IDOK) {
                // ShowModal looks at the result only after this message is done, so the links are
                // made before it returns to Next.
                g_modalResult = 1;
                const std::wstring folder = TextOf(g_main, kEdit1);
                if (IsDlgButtonChecked(wnd, kCheck1) == BST_CHECKED)
                    CreateShortcut(folder, true);
                if (IsDlgButtonChecked(wnd, kCheck2) == BST_CHECKED)
                    CreateShortcut(folder, false);
            }
            if (id == kNo || id == IDCANCEL)
                g_modalResult = 7;
        } else if (wnd == g_folder) {
            if (id == kFolderOk || id == IDOK) {
                g_chosenFolder = TextOf(wnd, kFolderEdit);
                if (!DirectoryExists(g_chosenFolder)) {
                    if (MessageBoxW(wnd, L"The specified directory does not exist. Create it?",
                                    L"Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
                        return 0;
                    // Reached only after a yes; a no returns above with the result still 0, so the
                    // dialog stays open for another folder.
                    ForceDirectories(g_chosenFolder);
                }
                g_modalResult = IDOK;
            }
            if (id == kFolderCancel || id == IDCANCEL)
                g_modalResult = IDCANCEL;
        }
        return 0;
    }
    if (msg == WM_CLOSE) {
        // The same values as No or Cancel give. Returning 0 keeps DefWindowProcW from destroying a
        // window that may be shown again.
        g_modalResult = wnd == g_shortcut ? 7 : 2;
        return 0;
    }
    return DefWindowProcW(wnd, msg, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    g_instance = instance;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    g_font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                         L"MS Sans Serif");
    WNDCLASSW wc{};
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpfnWndProc = MainProc;
    wc.hbrBackground = CreateSolidBrush(RGB(166, 202, 240));
    wc.lpszClassName = L"StandInMain";
    RegisterClassW(&wc);
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = L"StandInDialog";
    RegisterClassW(&wc);

    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring caption = exe;
    // For C:\temp\setup.exe this leaves setup.exe, and the next line setup. The caption thus
    // follows the name of the file.
    caption = caption.substr(caption.find_last_of(L'\\') + 1);
    caption = caption.substr(0, caption.find_last_of(L'.'));

    g_main = MakeWindow(L"StandInMain", caption.c_str(), WS_CAPTION | WS_SYSMENU, 0, 555, 316, nullptr);
    Build(g_main, {
        {L"EDIT", L"", WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_CENTER, 220, 4, 332, 209, kM1},
        {L"STATIC", L"", SS_BLACKRECT, 220, 213, 332, 22, kG1},
        {L"BUTTON", L"Destinationsmappe:", WS_VISIBLE | BS_GROUPBOX, 219, 238, 336, 44, kGroup1},
        {L"EDIT", L"c:\\Program Files\\Morvik\\ORBANT", WS_VISIBLE | ES_READONLY | WS_BORDER, 226, 254, 243, 21, kEdit1},
        {L"BUTTON", L"Gennemse...", WS_VISIBLE | WS_TABSTOP, 473, 253, 78, 25, kButton1},
        {L"BUTTON", L"N\u00e6ste", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 378, 288, 75, 24, kBtnDalej},
        {L"BUTTON", L"Annuller", WS_VISIBLE | WS_TABSTOP, 477, 288, 75, 24, kBtnKoniec},
        {L"BUTTON", L"OK", WS_TABSTOP, 477, 288, 75, 24, kBtnOK},
    });
    const wchar_t* lines[] = {L" ", L" ", L"Dette vil installere service softwaren", L"til Orbant alarmcentralerne",
                              L" ", L"Morvik ORBANT", L" ", L"- Tarvo -", L" "};
    for (const auto* line : lines)
        AddLine(line);
    const auto catalogue = Catalogue(Payload());
    AddLine(L"version " + (catalogue.empty() ? std::wstring(L"_____") : catalogue.back()));

    g_licence = MakeWindow(L"StandInDialog", L"LICENSAFTALE", WS_CAPTION | WS_SYSMENU,
                           WS_EX_TOOLWINDOW, 476, 468, g_main);
    Build(g_licence, {
        {L"EDIT", L"LICENSAFTALE\r\n\r\n1) ...", WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, 0, 0, 476, 426, kMemo},
        {L"BUTTON", L"", WS_VISIBLE | BS_GROUPBOX, 4, 427, 265, 35, kGroupL},
        {L"BUTTON", L"Accepter ", WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 16, 439, 113, 17, kRadio1},
        {L"BUTTON", L"Acceptere ikke", WS_VISIBLE | BS_AUTORADIOBUTTON, 147, 439, 113, 17, kRadio2},
        {L"BUTTON", L"N\u00e6ste ", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 289, 435, 75, 25, kLicNext},
        {L"BUTTON", L"Annuller", WS_VISIBLE | WS_TABSTOP, 389, 435, 75, 25, kLicCancel},
    });
    // Must agree with WS_DISABLED on kLicNext: checking a button from code sends no click, so
    // DialogProc does not adjust the state here.
    CheckDlgButton(g_licence, kRadio2, BST_CHECKED);

    g_shortcut = MakeWindow(L"StandInDialog", L"Genvej", WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW,
                            221, 88, g_main);
    Build(g_shortcut, {
        {L"BUTTON", L"Opret genvej til programmet:", WS_VISIBLE | BS_GROUPBOX, 0, 2, 220, 46, kGroupS},
        {L"BUTTON", L"p\u00e5 skrivebord", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 17, 21, 97, 17, kCheck1},
        {L"BUTTON", L"I startmenu", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 112, 22, 97, 17, kCheck2},
        {L"BUTTON", L"Yes", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 21, 57, 75, 25, kYes},
        {L"BUTTON", L"No", WS_VISIBLE | WS_TABSTOP, 120, 58, 75, 25, kNo},
    });
    CheckDlgButton(g_shortcut, kCheck1, BST_CHECKED);
    CheckDlgButton(g_shortcut, kCheck2, BST_CHECKED);

    g_folder = MakeWindow(L"StandInDialog", L"Select Directory", WS_CAPTION | WS_SYSMENU, 0, 300, 120,
                          g_main);
    Build(g_folder, {
        {L"EDIT", L"", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 280, 21, kFolderEdit},
        {L"BUTTON", L"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 130, 80, 75, 25, kFolderOk},
        {L"BUTTON", L"Cancel", WS_VISIBLE | WS_TABSTOP, 215, 80, 75, 25, kFolderCancel},
    });

    ShowWindow(g_main, SW_SHOW);
    SetFocus(GetDlgItem(g_main, kBtnDalej));
    MSG msg;
    // Ends when MainProc posts the quit message on WM_DESTROY. IsDialogMessageW gives this plain
    // window its Tab, Enter and Esc keys.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (!IsDialogMessageW(g_main, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    CoUninitialize();
    return 0;
}
