#pragma once

// A list box drawn as a phone table: headings, rows in groups and a count line when not every
// row is shown. In design it shows the bound table's sample rows (or its own rows); in preview
// the runtime's rows, the selected row and the sorted column.

#include "designer/canvas/PhonePainter.h"

namespace kv {

class KListBox;

class ListBoxRenderer
{
public:
    static QList<QStringList> allRows(const KListBox& list, const CanvasContext& context);
    static qint64 totalRowCount(const KListBox& list, const QList<QStringList>& all,
                                const CanvasContext& context);
    // "1,000 of 60,000" when the list holds fewer rows than it stands for, else empty. Every row it
    // holds can be scrolled to, so the line agrees with the play's "Showing … of …" notice.
    static QString countLine(const KListBox& list, const CanvasContext& context);
    // The height of the list itself, without the count line.
    static double listHeight(const KListBox& list, const CanvasContext& context);
    static double height(const KListBox& list, const CanvasContext& context);
    static void paint(PhonePainter& painter, const std::shared_ptr<KListBox>& list, const QRectF& rect);
};

} // namespace kv
