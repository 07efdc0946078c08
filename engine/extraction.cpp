// Unpacking the payload: the catalogue drives a loop that writes one entry per
// file and stops at the first file that cannot be written.
#include "engine/extraction.h"

#include <cstdint>
#include <optional>

#include "core/catalogue.h"
#include "core/entry_name.h"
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
std::optional<std::uint16_t> Counter16(std::size_t value, std::size_t limit) {
    if (value > limit) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// What stopped it: Windows' code for the disk, a Failure of code 0 for an
// entry the program lacks.
std::optional<win::Failure> ExtractEntry(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                                         const std::wstring& relativePath) {
    const win::Result<PayloadEntry> entry = FindPayloadEntry(module, entryName);
    if (!entry) return entry.Why();
    const std::wstring subFolder = core::ExtractFolderPart(relativePath);
    // A folder that cannot be made fails the write below, with the reason.
    if (!subFolder.empty()) ForceDirectories(folder + subFolder);
    // Straight from the mapped image, in pieces: no copy of the bytes.
    return WriteWholeFile(folder + relativePath, entry->data, entry->size);
}

}  // namespace

bool ExtractResourceFile(HMODULE module, const std::wstring& folder, const std::wstring& entryName,
                         const std::wstring& relativePath) {
    return !ExtractEntry(module, folder, entryName, relativePath);
}

bool UnpackAllFiles(const std::wstring& targetFolder, core::ProgressModel& progress) {
    return UnpackAllFiles(PayloadModule(), targetFolder, progress);
}

bool UnpackAllFiles(HMODULE module, const std::wstring& targetFolder, core::ProgressModel& progress,
                    InstallObserver* observer) {
    // Unconditionally: a drive root such as C:\ gets a second backslash,
    // which the file system accepts.
    const std::wstring folder = targetFolder + L"\\";
    const win::Result<std::vector<std::wstring>> list = ReadResourceList(module, core::kCatalogueEntry);
    if (!list) return false;
    progress.SetPosition(0);
    // An empty catalogue gives -1, which the indicator refuses; it has no
    // version line either: nothing to unpack.
    if (!progress.SetMax(static_cast<int>(list->size()) - 1)) return false;
    const std::span<const std::wstring> files = core::FileLines(*list);
    const std::optional<std::uint16_t> fileCount = Counter16(files.size(), core::kMaxLines - 1);
    if (!fileCount) return false;
    bool result = true;
    for (std::uint16_t k = 0; k < *fileCount; ++k) {
        const std::wstring& line = files[k];
        if (!Counter16(line.size(), core::kMaxLineLength)) return false;
        // As the program names it: one backslash also after a drive root.
        const std::wstring path = core::JoinPath(targetFolder, line);
        const std::optional<ULONGLONG> replaced = observer ? win::FileSize(path) : std::nullopt;
        if (const std::optional<win::Failure> failed = ExtractEntry(module, folder, core::ResourceNameOf(line), line)) {
            if (observer) observer->FileFailed(path, *failed);
            result = false;  // files already written stay
            break;
        }
        if (observer) observer->FileWritten(path, replaced);
        progress.StepBy(1);
    }
    // The catalogue lists itself; it was written like any file and goes now.
    DeleteFile(folder + core::kCatalogueFile);
    return result;
}

}  // namespace MyTools
