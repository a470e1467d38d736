#pragma once

// Why a design request brought no plan, each case shown to the person as one finished sentence.

#include <QString>

namespace kv::AIDesigner {

// Anthropic's keys begin with this.
inline constexpr QStringView keyPrefix = u"sk-ant-";

struct Failure
{
    enum class Kind { refused, http, notJSON, transport, noKey, badKey, truncated };

    Kind kind = Kind::transport;
    // refused: the refusal category (may be empty); http: the body; notJSON: what came instead of a
    // plan; transport: the description of what went wrong. Empty for the other cases.
    QString text;
    // http only.
    int status = 0;

    static Failure refused(QString category) { return {Kind::refused, std::move(category), 0}; }
    static Failure http(int status, QString body) { return {Kind::http, std::move(body), status}; }
    static Failure notJSON(QString payload) { return {Kind::notJSON, std::move(payload), 0}; }
    static Failure transport(QString description) { return {Kind::transport, std::move(description), 0}; }
    static Failure noKey() { return {Kind::noKey, {}, 0}; }
    static Failure badKey() { return {Kind::badKey, {}, 0}; }
    static Failure truncated() { return {Kind::truncated, {}, 0}; }

    // The sentence shown to the person.
    QString message() const;

    bool operator==(const Failure&) const = default;
};

// The message member of the API's error JSON ({"error":{"message":…}}), or the first 200
// characters of the body when it has none.
QString errorDetail(const QString& body);

} // namespace kv::AIDesigner
