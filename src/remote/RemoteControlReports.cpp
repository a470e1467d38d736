// The reports written on the phone, as the remote control's answers list them.

#include "devices/PhoneReport.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"

namespace kv {

QJsonObject remote::reportEntry(const PhoneReport& report)
{
    // The alert and the notice stay in the console; a script reads the note, screen and trace.
    return QJsonObject{
        {u"name"_qs, report.name},
        {u"note"_qs, report.note},
        {u"screen"_qs, report.screen},
        {u"trace"_qs, QJsonArray::fromStringList(report.trace)},
        {u"picture"_qs, report.picture.value_or(QString())},
    };
}

QJsonArray remote::reportList(const QList<PhoneReport>& reports)
{
    QJsonArray list;
    for (const PhoneReport& report : reports)
        list.append(reportEntry(report));
    return list;
}

} // namespace kv
