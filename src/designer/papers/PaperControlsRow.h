#pragma once

// The row above the sheet being edited: its name, the table it prints from, its look, accent and
// density, then "Try" and the serial letter.

#include "core/models/papers/KelvasterPaper.h"

#include <QWidget>

class QToolButton;

namespace kv {

class ChromeButton;
class InspectorCommitField;
class InspectorMenu;
class ProjectStore;
class SegmentedPicker;

// The eight preset accents as round swatches; the paper's own is outlined.
class PaperAccentSwatches final : public QWidget
{
    Q_OBJECT
public:
    PaperAccentSwatches(ProjectStore& store, QWidget* parent = nullptr);
    static const QStringList& presets();
    void setPaper(KelvasterPaperPtr paper);
    QRect swatchRect(qsizetype index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ProjectStore& m_store;
    KelvasterPaperPtr m_paper;
};

class PaperControlsRow final : public QWidget
{
    Q_OBJECT
public:
    // `tried` hears the file of every PDF that "Try" or the serial letter made.
    PaperControlsRow(ProjectStore& store, std::function<void(const QString&)> tried, QWidget* parent = nullptr);
    void setPaper(KelvasterPaperPtr paper);

    InspectorCommitField* nameField() const { return m_name; }
    InspectorMenu* tableMenu() const { return m_table; }
    QToolButton* lookButton() const { return m_look; }
    PaperAccentSwatches* swatches() const { return m_swatches; }
    SegmentedPicker* densityPicker() const { return m_density; }
    ChromeButton* tryButton() const { return m_try; }
    ChromeButton* serialButton() const { return m_serial; }

private:
    void print(bool serial);

    ProjectStore& m_store;
    std::function<void(const QString&)> m_tried;
    KelvasterPaperPtr m_paper;
    InspectorCommitField* m_name = nullptr;
    InspectorMenu* m_table = nullptr;
    QToolButton* m_look = nullptr;
    PaperAccentSwatches* m_swatches = nullptr;
    SegmentedPicker* m_density = nullptr;
    ChromeButton* m_try = nullptr;
    ChromeButton* m_serial = nullptr;
};

} // namespace kv
