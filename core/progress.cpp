/*
 * Keeps a position inside its range and reports changes of the whole percentage. Accepted changes
 * all end in Update, which clamps first and then compares percentages.
 */
#include "core/progress.h"

#include <algorithm>
#include <cstdint>

#include "core/wide_division.h"

namespace core {

bool ProgressModel::SetMax(int max) {
    if (max < Min()) return false;
    m_max = max;
    // A lower maximum pulls the position along: 80 of 100 becomes 50 of 50.
    Update();
    return true;
}

void ProgressModel::SetPosition(int position) {
    m_position = position;
    Update();
}

void ProgressModel::StepBy(int delta) {
    // Added as long long, because the sum could overflow an int before it is clamped.
    const long long next = static_cast<long long>(m_position) + delta;
    SetPosition(static_cast<int>(std::clamp<long long>(next, Min(), m_max)));
}

int ProgressModel::Percent() const {
    if (m_max == 0) return 0;
    // Update keeps the position within 0..max.
    return static_cast<int>(
        DivideWide(static_cast<std::uint64_t>(m_position) * 100, static_cast<std::uint64_t>(m_max)).quotient);
}

void ProgressModel::Update() {
    m_position = std::clamp(m_position, Min(), m_max);
    const int percent = Percent();
    if (percent == m_shownPercent) return;
    m_shownPercent = percent;
    PercentChanged(percent);
}

}  // namespace core
