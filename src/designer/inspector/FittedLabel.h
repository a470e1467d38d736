#pragma once

// A text on one line, shortened with an ellipsis to the width its row gives it; the whole text is
// its text and its tooltip. An imported file's name wants its whole width: a row that has more room
// under its label than beside it puts the name there.

#include <QLabel>

namespace kv {

class FittedLabel final : public QLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString& text, Qt::TextElideMode mode, bool wantsWholeText, QWidget* parent = nullptr);
    // An imported file's name in the note font: shortened in its middle, and wanting its whole width.
    static FittedLabel* fileName(const QString& file, QWidget* parent);
    void setText(const QString& text);
    // The text as drawn at the label's width.
    QString shownText() const;
    bool wantsWholeText() const { return m_wantsWholeText; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode;
    bool m_wantsWholeText;
};

} // namespace kv
