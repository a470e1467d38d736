#pragma once

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

namespace kv {

// What a label's measured size depends on besides the width it is offered: kept beside a
// measurement, so that the text is measured again only once one of these has changed.
struct LabelLook
{
    QString text;
    QFont font;
    Qt::Alignment alignment;
    QMargins margins;
    int margin = 0;
    QSize minimum;

    static LabelLook of(const QLabel& label)
    {
        return {label.text(), label.font(), label.alignment(), label.contentsMargins(), label.margin(),
                label.minimumSize()};
    }
    bool operator==(const LabelLook&) const = default;
};

} // namespace kv
