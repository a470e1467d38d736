#include "designer/inspector/InspectorRowFit.h"

#include "designer/inspector/FittedLabel.h"
#include "designer/kit/FieldKit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace kv::InspectorRowFit {

namespace {

const char* const inspectorRowStackedKey = "kvInspectorRowStacked";
const char* const inspectorRowWatchedKey = "kvInspectorRowWatched";

// The width the widget wants so that no menu's chosen value, no file name and no object's name in it
// is shortened: a text that shares its line with others widens the widget by what it lacks, one on a
// line of its own wants its whole width.
int inspectorRowWanted(QWidget* widget)
{
    if (!widget) return 0;
    const int least = std::max(widget->minimumSizeHint().width(), widget->minimumWidth());
    int wanted = least;
    QList<QWidget*> inside = widget->findChildren<QWidget*>();
    inside.prepend(widget);
    for (QWidget* text : std::as_const(inside)) {
        if (text != widget && !text->isVisibleTo(widget)) continue;
        const auto* elided = qobject_cast<FittedLabel*>(text);
        const auto* field = qobject_cast<InspectorCommitField*>(text);
        if (!qobject_cast<InspectorMenu*>(text) && !(elided && elided->wantsWholeText()) &&
            !(field && field->wantsWholeText()))
            continue;
        const int whole = field ? field->widthShowing(field->value()) : text->sizeHint().width();
        const int lacking = std::max(0, whole - std::max(0, text->minimumSizeHint().width()));
        const auto* line = text == widget ? nullptr : qobject_cast<QBoxLayout*>(text->parentWidget()->layout());
        const bool alone = line && line->indexOf(text) >= 0 &&
                           (line->direction() == QBoxLayout::TopToBottom || line->direction() == QBoxLayout::BottomToTop);
        wanted = std::max(wanted, alone ? whole : least + lacking);
    }
    return wanted;
}

class InspectorRowWatcher final : public QObject
{
public:
    InspectorRowWatcher(InspectorRow* row, QLabel* caption, QBoxLayout* layout)
        : QObject(row), m_row(row), m_caption(caption), m_layout(layout),
          m_captionWidth(caption->minimumWidth())
    {
        row->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_row && !m_fitting &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest ||
             event->type() == QEvent::Show))
            fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit()
    {
        if (!m_caption) return;
        m_fitting = true;
        const QMargins margins = m_layout->contentsMargins();
        // What stands beside the label: the least each takes, and a menu also wants its value whole.
        int least = 0, wanted = 0, widest = 1, count = 0;
        for (int index = 0; index < m_layout->count(); ++index) {
            QLayoutItem* item = m_layout->itemAt(index);
            if (item->widget() == m_caption || item->isEmpty()) continue;
            const int itemLeast = item->minimumSize().width();
            const int itemWanted = std::max(itemLeast, inspectorRowWanted(item->widget()));
            least += itemLeast;
            wanted += itemWanted;
            widest = std::max(widest, itemLeast);
            ++count;
        }
        if (count > 1) wanted += (count - 1) * m_layout->spacing();
        // Stacked, the row is as narrow as its widest field: it never widens the pane.
        const int rowLeast = margins.left() + margins.right() + widest;
        if (m_row->minimumWidth() != rowLeast) m_row->setMinimumWidth(rowLeast);
        const int beside = m_row->width() - margins.left() - margins.right() - m_captionWidth - m_layout->spacing();
        const bool stack = wanted > beside;
        if (stack != m_row->property(inspectorRowStackedKey).toBool()) {
            m_row->setProperty(inspectorRowStackedKey, stack);
            if (stack) {
                m_layout->setDirection(QBoxLayout::TopToBottom);
                m_caption->setMinimumWidth(0);
                m_caption->setMaximumWidth(QWIDGETSIZE_MAX);
                m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                m_layout->setAlignment(m_caption, Qt::Alignment());
            } else {
                m_layout->setDirection(QBoxLayout::LeftToRight);
                m_caption->setFixedWidth(m_captionWidth);
                m_caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
                m_layout->setAlignment(m_caption, Qt::AlignTop);
            }
            m_layout->activate();
        }
        m_fitting = false;
    }

    InspectorRow* m_row;
    QPointer<QLabel> m_caption;
    QBoxLayout* m_layout;
    int m_captionWidth;
    bool m_fitting = false;
};

} // namespace

void watchRows(QWidget* column)
{
    if (!column) return;
    for (auto* row : column->findChildren<InspectorRow*>()) {
        if (row->property(inspectorRowWatchedKey).toBool()) continue;
        auto* layout = qobject_cast<QBoxLayout*>(row->layout());
        auto* caption = row->findChild<QLabel*>(u"rowLabel"_qs, Qt::FindDirectChildrenOnly);
        // A row without a label of its own (an entry of a list) has nothing to move.
        if (!layout || !caption || caption->text().isEmpty()) continue;
        row->setProperty(inspectorRowWatchedKey, true);
        new InspectorRowWatcher(row, caption, layout);
    }
}

bool isStacked(const InspectorRow& row)
{
    return row.property(inspectorRowStackedKey).toBool();
}

} // namespace kv::InspectorRowFit
