#pragma once

// The section of the selected object's class: its heading, one bound row per property its class
// offers now (from the class's property table), and the few buttons and notes of a class that
// are no property: adding bar buttons and tabs, the count of a screen's controls, the timer's note.

#include "core/models/objects/KelvasterObject.h"

#include <QWidget>

#include <functional>

namespace kv {

class KNavigationBar;
class KelvasterProject;
class PropertyRow;
template <class Target> struct PropertyRowOf;
using ObjectProperty = PropertyRowOf<KelvasterObject>; // core/authoring/ObjectProperties.h
class ProjectStore;

class KindRows final : public QWidget
{
    Q_OBJECT
public:
    KindRows(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent = nullptr);
    const QString& title() const { return m_title; }
    const QList<PropertyRow*>& rows() const { return m_rows; }
    // Shows the project's values again in the parts that are no property row.
    void sync();

    // What the back-button box of a navigation bar says the phone will draw.
    static QString backButtonCaption(const KelvasterProject& project, const KNavigationBar& bar);
    // The parts of the section that are not rows and change with the project: rebuilt when they differ.
    static QString extrasSignature(const KelvasterProject& project, const KelvasterObject& object);

private:
    // What the property's table row asks to show after the row's field.
    void addExtraRows(ProjectStore& store, const KelvasterObjectPtr& object, const ObjectProperty& property,
                      PropertyRow* row);

    QString m_title;
    QList<PropertyRow*> m_rows;
    QList<std::function<void()>> m_syncs;
};

} // namespace kv
