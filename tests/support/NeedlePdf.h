#pragma once

// A small PDF of our own for the document board's tests: numbered A6 pages, the word "needle" on
// page 2 only.

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QString>

namespace kv::test {

inline QString writeNeedlePdf(const QString& folder, int pages, const QString& fileName)
{
    const QString path = folder + u'/' + fileName;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A6));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font;
    font.setPointSize(14);
    painter.setFont(font);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        painter.drawText(QPointF(20, 40), u"Page "_qs + QString::number(page));
        if (page == 2) painter.drawText(QPointF(20, 80), u"a needle in the hay"_qs);
    }
    painter.end();
    return path;
}

} // namespace kv::test
