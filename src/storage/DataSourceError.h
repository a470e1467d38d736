#pragma once

// Why a table's rows could not be loaded from its file or web source, with the sentence shown to
// the person.

#include "core/values/ShownAddress.h"

#include <QString>

namespace kv {

struct DataSourceError
{
    enum class Kind {
        missingFile, // text: the data file's name
        badURL,      // text: the URL text as entered, its secrets masked
        http,        // status: the HTTP status code
        unreadable,  // text: what was wrong
        noSource,
        emptyPayload,
        system, // text: the file system's or the network's own description, passed on as it came
    };

    Kind kind = Kind::noSource;
    QString text;
    int status = 0;

    static DataSourceError missingFile(QString fileName)
    {
        return {Kind::missingFile, std::move(fileName), 0};
    }
    static DataSourceError badURL(const QString& url) { return {Kind::badURL, shownAddress(url), 0}; }
    static DataSourceError http(int status) { return {Kind::http, {}, status}; }
    static DataSourceError unreadable(QString what) { return {Kind::unreadable, std::move(what), 0}; }
    static DataSourceError noSource() { return {Kind::noSource, {}, 0}; }
    static DataSourceError emptyPayload() { return {Kind::emptyPayload, {}, 0}; }
    static DataSourceError system(QString description) { return {Kind::system, std::move(description), 0}; }

    // The whole sentence for the person.
    QString description() const;

    bool operator==(const DataSourceError&) const = default;
};

} // namespace kv
