#pragma once

// A text on one line, shortened with an ellipsis to the width its row gives it, the whole text in
// its tooltip then. An imported file's name wants its whole width: a row that has more room under
// its label than beside it puts the name there.

#include "designer/kit/ElidedLabel.h"

namespace kv {

class FittedLabel final : public ElidedLabel
{
    Q_OBJECT
public:
    FittedLabel(const QString& text, Qt::TextElideMode mode, bool wantsWholeText, QWidget* parent = nullptr);
    // An imported file's name in the note font: shortened in its middle, and wanting its whole width.
    static FittedLabel* fileName(const QString& file, QWidget* parent);
    void setText(const QString& text) { setFullText(text); }
    bool wantsWholeText() const { return m_wantsWholeText; }
    QSize minimumSizeHint() const override;

private:
    bool m_wantsWholeText;
};

} // namespace kv
