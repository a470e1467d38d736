#pragma once

// The short message at the bottom of the designer window. It shows whatever message it is given
// and asks for it to be cleared once a text has been shown 2.4 seconds unchanged; setting the text
// already shown does not lengthen its time.

#include "designer/kit/SingleShotTimer.h"
#include "store/StoreEdit.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace kv {

class StatusPill final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int showsFor = 2400; // milliseconds, for a text of a few words
    // How long a text shows: a longer sentence (one that names a folder) stays long enough to be
    // noticed and read to its end at a slow pace, up to twelve seconds.
    static int shownFor(const QString& text);

    // `clear` is called when a text has been shown its full time; none: the system timer.
    StatusPill(std::function<void()> clear, std::unique_ptr<SingleShotTimer> timer = nullptr,
               QWidget* parent = nullptr);

    // What a message tells, as the store hands it with the message: each kind has its own symbol
    // and colour.
    using Kind = StoreStatusKind;

    // The message to show and what it tells; none hides the pill.
    void setMessage(const std::optional<QString>& message, Kind kind = Kind::warning);
    const std::optional<QString>& message() const { return m_message; }
    Kind kind() const { return m_kind; }
    // The symbol the pill shows now.
    QString systemImage() const;
    // Sized to its text in one line, or, where that is wider than the room, to the room with the
    // text wrapped.
    void fitWidth(int room);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_clear;
    std::unique_ptr<SingleShotTimer> m_timer;
    std::optional<QString> m_message;
    Kind m_kind = Kind::warning;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace kv
