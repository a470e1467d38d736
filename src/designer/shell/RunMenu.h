#pragma once

// The toolbar's run-on-phone menu: runs the project on a simulator or phone, fetches the reports
// written on the phone, turns live run on and off and refreshes the device list. It keeps no
// state of its own: it follows the store's device runner and live run.

#include "store/ProjectStore.h"

#include <QColor>
#include <QToolButton>

#include <optional>

class QLabel;
class QMenu;

namespace kv {

class RunMenu final : public QToolButton
{
    Q_OBJECT
public:
    // The standard orange of a warning dot.
    static QColor warningOrange() { return QColor(0xFF, 0x95, 0x00); }

    explicit RunMenu(ProjectStore& store, QWidget* parent = nullptr);

    // "Run", "Live" or the progress of a run under way.
    QString labelText() const;
    // The live dot's colour; none while live run is off.
    std::optional<QColor> dotColour() const;
    // A device's title in the groups: its name, and "  ·  canvas size" after a simulator named
    // like the canvas's phone model.
    QString deviceTitle(const RunDevice& device) const;

    // Builds the menu anew from the runner and the live run.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    // The keyboard's mark is the accent ring, not the platform's thin dark box; Return opens the
    // menu as Space does.
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshLook();

    ProjectStore& m_store;
    QMenu* m_menu = nullptr;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_dot = nullptr;
    bool m_shown = false;
};

} // namespace kv
