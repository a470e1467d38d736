#pragma once

// A report the person wrote on the phone while trying the app in the player: a note, the
// player's screen, step trace, alert and notice of that moment, and a screenshot when there was
// one. Fetching copies them off the device of the last run and keeps a copy of each on this
// machine in the designer's "Reports" folder.

#include "devices/DeviceTooling.h"
#include "devices/RunDevice.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

struct PhoneReport
{
    QString name; // the report file's name without ".json"
    QString note;
    QString screen;
    QStringList trace;
    QString alert;
    QString notice;
    std::optional<QString> picture; // the kept copy of the screenshot

    bool operator==(const PhoneReport&) const = default;

    // The designer's reports folder; none when the user's data folder cannot be found.
    static std::optional<QString> reportsFolder();

    // Copies the player's reports off the device into the reports folder and reads them; empty
    // when nothing was reported or the reports folder cannot be used. Blocks its thread.
    static QList<PhoneReport> fetch(DeviceTooling& tooling, const RunDevice& device, const QString& bundleID,
                                    const Clock& clock);

    // "20261212T143005": the fetch's start in UTC, shared by all reports of one fetch.
    static QString stamp(const QDateTime& time);

    // Reads one report file and keeps its bytes (and the screenshot's) in `folder` under
    // "<stamp>-<name>"; none when the bytes are not a JSON object.
    static std::optional<PhoneReport> parse(const QByteArray& bytes, const std::optional<QByteArray>& picture,
                                            const QString& name, const QString& stamp, const QString& folder);

    static QList<PhoneReport> fetchFromSimulator(DeviceTooling& tooling, const QString& bundleID,
                                                 const QString& stamp, const QString& folder);
    static QList<PhoneReport> fetchFromPhone(DeviceTooling& tooling, const RunDevice& device,
                                             const QString& bundleID, const QString& stamp,
                                             const QString& folder);
};

} // namespace kv
