#pragma once

// The short message at the bottom of the designer window. It shows whatever message it is given
// and asks for it to be cleared once a text has been shown 2.4 seconds unchanged; setting the text
// already shown does not lengthen its time.

#include "designer/kit/SingleShotTimer.h"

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
    static constexpr int showsFor = 2400; // milliseconds

    // `clear` is called when a text has been shown its full time; none: the system timer.
    StatusPill(std::function<void()> clear, std::unique_ptr<SingleShotTimer> timer = nullptr,
               QWidget* parent = nullptr);

    // The message to show; none hides the pill.
    void setMessage(const std::optional<QString>& message);
    const std::optional<QString>& message() const { return m_message; }
    // What a message tells, each kind with its own symbol and colour: a thing done ("Saved …",
    // "Imported …", "Added …"), a step undone or redone, work under way ("Reading …"), and
    // everything else, which asks the person to look (a warning).
    enum class Kind { success, undo, redo, progress, warning };
    static Kind kindOf(const QString& message);
    // The symbol the pill shows now.
    QString systemImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_clear;
    std::unique_ptr<SingleShotTimer> m_timer;
    std::optional<QString> m_message;
    QLabel* m_symbol = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace kv
