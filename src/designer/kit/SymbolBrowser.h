#pragma once

// Choosing a system symbol name: the browser (a search field above the library's symbols in
// groups) and the field (a chip with the symbol and its name that opens the browser in a popover).
// Both only read and write the name they are given; what a change means is the owner's business.

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLineEdit;
class QScrollArea;

namespace kv {

class ChromeButton;

// One symbol of the browser's grid.
class SymbolCell : public QAbstractButton
{
    Q_OBJECT
public:
    SymbolCell(const QString& name, bool selected, QWidget* parent = nullptr);
    const QString& name() const { return m_name; }
    bool isSelectedSymbol() const { return m_selected; }
    QSize sizeHint() const override { return {30, 28}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_name;
    bool m_selected;
};

class SymbolBrowser : public QWidget
{
    Q_OBJECT
public:
    using Read = std::function<QString()>;
    using Write = std::function<void(const QString&)>;

    // `symbol` reads and writes the bound name; `close` ends the popover after a pick.
    SymbolBrowser(Read read, Write write, std::function<void()> close, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    // The group headings shown now, and the cells.
    QStringList groupTitles() const;
    QList<SymbolCell*> cells() const;
    SymbolCell* cell(const QString& name) const;
    // The message shown when nothing matches; empty while something does.
    QString emptyMessage() const;

    void pick(const QString& name);
    void refresh();

private:
    Read m_read;
    Write m_write;
    std::function<void()> m_close;
    QLineEdit* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
};

class SymbolField : public QWidget
{
    Q_OBJECT
public:
    SymbolField(SymbolBrowser::Read read, SymbolBrowser::Write write, bool allowsEmpty, QWidget* parent = nullptr);
    ~SymbolField() override;

    QAbstractButton* chip() const { return m_chip; }
    ChromeButton* clearButton() const { return m_clear; }
    // The browser while the popover is open; null otherwise.
    SymbolBrowser* browser() const { return m_browser; }
    bool isBrowsing() const { return m_browser != nullptr; }
    // What the chip shows: the symbol name and the words beside it.
    QString shownSymbol() const;
    QString shownName() const;
    QString symbol() const { return m_read ? m_read() : QString(); }

    void clear();
    void browse();
    void closeBrowser();
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SymbolBrowser::Read m_read;
    SymbolBrowser::Write m_write;
    bool m_allowsEmpty;
    QAbstractButton* m_chip = nullptr;
    ChromeButton* m_clear = nullptr;
    QWidget* m_popover = nullptr;
    SymbolBrowser* m_browser = nullptr;
};

} // namespace kv
