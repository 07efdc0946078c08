#pragma once
// The installer's Win32 operations, all of the engine in one include.
// Operations that may fail in ordinary use return a flag; the others return
// why they failed (win::Failure) and raise nothing.
#include "engine/extraction.h"
#include "engine/file_system.h"
#include "engine/install_run.h"
#include "engine/payload_store.h"
#include "engine/registry.h"
#include "engine/run_check.h"
#include "engine/shortcut.h"
#include "engine/whole_file.h"
