/*
 * Builds the folder states that fault cases compare: what lay there before a run, what should
 * remain after it stops, and what is really there. A case passes the snapshot from the earlier
 * installation, or an empty one, as the starting state; the expected state is that map with the
 * payload's bytes laid over the files written before the stop. The actual state is read back from
 * disk, and a mismatch is turned into text for the failure message. The payload table's order ties
 * these steps together, since a stop is given as an index into it.
 */
#include "fault_support.h"

#include <gtest/gtest.h>

#include <sstream>

#include "win/unique.h"
#include "test_support.h"

namespace faults {

namespace fs = std::filesystem;

// The order carries meaning: kTarvoExe, kLastFile and the 4 in CodeAfterStop are positions in this
// table, so moving a row means changing them too.
const PayloadFile kPayloadFiles[10] = {
    {L"Tarvo.cnt", L"TARVO_CNT", L"Tarvo.cnt"}, {L"tarvo.dk", L"TARVO_DK", L"tarvo.dll"},
    {L"Tarvo.exe", L"TARVO_EXE", L"Tarvo.exe"}, {L"TARVO.HLP", L"TARVO_HLP", L"TARVO.HLP"},
    {L"Sekvo.DK", L"SEKVO_DK", L"Sekvo.dll"},   {L"file.lst", L"FILE_LST", nullptr},
    {L"PA.def", L"PA_DEF", L"PA.def"},          {L"PB.def", L"PB_DEF", L"PB.def"},
    {L"PC.def", L"PC_DEF", L"PC.def"},          {L"PD.def", L"PD_DEF", L"PD.def"},
};

namespace {

constexpr char kEarlierTrailer[] = "\r\n-- earlier version --\r\n";

}  // namespace

namespace {

// Through the W calls alone: the standard library's folder walk gives up on
// paths beyond 260 characters, which the cases here make on purpose.
std::string ReadWhole(const std::wstring& path) {
    win::UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // The marker stands in for the bytes, so a file that cannot be opened is reported as
    // differing, not as missing.
    if (!file) return "<cannot open>";
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// Keys are paths relative to the top folder, built up in prefix. Folders get no entry of their
// own, so an empty one leaves no trace, and a folder that cannot be listed adds nothing.
void AddFilesBelow(const std::wstring& folder, const std::wstring& prefix, Snapshot& files) {
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            AddFilesBelow(folder + L"\\" + name, prefix + name + L"\\", files);
        } else {
            files[prefix + name] = ReadWhole(folder + L"\\" + name);
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

}  // namespace

Snapshot SnapshotOf(const fs::path& folder) {
    Snapshot files;
    AddFilesBelow(folder.wstring(), L"", files);
    return files;
}

Snapshot WriteEarlierInstallation(const fs::path& folder, HMODULE payload) {
    for (const PayloadFile& file : kPayloadFiles) {
        if (!file.installed) continue;
        test_support::WriteBytes(folder / file.installed, test_support::EntryBytes(payload, file.entry) + kEarlierTrailer);
    }
    test_support::WriteBytes(folder / L"settings.dat", "the user's own settings");
    return SnapshotOf(folder);
}

// With stopAt 2, Tarvo.cnt and tarvo.dll get the payload's bytes, while Tarvo.exe and later files
// stay as before had them, or absent.
Snapshot ExpectedAfterStop(const Snapshot& before, HMODULE payload, int stopAt) {
    Snapshot expected = before;
    for (int k = 0; k < stopAt && k < kFileCount; ++k) {
        const PayloadFile& file = kPayloadFiles[k];
        if (file.installed) expected[file.installed] = test_support::EntryBytes(payload, file.entry);
    }
    return expected;
}

core::InstallResult CodeAfterStop(int stopAt) {
    if (stopAt >= kFileCount) return core::InstallResult::Installed;
    // Sekvo.DK is the fifth file: stopping at or before it leaves a rename
    // without its file, which outranks the failed copying.
    return stopAt <= 4 ? core::InstallResult::RenameFailed : core::InstallResult::CopyFailed;
}

std::string Differences(const Snapshot& actual, const Snapshot& expected) {
    std::ostringstream out;
    auto narrow = [](const std::wstring& name) { return fs::path(name).string(); };
    for (const auto& [name, bytes] : expected) {
        const auto found = actual.find(name);
        if (found == actual.end()) {
            out << "  missing: " << narrow(name) << "\n";
        } else if (found->second != bytes) {
            out << "  differs: " << narrow(name) << " (" << found->second.size() << " bytes, expected " << bytes.size()
                << ")\n";
        }
    }
    // The first pass cannot see files that only the actual folder holds, such as a part-written
    // one left behind.
    for (const auto& [name, bytes] : actual) {
        if (!expected.count(name)) out << "  stray: " << narrow(name) << " (" << bytes.size() << " bytes)\n";
    }
    return out.str();
}

}  // namespace faults
