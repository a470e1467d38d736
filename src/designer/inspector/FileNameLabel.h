#pragma once

// The name of an imported file on one line: shortened in the middle to the width the row gives it,
// the whole name in its tooltip and its text.

#include <QLabel>

namespace kv {

class FileNameLabel final : public QLabel
{
    Q_OBJECT
public:
    FileNameLabel(const QString& name, QWidget* parent = nullptr);
    // The name as drawn at the label's width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kv
