#pragma once

// A paper form drawn as a picture, for the tests that read text off pictures: a white page with
// each line written in a large black font, one under the other. A tab in a line moves the rest of it
// far to the right, as the columns of a table stand. Drawing text needs a GUI application object.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace kv::test {

inline QImage formPicture(const QStringList& lines, QSize size = QSize(1400, 1000))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    painter.setFont(font);
    int baseline = 80;
    for (const QString& line : lines) {
        int left = 80;
        for (const QString& cell : line.split(QLatin1Char('\t'))) {
            painter.drawText(left, baseline, cell);
            left += 380;
        }
        baseline += 90;
    }
    return picture;
}

} // namespace kv::test
