#pragma once

// The Access tab of the app sheet: the phone accesses the designed app asks for, each with the
// sentence iOS shows when it asks; the app lock; what intelligence steps do without the model.

#include "core/models/project/AppCapability.h"
#include "designer/sheets/SettingsFields.h"

#include <QWidget>

class QLabel;

namespace kv {

class InspectorMenu;
class InspectorTextField;
class InspectorToggle;
class KelvasterProject;
class ProjectStore;

class AccessTab final : public QWidget
{
    Q_OBJECT
public:
    explicit AccessTab(ProjectStore& store, QWidget* parent = nullptr);

    struct Block
    {
        AppCapability::Kind kind;
        QLabel* symbol = nullptr;
        InspectorToggle* toggle = nullptr;
        InspectorTextField* usage = nullptr;
        QLabel* photosNote = nullptr;
    };
    const QList<Block>& blocks() const { return m_blocks; }
    const Block& block(AppCapability::Kind kind) const { return m_blocks[qsizetype(kind)]; }
    InspectorToggle* unlockToggle() const { return m_unlock; }
    InspectorMenu* fallbackMenu() const { return m_fallback; }

    // The sentence a kind's field shows: the project's own, else the kind's default.
    static QString shownUsage(const KelvasterProject& project, AppCapability::Kind kind);

private:
    void refresh();

    ProjectStore& m_store;
    SettingsFields m_fields;
    QList<Block> m_blocks;
    InspectorToggle* m_unlock = nullptr;
    InspectorMenu* m_fallback = nullptr;
};

} // namespace kv
