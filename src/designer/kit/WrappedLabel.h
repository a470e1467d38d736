#pragma once

// A label whose words wrap at its width, measured cheaply: its plain text is shaped once (for a
// text, font, format, alignment and margins) and only broken into lines again for each width asked,
// where a label would lay the whole text out anew for every width and for each of its size hints.
// Each answer is the one a plain wrapping label gives; rich or selectable text, mnemonics and frames
// are measured by the label itself.

#include "designer/kit/LabelLook.h"

#include <QHash>
#include <QLabel>

#include <memory>
#include <optional>

class QTextLayout;

namespace kv {

class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(const QString& text, QWidget* parent = nullptr);
    ~WrappedLabel() override;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    struct Measured
    {
        LabelLook look;
        Qt::TextFormat format = Qt::AutoText;
        int indent = 0;
        int maximumWidth = 0;
        bool operator==(const Measured&) const = default;
    };
    Measured measuredNow() const;
    // Forgets every measurement once anything measured has changed.
    void refresh() const;
    // Whether the text is plain, left- and top-aligned, not selectable, unframed and without a buddy:
    // the kind whose lines are laid out from one shaping.
    bool measuresItself() const;
    // Whether its lines are broken from that one shaping, whichever side they are set against: the
    // heights for a width are then the label's.
    bool breaksItself() const;
    // The size the label takes at a width (-1: the shape it prefers), as the label reckons it.
    QSize sizeForWidth(int width) const;
    // The text's bounds wrapped at a width, in whole pixels from the top left.
    QSize textSize(int width) const;

    mutable Measured m_measured;
    mutable QHash<int, int> m_heights;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable std::optional<std::pair<QSize, QSize>> m_hints;
};

} // namespace kv
