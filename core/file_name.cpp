#include "core/file_name.h"

#include "core/format.h"
#include "core/text.h"

namespace core {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::size_t NameStart(std::wstring_view path) {
    const std::size_t sep = path.find_last_of(L"\\:");
    return sep == std::wstring_view::npos ? 0 : sep + 1;
}

// The digit of COM1 and LPT1, and the superscript one, two and three, which
// Windows reads as 1, 2 and 3 there.
bool IsPortDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3'; }

// Windows opens the device whatever follows the first full stop, and ignores
// spaces before it: "nul.txt", "CON .log" and "COM1.a.b" are all devices.
bool IsDeviceName(std::wstring_view part) {
    std::wstring_view stem = part.substr(0, part.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.remove_suffix(1);
    for (std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (EqualsIgnoringCase(stem, device)) return true;
    }
    if (stem.size() != 4 || !IsPortDigit(stem[3])) return false;
    return EqualsIgnoringCase(stem.substr(0, 3), L"COM") || EqualsIgnoringCase(stem.substr(0, 3), L"LPT");
}

// Where the drive ("C:") or the server and share ("\\\\server\\share") of a
// path end; 0 for a path with neither.
std::size_t RootEnd(std::wstring_view path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t end = path.find_first_of(L"\\/", 2);
        if (end != std::wstring_view::npos) end = path.find_first_of(L"\\/", end + 1);
        return end == std::wstring_view::npos ? path.size() : end;
    }
    if (path.size() >= 2 && path[1] == L':') return 2;
    return 0;
}

}  // namespace

std::wstring NamePartProblem(std::wstring_view part) {
    if (const std::size_t bad = part.find_first_of(L"<>:\"|?*"); bad != std::wstring_view::npos)
        return Format("\"{}\" has the character {}, which Windows does not allow in names",
                      {part, part.substr(bad, 1)});
    if (IsDeviceName(part)) return Format("\"{}\" is a device name", {part});
    if (part.ends_with(L'.')) return Format("\"{}\" ends in a full stop, which Windows drops", {part});
    if (part.ends_with(L' ')) return Format("\"{}\" ends in a space, which Windows drops", {part});
    return {};
}

std::wstring ExtractFileBaseName(std::wstring_view path) {
    std::wstring_view name = path.substr(NameStart(path));
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring_view::npos) name = name.substr(0, dot);
    return std::wstring(name);
}

std::wstring ExtractFolderPart(std::wstring_view path) {
    return std::wstring(path.substr(0, NameStart(path)));
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    if (name.starts_with(L'\\')) name.remove_prefix(1);
    std::wstring path(folder);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path.append(name);
}

std::wstring RootOf(std::wstring_view path) {
    const std::size_t end = RootEnd(path);
    if (end == 0) return std::wstring(path);
    return JoinPath(path.substr(0, end), L"");
}

namespace {

// A path Windows hands to a device rather than to a file system: \\.\x and
// \\?\x, with either slash in any of the three places.
bool IsDevicePath(std::wstring_view folder) {
    return folder.size() >= 4 && IsSeparator(folder[0]) && IsSeparator(folder[1]) &&
           (folder[2] == L'.' || folder[2] == L'?') && IsSeparator(folder[3]);
}

}  // namespace

std::wstring NormalisedFolderText(std::wstring_view text) {
    constexpr std::wstring_view kLong = L"\\\\?\\";
    const bool isLong = text.starts_with(kLong);
    if (!isLong && IsDevicePath(text)) return std::wstring(text);
    // Windows reads a forward slash as a backslash; the program's own form of
    // a folder, which names the locale value, has backslashes only.
    std::wstring rest(text.substr(isLong ? kLong.size() : 0));
    for (wchar_t& c : rest) {
        if (c == L'/') c = L'\\';
    }
    if (!isLong) return rest;
    const bool drive = rest.size() >= 2 && rest[1] == L':' &&
                       ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z'));
    if (drive && rest.size() == 2) return rest + L'\\';  // the volume: its root
    if (drive && rest[2] == L'\\') return rest;
    if (rest.size() >= 4 && EqualsIgnoringCase(std::wstring_view(rest).substr(0, 4), L"UNC\\"))
        return L"\\\\" + rest.substr(4);
    return std::wstring(kLong) + rest;
}

std::wstring FolderTextProblem(std::wstring_view folder) {
    if (IsDevicePath(folder)) return Format("\"{}\" is a device path, not a folder", {folder});
    // The drive or the server and share are not folder names of their own.
    std::size_t start = RootEnd(folder);
    while (start < folder.size()) {
        if (IsSeparator(folder[start])) {
            ++start;
            continue;
        }
        std::size_t end = folder.find_first_of(L"\\/", start);
        if (end == std::wstring_view::npos) end = folder.size();
        if (std::wstring problem = NamePartProblem(folder.substr(start, end - start)); !problem.empty())
            return problem;
        start = end;
    }
    return {};
}

bool IsFullPath(std::wstring_view path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && path[2] == L'\\' &&
                       ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
    return drive || (path.size() > 2 && path.starts_with(L"\\\\"));
}

std::wstring TargetFolderText(std::wstring_view folder) {
    std::wstring text = NormalisedFolderText(folder);
    while (text.size() > 3 && text.back() == L'\\') text.pop_back();
    return text;
}

std::wstring LogPathProblem(std::wstring_view path) {
    if (path.starts_with(L"\\\\.\\") || path.starts_with(L"\\\\?\\"))
        return Format("\"{}\" is a device path, not a file", {path});
    if (!IsFullPath(path)) return Format("\"{}\" is not a full path", {path});
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring_view name = path.substr(slash + 1);
    if (name.empty()) return Format("\"{}\" names a folder, not a file", {path});
    if (std::wstring problem = NamePartProblem(name); !problem.empty())
        return Format("\"{}\": {}", {path, problem});
    return {};
}

}  // namespace core
