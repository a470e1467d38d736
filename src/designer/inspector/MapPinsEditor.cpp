/*
 * Edits the pins stored in a map itself. The constructor makes one line per pin, with handlers
 * that send each keystroke or removal to the store under the pin's index, and sync() writes the
 * stored texts back into the same lines. The number of lines is fixed at construction, so after a
 * pin is added or removed the editor has to be built again; MapRows::signature includes the pin
 * count for that.
 */
#include "designer/inspector/MapPinsEditor.h"

#include <QLineEdit>

#include "core/authoring/MapPinEdits.h"
#include "core/models/objects/KMap.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>

namespace kv {

MapPinsEditor::MapPinsEditor(ProjectStore& store, KelvasterObjectPtr map, QWidget* parent)
    : QWidget(parent), m_store(store), m_map(std::move(map))
{
    setObjectName(u"mapPins"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The edits name the pin by its place in the list and hold the map they were built for.
    const KelvasterObjectPtr held = m_map;
    // The parameter is named map and hides the method, so this-> is needed; by now the parameter
    // has also been moved from.
    for (qsizetype index = 0; index < this->map().pins.size(); ++index) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        auto* title = new InspectorTextField(u"Title"_qs, false, this);
        title->setFixedWidth(90);
        connect(title, &InspectorTextField::textEdited, this, [this, held, index](const QString& text) {
            m_store.setMapPinTitle(held, index, text);
        });
        auto* place = new InspectorTextField(u"Address or 48.13, 11.57"_qs, false, this);
        connect(place, &InspectorTextField::textEdited, this, [this, held, index](const QString& text) {
            m_store.setMapPinPlace(held, index, text);
        });
        auto* remove = new ChromeButton(QString(), u"minus"_qs, false, [this, held, index] {
            m_store.removeMapPin(held, index);
        }, this);
        line->addWidget(title);
        line->addWidget(place, 1);
        line->addWidget(remove);
        column->addLayout(line);
        m_titles.append(title);
        m_places.append(place);
        m_removes.append(remove);
    }
    m_add = new ChromeButton(u"Add a pin"_qs, u"plus"_qs, false, [this, held] {
        m_store.addMapPin(held);
    }, this);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    sync();
}

// The cast relies on the editor being created for a map only, as KindRows does for the pins extra.
KMap& MapPinsEditor::map() const
{
    return static_cast<KMap&>(*m_map);
}

void MapPinsEditor::sync()
{
    // Titles, places and buttons are appended together, so one index serves all three lists.
    for (qsizetype index = 0; index < m_titles.size(); ++index) {
        m_titles[index]->setText(MapPinEdits::title(map(), index));
        // A place being typed reads back in its stored form only once the field is left.
        if (!m_places[index]->edit()->hasFocus()) m_places[index]->setText(MapPinEdits::place(map(), index));
    }
}

} // namespace kv
