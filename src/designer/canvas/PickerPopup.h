#pragma once

// The list a menu picker of the playing app opens: one column that scrolls, however many options
// there are, below the picker (above it where the screen ends first), with the chosen option
// marked. A long list of countries stays a list a person can scroll, not a menu of columns spread
// over the whole screen.

#include <QListWidget>

#include <functional>

namespace kv {

class PickerPopup final : public QListWidget
{
    Q_OBJECT
public:
    // At most this many options show at once; more scroll.
    static constexpr int visibleRows = 12;

    // `anchor` is the picker's place on the screen; `font` the phone's text at its zoom; `chosen`
    // gets the position of the option taken.
    PickerPopup(const QStringList& options, qint64 current, const QRect& anchor, const QFont& font,
                std::function<void(qint64)> chosen, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void take(QListWidgetItem* item);
    void place(const QRect& anchor);
    std::function<void(qint64)> m_chosen;
};

} // namespace kv
