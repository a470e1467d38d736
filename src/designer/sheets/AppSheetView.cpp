/*
 * Lays out the App Settings sheet and keeps its shown tab in step with the store. A pick on the
 * tab strip only writes the tab's name to the store; the store's appSheetTabChanged then brings
 * showTab, which drops the old body and builds a new one. Bodies are not kept between visits, so
 * whatever should outlast a switch has to be in the store. keepTyping ends an open edit before a
 * body or the sheet goes, and fitBody then gives the new body the height its wrapped text needs.
 */
#include "designer/sheets/AppSheetView.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/sheets/AccessTab.h"
#include "designer/sheets/AppEventsEditor.h"
#include "designer/sheets/AppTab.h"
#include "designer/sheets/AreasEditor.h"
#include "designer/sheets/CloudTab.h"
#include "designer/sheets/PreferencesEditor.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

const QStringList& AppSheetView::tabNames()
{
    // The order has to follow enum Tab, because tabNamed casts a position straight to a Tab:
    // "Areas" stands at 2 and Tab::areas is 2. A name moved here alone would open the wrong body.
    static const QStringList names = {u"App"_qs,    u"Events"_qs, u"Areas"_qs,
                                      u"Settings"_qs, u"Access"_qs, u"Cloud"_qs};
    return names;
}

AppSheetView::Tab AppSheetView::tabNamed(const QString& name)
{
    const auto index = tabNames().indexOf(name);
    return index < 0 ? Tab::app : Tab(index);
}

AppSheetView::AppSheetView(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"appSheet"_qs);
    // As tall as it is meant to be where the screen has the room; on a lower screen it gives up
    // height (its tabs scroll) rather than standing past the screen's edge with its frame.
    setFixedWidth(sheetSize.width());
    setMinimumHeight(leastHeight);
    setMaximumHeight(sheetSize.height());
    resize(sheetSize);
    Theme::paintAsWindow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 10, 14, 10);
    header->setSpacing(8);
    auto* symbol = new QLabel(Symbol::glyph(u"app.badge"_qs), this);
    symbol->setFont(Theme::font(Theme::Font::strong));
    Theme::setInk(symbol, Theme::accent());
    header->addWidget(symbol);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(Theme::label(u"App Settings"_qs, Theme::Font::title, Theme::Colour::ink, this));
    titles->addWidget(Theme::label(u"project.json"_qs, Theme::Font::smallCode, Theme::Colour::inkTertiary, this));
    header->addLayout(titles);
    header->addStretch(1);
    m_done = new ChromeButton(u"Done"_qs, u"checkmark"_qs, true, [this] {
        // The edit is ended first, while the sheet still stands, so the typed text is kept before
        // the store is told to close it.
        keepTyping(this);
        m_store.setShowsAppSheet(false);
    }, this);
    header->addWidget(m_done);
    column->addLayout(header);
    column->addWidget(new Hairline(this));

    auto* stripLine = new QHBoxLayout;
    stripLine->setContentsMargins(14, 8, 14, 8);
    m_strip = new SegmentedPicker(
        tabNames(), [this]() -> std::optional<qsizetype> { return qsizetype(tabNamed(m_store.appSheetTab())); },
        [this](qsizetype index) { m_store.setAppSheetTab(tabNames()[index]); }, this);
    stripLine->addWidget(m_strip);
    stripLine->addStretch(1);
    column->addLayout(stripLine);
    column->addWidget(new Hairline(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // With the bar always there the viewport's width does not change with the body's length, so
    // wrapped text is not measured again because a bar came or went.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget;
    Theme::paintAsWindow(inner);
    m_holder = new QVBoxLayout(inner);
    m_holder->setContentsMargins(16, 16, 16, 16);
    m_scroll->setWidget(inner);
    column->addWidget(m_scroll, 1);

    m_scroll->viewport()->installEventFilter(this);
    connect(&m_store, &ProjectStore::appSheetTabChanged, this, &AppSheetView::showTab);
    // Comes last: it uses the strip, the scroll area and the holder made above.
    showTab();
}

// The zero timer lets the event finish before fitBody measures, and the event still goes on to the
// viewport.
bool AppSheetView::eventFilter(QObject* watched, QEvent* event)
{
    // Wrapped notes need the height their width gives them; the scroll area alone would squeeze them.
    if (watched == m_scroll->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        QTimer::singleShot(0, this, &AppSheetView::fitBody);
    return QWidget::eventFilter(watched, event);
}

void AppSheetView::keepTyping(QWidget* within)
{
    // A text field keeps its text when its edit ends; taking the keyboard from it ends that edit
    // before its tab or the sheet goes. The keyboard stays where it is outside `within` (on the
    // tabs' picker, whose arrow keys go on choosing).
    QWidget* typing = QApplication::focusWidget();
    if (typing && within && within->isAncestorOf(typing)) typing->clearFocus();
}

void AppSheetView::hideEvent(QHideEvent* event)
{
    // Done has already ended the edit; this covers the sheet being hidden in another way.
    keepTyping(this);
    QWidget::hideEvent(event);
}

void AppSheetView::fitBody()
{
    QWidget* inner = m_scroll->widget();
    if (!inner || !inner->layout()) return;
    const int width = m_scroll->viewport()->width();
    const int height = inner->layout()->hasHeightForWidth() ? inner->layout()->totalHeightForWidth(width)
                                                            : inner->layout()->totalSizeHint().height();
    // Setting a minimum height asks for a new layout, which can come back here through
    // eventFilter; writing only a changed height ends that circle.
    if (inner->minimumHeight() != height) inner->setMinimumHeight(height);
}

void AppSheetView::showTab()
{
    const Tab wanted = tabNamed(m_store.appSheetTab());
    m_strip->update();
    // The test for a body matters on the first call, when m_shown already says App but nothing has
    // been built.
    if (m_body && wanted == m_shown) return;
    if (m_body) {
        keepTyping(m_body);
        m_body->hide();
        // Deleted later, since the switch may come from a signal of one of the body's own widgets.
        // Until then it is hidden, so it takes no room beside the new body.
        m_body->deleteLater();
    }
    m_shown = wanted;
    QWidget* parent = m_scroll->widget();
    switch (wanted) {
    case Tab::app: m_body = new AppTab(m_store, parent); break;
    case Tab::events: m_body = new AppEventsEditor(m_store, parent); break;
    case Tab::areas: m_body = new AreasEditor(m_store, parent); break;
    case Tab::settings: m_body = new PreferencesEditor(m_store, parent); break;
    case Tab::access: m_body = new AccessTab(m_store, parent); break;
    case Tab::cloud: m_body = new CloudTab(m_store, parent); break;
    }
    m_holder->addWidget(m_body);
    QTimer::singleShot(0, this, &AppSheetView::fitBody);
    m_scroll->verticalScrollBar()->setValue(0);
}

} // namespace kv
