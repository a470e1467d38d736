#pragma once

// The field kit of the designer's forms: a labelled row, and the one-line text field most rows hold.

#include <QWidget>

class QLineEdit;

namespace kv {

// One labelled row of a form: the label right-aligned in a fixed column, the content filling the rest.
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

// A one-line text field, monospaced where it holds codes and keys; edits are announced as typed.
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
