/*
 * Sets up the window of a silent run; the text is written once, in the constructor, so only the
 * gauge can show progress.
 */
#include "ui/progress_window.h"

#include "content/content_ids.h"

TProgressWindow::TProgressWindow()
    : Form({toolkit::ApplicationTitle(), 334, 75, toolkit::BorderKind::FixedSingle, toolkit::clSkyBlue}) {
    SetIcon(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(content::kMainIcon));
    M1.SetColor(toolkit::clSkyBlue);
    M1.SetFont({.height = 13, .bold = true, .color = toolkit::clBlue});
    M1.SetLines({L" ", L"Copy files to target folder..."});
}
