#pragma once

// A titled panel: a 30-point header bar with the title in tracked capitals and an accessory at
// its right end, a hairline, then the content, all on the panel colour.

#include <QWidget>

class QHBoxLayout;

namespace kv {

class Pane final : public QWidget
{
    Q_OBJECT
public:
    Pane(QString title, QWidget* content, QWidget* accessory = nullptr, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    // The title as the header shows it.
    QString shownTitle() const { return m_title.toUpper(); }
    QWidget* content() const { return m_content; }
    QWidget* accessory() const { return m_accessory; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QWidget* m_content = nullptr;
    QWidget* m_accessory = nullptr;
};

} // namespace kv
