// Unpacking the payload: the catalogue drives a loop that writes one entry per
// file and stops at the first file that cannot be written.
#include "engine/extraction.h"

#include <cstdint>
#include <optional>

#include "core/catalogue.h"
#include "core/entry_name.h"
#include "core/errors.h"
#include "core/file_name.h"
#include "engine/file_system.h"
#include "engine/payload_store.h"
#include "engine/whole_file.h"
#include "win/file_system.h"

namespace MyTools {

namespace {

// The file counter and the character counter of the extraction loop are 16
// bits wide, as the catalogue's limits say; a catalogue beyond them is
// refused rather than wrapped.
static_assert(core::kMaxLines - 1 <= 0xFFFF && core::kMaxLineLength <= 0xFFFF);
std::uint16_t Counter16(std::size_t value, std::size_t limit) {
    if (value > limit) throw core::RangeError(L"Range check error");
    return static_cast<std::uint16_t>(value);
}

}  // namespace

namespace {

// Raises what stopped it: core::OsError with Windows' code for the disk,
// core::ResourceNotFound for an entry the program lacks.
void ExtractEntry(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                  const std::wstring& relativePath) {
    const PayloadEntry entry = FindPayloadEntry(module, entryName);
    const std::wstring subFolder = core::ExtractFolderPart(relativePath);
    if (!subFolder.empty()) ForceDirectories(folder + subFolder);
    // Straight from the mapped image, in pieces: no copy of the bytes.
    WriteWholeFile(folder + relativePath, entry.data, entry.size);
}

}  // namespace

bool ExtractResourceFile(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                         const std::wstring& relativePath) {
    try {
        ExtractEntry(module, folder, entryName, relativePath);
        return true;
    } catch (...) {
        return false;
    }
}

bool UnpackAllFiles(const std::wstring& targetFolder, core::ProgressModel& progress) {
    return UnpackAllFiles(PayloadModule(), targetFolder, progress);
}

bool UnpackAllFiles(HMODULE module, const std::wstring& targetFolder, core::ProgressModel& progress,
                    InstallObserver* observer) {
    try {
        // Unconditionally: a drive root such as C:\ gets a second backslash,
        // which the file system accepts.
        const std::wstring folder = targetFolder + L"\\";
        std::vector<std::wstring> list;
        LoadResourceList(module, core::kCatalogueEntry, list);
        progress.SetPosition(0);
        // An empty catalogue gives -1, which the indicator refuses.
        progress.SetMax(static_cast<int>(list.size()) - 1);

        // An empty catalogue has no version line either: nothing to unpack.
        if (list.empty()) return false;
        const std::span<const std::wstring> files = core::FileLines(list);
        const std::uint16_t fileCount = Counter16(files.size(), core::kMaxLines - 1);
        bool result = true;
        for (std::uint16_t k = 0; k < fileCount; ++k) {
            const std::wstring& line = files[k];
            Counter16(line.size(), core::kMaxLineLength);
            // As the program names it: one backslash also after a drive root.
            const std::wstring path = core::JoinPath(targetFolder, line);
            const std::optional<ULONGLONG> replaced = observer ? win::FileSize(path) : std::nullopt;
            try {
                ExtractEntry(module, folder, core::ResourceNameOf(line), line);
            } catch (...) {
                if (observer) observer->FileFailed(path, CurrentFailure());
                result = false;  // files already written stay
                break;
            }
            if (observer) observer->FileWritten(path, replaced);
            progress.StepBy(1);
        }
        // The catalogue lists itself; it was written like any file and goes now.
        DeleteFile(folder + core::kCatalogueFile);
        return result;
    } catch (...) {
        return false;
    }
}

}  // namespace MyTools
