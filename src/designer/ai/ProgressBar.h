#pragma once

// The thin bar of the writing banner: a fill as long as the share of the work done, or, while no
// share is known, a quarter-long segment sweeping from one end to the other and back.

#include <QWidget>

class QVariantAnimation;

namespace kv {

class ProgressBar final : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    double value() const { return m_value; }
    bool isIndeterminate() const { return m_indeterminate; }
    // A new value glides there; switching from the sweep to a fill jumps.
    void setProgress(double value, bool indeterminate);
    // Whether the sweep has started; once started it never stops while the bar exists.
    bool slides() const { return m_slide; }

    // Where the fill or the segment is drawn now, in the bar's coordinates.
    QRectF fillRect() const;

    QSize sizeHint() const override { return {200, 6}; }
    QSize minimumSizeHint() const override { return {12, 6}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void startSweep();

    double m_value = 0;
    double m_shownValue = 0;
    bool m_indeterminate = false;
    bool m_slide = false;
    double m_sweep = 0; // 0: at the left end, 1: flush with the right end
    QVariantAnimation* m_glide = nullptr;
    QVariantAnimation* m_sweeper = nullptr;
};

} // namespace kv
