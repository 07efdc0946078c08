#pragma once
// The progress gauge: a bar in the active-caption colour on button face and
// the whole percentage in white, no border. The installation blocks the
// message loop, so the gauge paints itself at once whenever the percentage it
// shows changes, and only then.
#include "core/progress.h"
#include "toolkit/window.h"

namespace toolkit {

class Gauge : public Control, public core::ProgressModel {
public:
    Gauge(Parent& parent, const Bounds& bounds);

    // How many times WM_PAINT has drawn the gauge.
    int PaintCount() const { return m_paintCount; }

protected:
    void PercentChanged(int percent) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc) const;

    int m_paintCount = 0;
};

}  // namespace toolkit
