#pragma once

// What the data sheet shows while the project has no table: a short note and the button that makes
// the first table and shows it.

#include <QWidget>

namespace kv {

class ChromeButton;
class DataSheetView;

class NoTablesView final : public QWidget
{
    Q_OBJECT
public:
    explicit NoTablesView(DataSheetView& sheet, QWidget* parent = nullptr);

    ChromeButton* addButton() const { return m_add; }

private:
    DataSheetView& m_sheet;
    ChromeButton* m_add = nullptr;
};

} // namespace kv
