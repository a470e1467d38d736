#pragma once

// A label of plain text that does not wrap, measured once: a label asks its text's bounds three
// times for its two size hints (at its preferred width, at no width and at the widest), which for
// text that never wraps are one and the same; this one lays the text out once for a text, font,
// alignment and margins and answers both hints from it. Each answer is the one a plain label gives;
// wrapping, rich or selectable text, pictures, mnemonics and frames are measured by the label itself.

#include "designer/kit/LabelLook.h"

#include <QLabel>

#include <optional>

namespace kv {

class PlainLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
    explicit PlainLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct Measured
    {
        LabelLook look;
        QSize size;
    };
    // Whether the label's text is the kind whose size does not depend on the width offered.
    bool measuresOnce() const;
    QSize measuredSize() const;

    mutable std::optional<Measured> m_measured;
};

} // namespace kv
