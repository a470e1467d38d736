#pragma once

// A small event-driven reader of UTF-8 XML, fed a piece at a time, for the worksheet parts of a
// workbook: element starts with their attributes, character data (entities and character
// references resolved, line ends normalised, CDATA sections as text) and element ends, names
// compared as written (no namespace processing). Comments and processing instructions are passed
// over. What a workbook part never holds ends the reading as broken XML does: a document type
// declaration (so no entity a file declares is ever expanded), an entity other than the five
// predefined ones, a character XML forbids, bytes that are not UTF-8, an end tag that does not
// match its start, or nesting deeper than maxXmlDepth.

#include <QByteArray>
#include <QByteArrayView>

#include <string>
#include <utility>
#include <vector>

namespace kv {

class XmlScanner
{
public:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value; // resolved
    };

    class Events
    {
    public:
        virtual ~Events() = default;
        // Each answers false to end the reading.
        virtual bool start(QByteArrayView name, const std::vector<Attribute>& attributes) = 0;
        virtual bool text(QByteArrayView utf8) = 0;
        virtual bool end(QByteArrayView name) = 0;
    };

    XmlScanner(Events& events, int maxDepth, qsizetype maxPending)
        : m_events(events), m_maxDepth(maxDepth), m_maxPending(maxPending)
    {
    }

    // Reads what the piece completes; false once the reading is over.
    bool feed(QByteArrayView piece);

    // Whether the reading ended because text or markup ran on longer than the pending limit.
    bool overflowed() const { return m_overflowed; }

    // Whether bytes that start a document are read here: UTF-8, as declared or by default.
    static bool readsDocument(QByteArrayView start);

private:
    enum class Step { done, needMore, stop };
    Step step();
    Step markup();
    Step startTag(qsizetype close);
    // The raw text with its references resolved and line ends normalised: `raw` itself when it
    // needs nothing of that, else `out` filled. False for text that is no XML.
    QByteArrayView innermostName() const;
    bool resolve(QByteArrayView raw, bool attribute, std::string& out, QByteArrayView& resolved);

    Events& m_events;
    int m_maxDepth;
    qsizetype m_maxPending;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_over = false;
    bool m_started = false;
    bool m_hadRoot = false;
    bool m_overflowed = false;
    // The names of the open elements, one after the other, and where each ends.
    std::string m_openNames;
    std::vector<qsizetype> m_openEnds;
    std::vector<Attribute> m_attributes;
    struct Span
    {
        std::size_t attribute;
        qsizetype at;
        qsizetype size;
    };
    std::vector<Span> m_spans; // attribute values resolved into m_values
    std::string m_values;
    std::string m_text;
};

} // namespace kv
