#pragma once

// A one-point rule in the hairline colour: across its container (the default), or down it.

#include <QWidget>

namespace kv {

class Hairline : public QWidget
{
    Q_OBJECT
public:
    explicit Hairline(QWidget* parent = nullptr) : Hairline(Qt::Horizontal, parent) {}
    Hairline(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The rule between two columns.
class VerticalHairline final : public Hairline
{
    Q_OBJECT
public:
    explicit VerticalHairline(QWidget* parent = nullptr) : Hairline(Qt::Vertical, parent) {}
};

} // namespace kv
