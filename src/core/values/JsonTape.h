#pragma once

// A JSON text read once into a flat list of nodes that point back into its bytes: keys stay in
// the order they were written, texts are turned into QStrings only when asked for, containers
// know where their members end. It takes only the plain, common forms, and for each of them gives
// exactly what QJsonDocument gives; for anything else (every error, and the unusual forms that
// QJsonDocument reads its own way: numbers such as ".5" or "1.", texts with raw control
// characters or lone surrogates, deep nesting) it declines, and the caller falls back to
// QJsonDocument.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <vector>

namespace kv {

class JsonTape
{
public:
    enum class Kind : quint8 { null, boolean, number, text, list, object };

    struct Node
    {
        quint32 begin = 0; // texts: just inside the quotes; containers: the opening bracket; others: the first byte
        quint32 end = 0;   // one past the last byte (texts: the closing quote)
        quint32 next = 0;  // the node after this value and everything inside it
        Kind kind = Kind::null;
        bool plain = false; // texts: ASCII without escapes; flags: true
        quint32 count = 0;  // containers: members (an object's key and value count once)
        double number = 0;
    };

    // Reads a whole text; false where it declines (see above). The bytes must outlive the tape.
    bool read(const QByteArray& bytes);

    const Node& node(quint32 at) const { return m_nodes[at]; }
    QJsonValue::Type type(quint32 at) const
    {
        // In the order of Kind.
        constexpr QJsonValue::Type types[] = {QJsonValue::Null,   QJsonValue::Bool,  QJsonValue::Double,
                                              QJsonValue::String, QJsonValue::Array, QJsonValue::Object};
        return types[size_t(m_nodes[at].kind)];
    }

    QString text(quint32 at) const;
    // The bytes of a text that is plain ASCII without escapes, which are its characters one for
    // one; none for any other text.
    QByteArrayView plainText(quint32 at) const;
    // Whether a text node holds exactly this key. A plain text of another length or first letter
    // cannot, which is told without a call: most keys a decoder asks a record for differ so from most
    // of its keys.
    bool textEquals(quint32 at, QStringView key) const
    {
        const Node& node = m_nodes[at];
        if (node.plain) {
            const qsizetype length = qsizetype(node.end - node.begin);
            if (length != key.size()) return false;
            if (length > 0 && char16_t(static_cast<unsigned char>(m_begin[node.begin])) != key.utf16()[0])
                return false;
        }
        return textEqualsWhole(at, key);
    }
    // The same hash as keyHash() over the node's decoded text.
    quint32 textHash(quint32 at) const;
    static quint32 keyHash(QStringView key);

    // The value as QJsonDocument reads it, for what is kept as it was written.
    QJsonValue json(quint32 at) const;

private:
    bool textEqualsWhole(quint32 at, QStringView key) const;
    bool value(quint32 depth);
    bool string();
    bool numberAt(Node& node);
    void skipSpace();
    void skipPlainText();

    const char* m_begin = nullptr;
    const char* m_at = nullptr;
    const char* m_end = nullptr;
    std::vector<Node> m_nodes;
};

} // namespace kv
