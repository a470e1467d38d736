#pragma once

// A field for a symbol name: a button showing the symbol that opens a menu of symbols; choosing
// one hands its name to the caller. It keeps no value of its own besides what it shows.

#include <QToolButton>

#include <functional>

namespace kv {

class SymbolMenuField final : public QToolButton
{
    Q_OBJECT
public:
    SymbolMenuField(std::function<void(const QString&)> write, QWidget* parent = nullptr);
    const QString& symbolName() const { return m_name; }
    void setSymbolName(const QString& name);
    // Chooses a symbol as a pick in the menu does.
    void choose(const QString& name);
    // The names offered in the menu.
    static const QStringList& offered();

private:
    QString m_name;
    std::function<void(const QString&)> m_write;
};

} // namespace kv
