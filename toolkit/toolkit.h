#pragma once
// A thin window toolkit over Win32: forms built from a table of controls,
// modal showing with modal results, the default error report, message boxes,
// the folder-selection dialog and a progress gauge. It knows nothing of what
// the program does with it.
//
// Usage
//   int WINAPI wWinMain(...) {
//       toolkit::Application app;             // COM (apartment) + common controls
//       if (app.StartFailure()) ...           // report it, end
//       TMainForm main;                       // every form before Run
//       if (main.StartFailure()) ...          // report it, end
//       app.Run(main);                        // until the main form closes
//   }
//
//   class TDialog : public toolkit::Form {
//   public:
//       TDialog() : Form({L"Caption", 221, 88, toolkit::BorderKind::ToolWindow, toolkit::clSkyBlue}) {
//           Yes.SetModalResult(toolkit::mrOk);          // closes after Yes.OnClick ran
//           Yes.OnClick = [this] { YesClick(); };
//           No.SetModalResult(toolkit::mrNo);
//           SetDefaultButton(&Yes);                     // Enter
//           SetCancelButton(&No);                       // Esc; the close box gives mrCancel
//       }
//       // One line per control: parent, then left, top, width, height in
//       // pixels at 96 DPI relative to the parent's client area. Declaration
//       // order is creation and Tab order; a parent comes before its children.
//       toolkit::GroupBox Group{*this, {0, 2, 220, 46}, L"Group"};
//       toolkit::CheckBox Check{Group, {17, 19, 97, 17}, L"Check"};
//       toolkit::GlyphButton Yes{*this, {21, 57, 75, 25}, L"Yes"};
//       toolkit::GlyphButton No{*this, {120, 58, 75, 25}, L"No"};
//   };
//   int result = dialog.ShowModal();                    // mrOk, mrNo, mrCancel...
//
// Places are fixed rectangles: a control "docked" in its parent is given the
// rectangle docking would give it (a panel's bevel takes its width from each
// side). Every place, font height, picture and glyph is scaled once by the
// system DPI; a font is the largest of its face whose real characters are no
// taller than the scaled height.
//
// Keys: Tab/Shift+Tab follow declaration order over controls that take the
// focus (a ReadOnlyEdit never does); Enter presses the focused push button,
// else the default button, Esc the cancel button, each only while enabled and
// visible; the button Enter would press shows the default frame. Every
// control that takes the focus shows it, read-only texts with a focus
// rectangle. A form shown gets its focus on SetActiveControl's control, else on
// the default button, else on the first Tab stop.
//
// Handlers (OnClick, OnShow) return a toolkit::Outcome, or nothing when they
// cannot fail: a Failure returned is shown by the default error report (a
// message box with win::FailureText, captioned with the executable's base
// name) and the program goes on. Use toolkit::Guarded(fn) for code run
// outside a handler, such as a form's creation steps. What fails while a form
// and its controls are made is kept by the form (Form::StartFailure) for its
// maker to report; the toolkit raises nothing.
//
// Also here: Memo (Clear, Add, SetLines, Lines), Gauge (a core::ProgressModel
// that repaints itself at once when its percentage changes), Picture
// (SetImageResource for a JPEG, drawn for 96 DPI or another), SelectDirectory, ShowErrorBox, and
// Window::Update() to paint a form before a handler blocks the message loop.
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/folder_dialog.h"
#include "toolkit/form.h"
#include "toolkit/gauge.h"
#include "toolkit/glyph_button.h"
#include "toolkit/graphics.h"
#include "toolkit/picture.h"
