#pragma once
// The progress indicator's model: a position clamped into 0..maximum and the
// whole percentage it shows. A display derives from it and repaints in
// PercentChanged, which runs only when the shown percentage really changes;
// during the installation no messages are pumped, so that call is the only
// repaint the user gets.

namespace core {

class ProgressModel {
public:
    ProgressModel() = default;
    ProgressModel(const ProgressModel&) = delete;
    ProgressModel& operator=(const ProgressModel&) = delete;
    virtual ~ProgressModel() = default;

    static constexpr int Min() { return 0; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }

    // False when max is below the minimum; the model is then unchanged.
    bool SetMax(int max);
    void SetPosition(int position);
    void StepBy(int delta);

    // position * 100 / max rounded down; 0 when the maximum is 0.
    int Percent() const;

protected:
    virtual void PercentChanged(int /*percent*/) {}

private:
    void Update();

    int m_max = 100;
    int m_position = 0;
    int m_shownPercent = 0;
};

}  // namespace core
