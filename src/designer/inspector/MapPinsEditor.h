#pragma once

// The own pins of a map without a table: one line per pin with its title and its place (an
// address or "latitude, longitude"), a button that removes it, and a button that adds one. Each
// edit is one change mark; a refresh shows the pins again without disturbing the field being typed
// into.

#include "core/models/objects/KelvasterObject.h"

#include <QWidget>

class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorTextField;
class KMap;
class ProjectStore;

class MapPinsEditor final : public QWidget
{
    Q_OBJECT
public:
    MapPinsEditor(ProjectStore& store, KelvasterObjectPtr map, QWidget* parent = nullptr);
    qsizetype count() const { return m_titles.size(); }
    InspectorTextField* titleField(qsizetype index) const { return m_titles.value(index); }
    InspectorTextField* placeField(qsizetype index) const { return m_places.value(index); }
    ChromeButton* removeButton(qsizetype index) const { return m_removes.value(index); }
    ChromeButton* addButton() const { return m_add; }
    // Shows the pins' texts again.
    void sync();

private:
    KMap& map() const;

    ProjectStore& m_store;
    KelvasterObjectPtr m_map;
    QList<InspectorTextField*> m_titles;
    QList<InspectorTextField*> m_places;
    QList<ChromeButton*> m_removes;
    ChromeButton* m_add = nullptr;
};

} // namespace kv
