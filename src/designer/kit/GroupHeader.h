#pragma once

// The heading of a group of rows, in tracked capitals.

#include <QWidget>

namespace kv {

class GroupHeader final : public QWidget
{
    Q_OBJECT
public:
    explicit GroupHeader(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    // What is drawn: the title upper-cased.
    QString shownText() const { return m_title.toUpper(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace kv
