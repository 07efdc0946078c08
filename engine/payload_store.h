#pragma once
// The payload store: the raw-data entries of a module, read in place (the
// bytes stay in the module's mapped image and are never copied out), and the
// catalogue read from it as lines.
#include <windows.h>

#include <string>
#include <vector>

#include "win/resource.h"

namespace MyTools {

// The payload version: "_____" until the main window has read the catalogue.
extern std::wstring PackageVersion;

// The module that carries the payload: the running executable.
HMODULE PayloadModule();

// An entry's bytes, valid while the module is loaded.
using PayloadEntry = win::ResourceBytes;

// Lookup ignores letter case. Raises core::ResourceNotFound when the module
// has no raw-data entry of that name, core::OsError when it cannot be loaded.
PayloadEntry FindPayloadEntry(HMODULE module, const std::wstring& entryName);

// Clears list and fills it with the lines of the raw-data entry, decoded from
// code page 1252. Raises core::ResourceNotFound when the entry is missing (the
// list is then empty). Lookup ignores letter case.
void LoadResourceList(const std::wstring& entryName, std::vector<std::wstring>& list);
void LoadResourceList(HMODULE module, const std::wstring& entryName, std::vector<std::wstring>& list);

// The catalogue's file lines, its version line left off; none when the
// catalogue cannot be read. Never raises: the checks made before the run ask
// it, and a run over an unreadable catalogue fails without writing anyway.
std::vector<std::wstring> CatalogueFileLines(HMODULE module);

// Reads the catalogue of module into PackageVersion. Raises what
// LoadResourceList raises, and core::ListIndexError for an empty catalogue,
// which has no version line.
void LoadPackageVersion(HMODULE module);

}  // namespace MyTools
