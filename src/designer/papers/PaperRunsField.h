#pragma once

// The editor of a paper text: its runs in order as a wrapping line, each word run a small text
// field and each placeholder a tinted capsule with a remove mark, then a menu that appends a
// placeholder and a button that appends words. Every edit is handed to the caller as the whole new
// list; the field keeps no copy of its own beyond what its text fields show.

#include "core/models/papers/PaperBlock.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;

namespace kv {

class RunFlow;

// A titled list of placeholder names offered in the runs field's menu.
struct PaperChipGroup
{
    QString title;
    QStringList names;
    bool operator==(const PaperChipGroup&) const = default;
};

// The field of one word run: as wide as its text, at least 26 points.
class RunTextField final : public QLineEdit
{
    Q_OBJECT
public:
    RunTextField(std::function<void(const QString&)> change, std::function<void()> remove,
                 QWidget* parent = nullptr);
    // The run's text as the list holds it; taken in when it differs from what is typed.
    void showText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(const QString&)> m_change;
    std::function<void()> m_remove;
};

// One placeholder as a capsule with its name and a remove mark.
class RunChip final : public QWidget
{
    Q_OBJECT
public:
    RunChip(std::function<void()> remove, QWidget* parent = nullptr);
    void showName(const QString& name);
    const QString& name() const { return m_name; }
    // A placeholder no group offers any more (a deleted column or variable) is drawn grey, struck
    // through; it prints empty.
    void setMissing(bool missing);
    bool isMissing() const { return m_missing; }
    QToolButton* removeButton() const { return m_remove; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_name;
    bool m_missing = false;
    QToolButton* m_remove = nullptr;
};

class PaperRunsField final : public QWidget
{
    Q_OBJECT
public:
    PaperRunsField(QString placeholder, std::function<void(const QList<PaperRun>&)> change,
                   QWidget* parent = nullptr);

    const QList<PaperRun>& runs() const { return m_runs; }
    // Shows the runs, keeping the views of the positions whose kind did not change. Without any
    // run it shows one empty words field, ready to be typed into.
    void setRuns(const QList<PaperRun>& runs);
    const QList<PaperChipGroup>& chips() const { return m_chips; }
    void setChips(const QList<PaperChipGroup>& chips);

    // The view of the run at the position: a RunTextField or a RunChip.
    QWidget* runView(qsizetype index) const;
    QToolButton* placeholderButton() const { return m_placeholderButton; }
    QToolButton* wordsButton() const { return m_wordsButton; }
    QMenu* placeholderMenu() const { return m_menu; }

private:
    void edit(const std::function<void(QList<PaperRun>&)>& change);
    void rebuildMenu();
    QWidget* makeView(qsizetype index, bool chip);

    QString m_placeholder;
    std::function<void(const QList<PaperRun>&)> m_change;
    QList<PaperRun> m_runs;
    QList<PaperChipGroup> m_chips;
    QList<QWidget*> m_views;
    RunFlow* m_flow = nullptr;
    QWidget* m_addBar = nullptr;
    QToolButton* m_placeholderButton = nullptr;
    QToolButton* m_wordsButton = nullptr;
    QMenu* m_menu = nullptr;
    // Words asked for by the words button take the keyboard once they are shown.
    bool m_focusWords = false;
};

} // namespace kv
