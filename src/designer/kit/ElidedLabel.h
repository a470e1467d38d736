#pragma once

// A one-line text that gives way when its room is narrow: drawn shortened with an ellipsis (at its
// end unless told otherwise), never widening its column past the edge, with the whole text in its
// tooltip while it is shortened. A tail of a given length (" · 2 events") stays whole; only the text
// before it is shortened.

#include "designer/kit/PlainLabel.h"

#include <optional>

namespace kv {

class ElidedLabel : public PlainLabel
{
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QFont& font, const QColor& ink, QWidget* parent = nullptr,
                qsizetype keptTail = 0);
    // In the font and ink it inherits.
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // Sets the whole text (QLabel::setText would leave the tooltip behind).
    void setFullText(const QString& text, qsizetype keptTail = 0);
    void setKeptTail(qsizetype keptTail);
    // Where the ellipsis goes: Qt::ElideRight, or Qt::ElideMiddle for a file's name whose end matters.
    void setElideMode(Qt::TextElideMode mode);
    QString tail() const { return text().right(m_keptTail); }
    // The text as drawn now, shortened or whole.
    QString shownText() const;
    bool isShortened() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshToolTip();

    struct Shown
    {
        QString text;
        QFont font;
        int width = 0;
        qsizetype keptTail = 0;
        Qt::TextElideMode mode = Qt::ElideRight;
        QString shown;
    };

    qsizetype m_keptTail = 0;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    mutable std::optional<Shown> m_shown;
};

} // namespace kv
