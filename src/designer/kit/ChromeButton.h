#pragma once

// The designer's small flat button: an optional symbol and an optional title, clear until the
// pointer is over it, or filled with the accent for the main action of a group.

#include <QAbstractButton>
#include <QStringList>

class QBoxLayout;

#include <functional>
#include <optional>

namespace kv {

class ChromeButton final : public QAbstractButton
{
    Q_OBJECT
public:
    ChromeButton(QString title, std::optional<QString> systemImage, bool isProminent = false,
                 std::function<void()> action = {}, QWidget* parent = nullptr);

    // The "Close" of a window of its own: it closes the window it stands in, and Ctrl+W does the
    // same while that window is in front.
    static ChromeButton* windowClose(QWidget* parent);
    // Ends a window's column with a hairline and a row holding its "Close" at the right, for
    // windows whose content has no Close of its own.
    static ChromeButton* addWindowCloseRow(QBoxLayout& column, QWidget* parent);

    QString title() const { return text(); }
    void setTitle(const QString& title);
    // The titles the button takes in turn: while it shows a title it keeps the room of the widest,
    // so that a changing word moves nothing beside it.
    void setTitlesInTurn(QStringList titles);
    const std::optional<QString>& systemImage() const { return m_systemImage; }
    void setSystemImage(std::optional<QString> systemImage);
    bool isProminent() const { return m_isProminent; }
    bool isHovering() const { return m_isHovering; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // Points of padding left and right of the label: 8 with a title, 5 for a symbol alone.
    int horizontalPadding() const { return text().isEmpty() ? 5 : 8; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<QString> m_systemImage;
    QStringList m_titlesInTurn;
    bool m_isProminent = false;
    bool m_isHovering = false;
    std::function<void()> m_action;
};

} // namespace kv
