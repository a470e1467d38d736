#pragma once

// The rows of the step picker: an offer row, a recipe tile, a verb row, a family header and a
// module row. Each is one plain button that paints the family badge beside its words.

#include "core/models/behaviour/ActionVerbGroup.h"

#include <QAbstractButton>

class QPainter;

namespace kv {

// The square badge of a family: its tint, rounded, with its symbol in white.
void paintFamilyBadge(QPainter& painter, const QRectF& square, ActionVerbGroup group);

class StepPickerRow : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Style { offer, tile, verb, familyHeader, module };
    // The lines a recipe tile's title has.
    static constexpr int tileTitleLines = 3;

    StepPickerRow(Style style, ActionVerbGroup group, const QString& title, const QString& detail,
                  QWidget* parent = nullptr);

    Style style() const { return m_style; }
    ActionVerbGroup group() const { return m_group; }
    QString title() const { return text(); }
    QString detail() const { return m_detail; }
    // A note in orange beside a verb ("asks for camera"); empty for none.
    void setNote(const QString& note);
    QString note() const { return m_note; }
    // The count and the open chevron of a family header.
    void setFamilyState(int count, bool open);
    bool isOpenFamily() const { return m_open; }
    void setIndent(int indent);

    // Where a recipe tile writes its title, centred in its lines.
    QRect tileTitleBox() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_style == Style::offer || m_style == Style::verb; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return picks the row that has the keyboard, as Space does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int badgeSize() const;
    QRect textArea(int width) const;

    Style m_style;
    ActionVerbGroup m_group;
    QString m_detail;
    QString m_note;
    int m_count = 0;
    bool m_open = false;
    int m_indent = 0;
};

} // namespace kv
