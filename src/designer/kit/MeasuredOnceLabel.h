#pragma once

// A label whose size hints and heights are measured once for everything they depend on (its text,
// font, format, wrapping, alignment, margins, limits and style) and shared by every label of the
// process alike: the rows of a list that show the same symbol or the same words, and a window opened
// again, ask for sizes and heights a label lays the text out anew for each time. Every answer is the
// one a plain label gives; a label showing a picture is measured by the label itself.

#include <QFont>
#include <QLabel>

#include <array>
#include <optional>

namespace kv {

class MeasuredOnceLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MeasuredOnceLabel(const QString& text, QWidget* parent = nullptr);
    ~MeasuredOnceLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // Everything a label's sizes follow.
    struct Measured
    {
        QString text;
        QFont font;
        const void* style = nullptr;
        std::array<int, 18> settings{};
        bool operator==(const Measured&) const = default;
    };

private:
    // What the label's sizes follow now; none for a label the label itself must measure.
    std::optional<Measured> measuredNow() const;
    // The preferred and the least size, from the shared measurements, measured now where missing.
    std::optional<std::pair<QSize, QSize>> sharedHints() const;

    // The last measurement this label took, and what it followed.
    mutable std::optional<Measured> m_measured;
    mutable std::pair<QSize, QSize> m_hints;
};

size_t qHash(const MeasuredOnceLabel::Measured& measured, size_t seed = 0) noexcept;

} // namespace kv
