/*
 * Builds a column with a tab picker on top and, below a hairline, the one content widget of the
 * chosen tab. The picker only writes the tab to the store; the content is swapped by refresh(),
 * which runs on the store's sidebarTabChanged, so a change from elsewhere takes the same path.
 */
#include "designer/shell/SidebarView.h"

#include "designer/canvas/PaletteView.h"
#include "designer/inspector/InspectorView.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv {

SidebarView::SidebarView(ProjectStore& store, std::function<void(const QString&)> openWindow, QWidget* parent)
    : QWidget(parent), m_store(store), m_openWindow(std::move(openWindow))
{
    setObjectName(u"sidebar"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabs = new QWidget(this);
    auto* row = new QHBoxLayout(tabs);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    QStringList titles;
    for (const auto tab : allCases<ProjectStore::SidebarTab>())
        titles << rawText(tab);
    // The index is cast straight to the tab and back, so allCases must list the tabs in the order
    // of their enumerator values, counted from zero.
    m_picker = new SegmentedPicker(
        titles, [this] { return std::optional<qsizetype>(qsizetype(m_store.sidebarTab())); },
        [this](qsizetype index) { m_store.setSidebarTab(ProjectStore::SidebarTab(index)); }, tabs);
    row->addWidget(m_picker);
    row->addStretch(1);
    column->addWidget(tabs);
    column->addWidget(new Hairline(this));
    connect(&m_store, &ProjectStore::sidebarTabChanged, this, &SidebarView::refresh);
    refresh();
}

void SidebarView::refresh()
{
    m_picker->update();
    // m_shown is empty before the first call, so the constructor's call builds the content; a
    // later call for the same tab keeps the widget.
    if (m_shown == m_store.sidebarTab()) return;
    m_shown = m_store.sidebarTab();
    // deleteLater lets a handler inside the old content finish if that is what switched the tab.
    if (m_content) m_content->deleteLater();
    if (m_store.sidebarTab() == ProjectStore::SidebarTab::palette)
        m_content = new PaletteView(m_store, m_openWindow, this);
    else
        m_content = new InspectorView(m_store, this);
    m_content->setObjectName(rawText(m_store.sidebarTab()));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_content, 1);
}

} // namespace kv
