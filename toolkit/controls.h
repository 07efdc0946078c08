#pragma once
// The controls a form is built from. Each takes its parent and its place in
// design pixels relative to the parent's client area.
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/painted.h"
#include "toolkit/window.h"

namespace toolkit {

// Every control but a radio button that follows another starts a group, so
// the arrow keys move only between the radio buttons of one group.
inline constexpr DWORD kGroupStart = WS_GROUP;

class Button : public Control {
public:
    Button(Parent& parent, const Bounds& bounds, const std::wstring& caption);

    // When not mrNone, a click sets the form's modal result before OnClick
    // runs, so a modal form closes after the handler whether it raised or not.
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }

    // A click as the user makes it: nothing while disabled or hidden.
    void Click();
    // Clicks, and the focus coming and going, which moves the default frame.
    void Command(WORD code) override;
    // The form tells a button whether it shows the default frame.
    virtual void SetDefaultLook(bool isDefault);
    virtual bool HasDefaultLook() const;
    Button* AsButton() override { return this; }

protected:
    Button(Parent& parent, const Bounds& bounds, const std::wstring& caption, DWORD style);

private:
    int m_modalResult = mrNone;
};

class CheckBox : public Control {
public:
    CheckBox(Parent& parent, const Bounds& bounds, const std::wstring& caption);
    bool Checked() const;
    virtual void SetChecked(bool checked);
    void Command(WORD code) override;

    // The width in device pixels the mark and the whole caption need, in the
    // font as the system has it.
    int NeededWidth() const;
    // Widens the control to NeededWidth() when its caption would be clipped;
    // true when it did.
    bool WidenToCaption();

protected:
    CheckBox(Parent& parent, const Bounds& bounds, const std::wstring& caption, DWORD style);
};

// Radio buttons in one parent form one group: choosing one clears the others.
class RadioButton : public CheckBox {
public:
    RadioButton(Parent& parent, const Bounds& bounds, const std::wstring& caption);
    // Setting true clears the other radio buttons of the parent.
    void SetChecked(bool checked) override;
};

// A plain panel: its background and a lowered bevel of 0, 1 or 2 pixels.
class Panel : public PaintedControl, public Parent {
public:
    Panel(Parent& parent, const Bounds& bounds, int bevelWidth = 1);

    HWND ContainerHandle() const override { return Handle(); }
    Form& OwnerForm() override { return Control::OwnerForm(); }
    Color ChildColor() const override { return BackColor(); }
    HBRUSH ChildBrush() override { return BackBrush(); }

protected:
    Panel(Parent& parent, const Bounds& bounds, const std::wstring& caption, int bevelWidth);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client) override;

private:
    int m_bevelWidth;
};

// An etched frame with an optional caption at its top left.
class GroupBox : public Panel {
public:
    GroupBox(Parent& parent, const Bounds& bounds, const std::wstring& caption = {});
    // The caption names the field placed in the group.
    std::wstring LabelText() const override { return Caption(); }

protected:
    void Paint(HDC dc, const RECT& client) override;
};

// Static text.
class Label : public Control {
public:
    Label(Parent& parent, const Bounds& bounds, const std::wstring& caption);
};

// A text the user reads but cannot change. It shows a focus rectangle while
// it has the focus, as the other controls do; Enter, Esc and Tab pass
// through it to the form.
class ReadOnlyText : public Control {
protected:
    ReadOnlyText(Parent& parent, const Bounds& bounds, DWORD style, DWORD exStyle, const std::wstring& text);
    ~ReadOnlyText() override;
    Color DefaultColor() const override { return clWindow; }
    Color HighContrastColor() const override { return clWindow; }

private:
    static LRESULT CALLBACK TextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
};

// One-line text field the user cannot type into; the Tab key skips it.
class ReadOnlyEdit : public ReadOnlyText {
public:
    ReadOnlyEdit(Parent& parent, const Bounds& bounds, const std::wstring& text);
};

struct MemoOptions {
    bool centered = false;
    bool verticalScrollBar = false;
    bool border = true;
    bool tabStop = true;
    // The font is made as large as its design height allows but no larger
    // than lets the longest line fit the width: no line wraps.
    bool fitLongestLine = false;
    // Without a name of its own, a screen reader reads the lines that are
    // not blank as its name: a message area whose message is all there is.
    bool namedByText = false;
};

// Read-only multi-line text, a list of lines.
class Memo : public ReadOnlyText {
public:
    Memo(Parent& parent, const Bounds& bounds, const MemoOptions& options = {});

    void Clear();
    void Add(const std::wstring& line);
    void SetLines(const std::vector<std::wstring>& lines);
    // The lines as the window holds them.
    std::vector<std::wstring> Lines() const;
    // How many lines the window shows the text in, wrapped lines counted.
    int ShownLineCount() const;
    void Describe(AccessibleFacts& facts) const override;

protected:
    void FontChanged() override;

private:
    void Refresh();
    void FitFont();
    // The lines that are not blank, joined by spaces.
    std::wstring TextName() const;

    std::vector<std::wstring> m_lines;
    bool m_fitLongestLine;
    bool m_namedByText;
    std::wstring m_announcedName;
};

}  // namespace toolkit
