#pragma once

// A label whose words wrap at its width, its height for a width measured once: a layout asks for
// the height of one width several times while it settles, and each answer would lay the text out
// anew. A new text, font, format, alignment or margin is measured afresh.

#include <QHash>
#include <QLabel>

namespace kv {

class WrappedLabel final : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

private:
    struct Measured
    {
        QString text;
        QFont font;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        bool operator==(const Measured&) const = default;
    };
    Measured measuredNow() const;

    mutable Measured m_measured;
    mutable QHash<int, int> m_heights;
};

} // namespace kv
