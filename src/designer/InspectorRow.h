#pragma once

// One labelled row of a form: the label in a fixed column, the content filling the rest.

#include <QWidget>

namespace kv {

class InspectorRow final : public QWidget
{
    Q_OBJECT
public:
    InspectorRow(const QString& label, QWidget* content, QWidget* parent = nullptr);
    QString label() const;
    QWidget* content() const { return m_content; }

private:
    QWidget* m_content = nullptr;
};

} // namespace kv
