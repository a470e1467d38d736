#pragma once

// A one-line text field of the designer's forms, monospaced where it holds codes and keys.

#include <QWidget>

class QLineEdit;

namespace kv {

class InspectorTextField final : public QWidget
{
    Q_OBJECT
public:
    InspectorTextField(const QString& placeholder, bool monospaced, QWidget* parent = nullptr);
    QLineEdit* edit() const { return m_edit; }
    QString text() const;
    void setText(const QString& text);

signals:
    void textEdited(const QString& text);

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace kv
