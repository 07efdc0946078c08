#pragma once
// The payload store: the raw-data entries of a module, read in place (the
// bytes stay in the module's mapped image and are never copied out), and the
// catalogue read from it as lines.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "win/failure.h"
#include "win/resource.h"

namespace MyTools {

// The payload version: "_____" until the main window has read the catalogue.
extern std::wstring PackageVersion;

// The module that carries the payload: the running executable.
HMODULE PayloadModule();

// An entry's bytes, valid while the module is loaded.
using PayloadEntry = win::ResourceBytes;

// Lookup ignores letter case. A Failure of code 0 ("Resource <name> not
// found") when the module has no raw-data entry of that name; the system's
// when it cannot be loaded.
win::Result<PayloadEntry> FindPayloadEntry(HMODULE module, const std::wstring& entryName);

// The lines of the raw-data entry, decoded from code page 1252; lookup
// ignores letter case. A Failure of code 0 ("Resource <name> not found")
// when the entry is missing.
win::Result<std::vector<std::wstring>> ReadResourceList(HMODULE module, const std::wstring& entryName);

// Clears list and fills it as ReadResourceList reads it; what ReadResourceList
// fails with, the list then empty. The caller decides what a missing entry
// means, as it would for a raised one.
std::optional<win::Failure> LoadResourceList(HMODULE module, const std::wstring& entryName,
                                             std::vector<std::wstring>& list);

// The catalogue's file lines, its version line left off; none when the
// catalogue cannot be read. Never raises: the checks made before the run ask
// it, and a run over an unreadable catalogue fails without writing anyway.
std::vector<std::wstring> CatalogueFileLines(HMODULE module);

// Reads the catalogue of module into PackageVersion. What ReadResourceList
// returns, or "List index out of bounds (-1)" (code 0) for an empty
// catalogue, which has no version line; PackageVersion is then unchanged.
std::optional<win::Failure> LoadPackageVersion(HMODULE module);

}  // namespace MyTools
