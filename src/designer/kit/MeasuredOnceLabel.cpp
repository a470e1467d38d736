/*
 * Answers a label's size queries from two hash tables shared by the process. measuredNow() gathers
 * what the sizes depend on into a key, or gives none when QLabel must answer directly.
 * sharedHints() tries the label's own last key, then the table, and only then measures;
 * heightForWidth() uses the second table, whose key also holds the width.
 */
#include "designer/kit/MeasuredOnceLabel.h"

#include <QHash>
#include <QMovie>
#include <QPicture>

namespace kv {

namespace {

// Measurements of labels alike, kept for the process; forgotten all at once when there are many.
constexpr qsizetype mostMeasurements = 4096;

// No lock guards either table: they rely on Qt's rule that widgets are used from the GUI thread
// alone.
QHash<MeasuredOnceLabel::Measured, std::pair<QSize, QSize>>& measuredHints()
{
    static QHash<MeasuredOnceLabel::Measured, std::pair<QSize, QSize>> hints;
    return hints;
}

// The heights of labels alike at a width.
QHash<std::pair<MeasuredOnceLabel::Measured, int>, int>& measuredHeights()
{
    static QHash<std::pair<MeasuredOnceLabel::Measured, int>, int> heights;
    return heights;
}

} // namespace

size_t qHash(const MeasuredOnceLabel::Measured& measured, size_t seed) noexcept
{
    // Each step seeds the next, so the order of the settings counts: a left margin of 4 hashes
    // differently from a top margin of 4. Whatever is hashed here must also be compared by
    // operator==, so that equal keys hash alike.
    size_t hash = qHashMulti(seed, measured.text, measured.font, measured.style);
    for (const int setting : measured.settings)
        hash = qHashMulti(hash, setting);
    return hash;
}

MeasuredOnceLabel::MeasuredOnceLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

MeasuredOnceLabel::~MeasuredOnceLabel() = default;

std::optional<MeasuredOnceLabel::Measured> MeasuredOnceLabel::measuredNow() const
{
    // Polishing can change the font, so it has to come before the key is read.
    ensurePolished();
    // The key holds nothing of an image, so two labels with different images could otherwise share
    // one size.
    if (!pixmap().isNull() || movie() || !picture().isNull()) return std::nullopt;
    const QMargins margins = contentsMargins();
    const QSize least = minimumSize();
    return Measured{text(),
                    font(),
                    style(),
                    {logicalDpiX(), logicalDpiY(), int(textFormat()), int(wordWrap()), int(alignment()),
                     int(layoutDirection()), int(textInteractionFlags()), int(buddy() != nullptr), frameWidth(),
                     margin(), indent(), margins.left(), margins.top(), margins.right(), margins.bottom(),
                     least.width(), least.height(), maximumWidth()}};
}

std::optional<std::pair<QSize, QSize>> MeasuredOnceLabel::sharedHints() const
{
    auto now = measuredNow();
    if (!now) {
        m_measured.reset();
        return std::nullopt;
    }
    // This spares a label that has not changed the hashing and the lookup.
    if (m_measured == now) return m_hints;
    auto& hints = measuredHints();
    if (const auto found = hints.constFind(*now); found != hints.cend()) {
        m_hints = *found;
    } else {
        if (hints.size() >= mostMeasurements) hints.clear();
        // The calls name QLabel because the overrides would come straight back here without end.
        m_hints = {QLabel::sizeHint(), QLabel::minimumSizeHint()};
        hints.insert(*now, m_hints);
    }
    // The key is moved from only now, after the lookup and the insertion have used it.
    m_measured = std::move(now);
    return m_hints;
}

QSize MeasuredOnceLabel::sizeHint() const
{
    if (const auto hints = sharedHints()) return hints->first;
    return QLabel::sizeHint();
}

QSize MeasuredOnceLabel::minimumSizeHint() const
{
    if (const auto hints = sharedHints()) return hints->second;
    return QLabel::minimumSizeHint();
}

int MeasuredOnceLabel::heightForWidth(int width) const
{
    auto now = measuredNow();
    if (!now) return QLabel::heightForWidth(width);
    auto& heights = measuredHeights();
    std::pair<Measured, int> at{std::move(*now), width};
    if (const auto found = heights.constFind(at); found != heights.cend()) return *found;
    // Emptying the table just before an insertion keeps it within the limit; the found entry's
    // iterator is out of use by then.
    if (heights.size() >= mostMeasurements) heights.clear();
    const int height = QLabel::heightForWidth(width);
    heights.insert(std::move(at), height);
    return height;
}

} // namespace kv
