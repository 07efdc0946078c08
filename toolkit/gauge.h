#pragma once
// The progress gauge: a bar in the active-caption colour (the selection
// colour in high contrast) on button face and the whole percentage, white over
// the bar where white is readable on it (else black) and in the button text
// colour beside it; no border.
// The installation blocks the message loop, so the gauge paints itself at
// once whenever the percentage it shows changes, and only then.
#include "core/progress.h"
#include "toolkit/painted.h"

namespace toolkit {

class Gauge : public PaintedControl, public core::ProgressModel {
public:
    Gauge(Parent& parent, const Bounds& bounds);

    // A progress bar whose value is the percentage shown, "40%".
    void Describe(AccessibleFacts& facts) const override;

protected:
    void PercentChanged(int percent) override;
    void Paint(HDC dc, const RECT& client) override;
};

}  // namespace toolkit
