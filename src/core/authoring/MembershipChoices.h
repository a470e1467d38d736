#pragma once

// The switches that choose which of a project's items a control shows (an area grid's areas, a
// settings list's groups), where an empty list stands for every item.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace kv {

class KelvasterObject;
class KelvasterProject;

namespace MembershipChoices {

// The list after the item is switched on or off, starting from every item when the list is empty;
// a result that equals every item in order is the empty list again.
template <class T> QList<T> switched(const QList<T>& stored, const QList<T>& every, const T& item, bool on)
{
    QList<T> result = stored.isEmpty() ? every : stored;
    if (on) {
        if (!result.contains(item)) result.append(item);
    } else {
        result.removeAll(item);
    }
    return result == every ? QList<T>() : result;
}

// One switch: its item as text (an area's id, a group's name), its caption, and whether it is on.
struct Choice
{
    QString key;
    QString caption;
    bool on = false;
};

// The switches of an area grid or a settings list, in project order; none for another object.
QList<Choice> choices(const KelvasterProject& project, const KelvasterObject& object);
// "Every area" / "Chosen areas", "Every group" / "Chosen groups".
QString header(const KelvasterObject& object);
// Switches the item on or off; false for an object without such switches.
bool setShown(const KelvasterProject& project, KelvasterObject& object, const QString& key, bool on);

} // namespace MembershipChoices

} // namespace kv
