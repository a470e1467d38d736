#pragma once

// The frame of a sheet: its header over a hairline, then a scrolling body of titled sections, each
// a small capital title, a wrapped note and its cards.

#include <QList>
#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kv {

class SheetFrame
{
public:
    // Lays out `sheet`; the body's items stand `spacing` apart. `button` is taken over by the header.
    SheetFrame(QWidget* sheet, const QString& symbol, const QString& title, const QString& purpose,
               QWidget* button, int spacing);

    QWidget* body() const { return m_body; }
    QVBoxLayout* items() const { return m_items; }
    // A titled section of the body holding `cards`, which it takes over; added to the items.
    QWidget* addSection(const QString& title, const QString& note, const QList<QWidget*>& cards);
    // Ends the body with a stretch and hands it to the scroll area; call once, after the last item.
    void finish();

private:
    QVBoxLayout* m_column = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_items = nullptr;
};

} // namespace kv
