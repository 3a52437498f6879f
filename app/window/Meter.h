#pragma once

class QWidget;

// The needle meter bound to the hidden static 1026. The player makes, binds and destroys
// it, but never shows it or gives it a value.
class CMeter final {
public:
    void Bind(QWidget* control) { m_pControl = control; }
    QWidget* Control() const { return m_pControl; }

private:
    QWidget* m_pControl = nullptr;
};

// The chart of the track. Made and destroyed with the window; never built or drawn.
class CTrackGraph final {
public:
    bool IsIdle() const { return m_nPoints == 0; }

private:
    int m_nPoints = 0;
};
