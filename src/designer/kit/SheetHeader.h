#pragma once

// The head of a sheet: its symbol in the accent colour, the title over one line that says what the
// sheet is for, and the sheet's button on the right.

#include <QWidget>

namespace kv {

class SheetHeader final : public QWidget
{
public:
    // `button` is taken over by the header.
    SheetHeader(const QString& symbol, const QString& title, const QString& purpose, QWidget* button,
                QWidget* parent);
};

} // namespace kv
