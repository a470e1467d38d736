#pragma once

// What the right pane of the "Design with AI" window shows: the design being written (table chips
// and forming screen cards as the reply arrives), the plan that came back (its title row, what
// changed, areas, screens, tables, what it reaches for, and what could not be built or exported),
// and, with nothing designed yet, an invitation with three example businesses.

#include "ai/AIDesignSession.h"

#include <QLayout>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kv {

class DesignerSettings;

// Cards side by side in as many columns of at least the minimum width as fit; rows as tall as
// their tallest card.
class AdaptiveGrid final : public QLayout
{
public:
    AdaptiveGrid(int minimumColumn, int spacing, QWidget* parent = nullptr);
    ~AdaptiveGrid() override;

    int columnsFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

private:
    int place(const QRect& rect, bool apply) const;

    int m_minimum;
    int m_spacing;
    QList<QLayoutItem*> m_items;
};

// A rounded chip: a symbol, a name and an optional detail.
class DesignChip final : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { table, area, capability };
    DesignChip(Kind kind, const QString& symbol, const QString& name, const QString& detail, QWidget* parent = nullptr);
    Kind kind() const { return m_kind; }
    QString symbolName() const { return m_symbol; }
    QString name() const { return m_name; }
    QString detail() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QString m_symbol;
    QString m_name;
    QString m_detail;
};

// A section heading: the word in tracked capitals.
QLabel* designHeading(const QString& word, const QColor& colour, QWidget* parent);

class ScreenCard;

class WritingPreview final : public QWidget
{
    Q_OBJECT
public:
    explicit WritingPreview(QWidget* parent = nullptr);
    // Shows what the glimpse holds. The screen cards stay in place; a card for a newly recognised
    // screen arrives with the pane's motion while the preview is on screen.
    void display(const AIDesigner::Glimpse& glimpse);
    // The screen cards, in order of the titles.
    const QList<ScreenCard*>& screenCards() const { return m_cards; }

private:
    void showTables(const QStringList& names, int count);
    void showScreens(const QStringList& titles);

    QLabel* m_waiting = nullptr;
    QLabel* m_tablesHeading = nullptr;
    QWidget* m_tables = nullptr;
    QLayout* m_tableChips = nullptr;
    QLabel* m_screensHeading = nullptr;
    QWidget* m_screens = nullptr;
    QLayout* m_screenGrid = nullptr;
    QList<ScreenCard*> m_cards;
    std::optional<std::pair<QStringList, int>> m_shownTables;
};

class PlanView final : public QWidget
{
    Q_OBJECT
public:
    explicit PlanView(QWidget* parent = nullptr);
    void display(const AIDesignSession& session);

private:
    QVBoxLayout* m_layout = nullptr;
};

class EmptyState final : public QWidget
{
    Q_OBJECT
public:
    // Choosing a card hands its prompt over.
    EmptyState(std::function<void(const QString& prompt)> choose, QWidget* parent = nullptr);
    void setCardsEnabled(bool enabled);

private:
    QList<QWidget*> m_cards;
};

} // namespace kv
