#pragma once

// The middle of the designer window. Until the phone canvas takes its place it shows the current
// screen's name on the canvas colour.

#include "store/ProjectStore.h"

#include <QWidget>

namespace kv {

class CanvasArea final : public QWidget
{
    Q_OBJECT
public:
    explicit CanvasArea(ProjectStore& store, QWidget* parent = nullptr);
    // The text shown: the current screen's name, empty when the project has no screen.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProjectStore& m_store;
};

} // namespace kv
