#include "core/values/JsonTextBounds.h"

#include <QLocale>

#include <vector>

namespace kv::JsonTextBounds {

namespace {

bool isNameKey(QByteArrayView key)
{
    return key == "name" || key == "startScreen";
}

bool isNameListKey(QByteArrayView key)
{
    return key == "screenOrder" || key == "moduleOrder" || key == "screenFolders";
}

struct JsonTextFrame
{
    bool isObject = false;
    bool exempt = false;    // inside a table's rows
    bool namesList = false; // an array of names
    bool keyNext = true;    // in an object: the next text is a key
    QByteArrayView key;     // in an object: the key of the value being read
};

QString jsonTextSentence(bool name, qsizetype length)
{
    const QLocale locale;
    return name ? u"a name in it has %1 characters, and a name may have at most %2"_qs.arg(
                      locale.toString(length), locale.toString(longestName))
                : u"a text in it has %1 characters, and a text may have at most %2"_qs.arg(
                      locale.toString(length), locale.toString(longestText));
}

} // namespace

std::optional<QString> nameRefusal(QStringView name)
{
    if (name.size() <= longestName) return std::nullopt;
    const QLocale locale;
    return u"A name may have at most %1 characters, and this one has %2."_qs.arg(locale.toString(longestName),
                                                                              locale.toString(name.size()));
}

std::optional<QString> textRefusal(QStringView text, qsizetype longest)
{
    if (text.size() <= longest) return std::nullopt;
    const QLocale locale;
    return u"A text here may hold at most %1 characters, and this one has %2. Keep a longer text in a table "
           "or a document."_qs.arg(locale.toString(longest), locale.toString(text.size()));
}

std::optional<QString> oversized(QByteArrayView json)
{
    std::vector<JsonTextFrame> frames;
    const char* const data = json.data();
    const qsizetype size = json.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        JsonTextFrame* top = frames.empty() ? nullptr : &frames.back();
        if (c == '{' || c == '[') {
            JsonTextFrame frame;
            frame.isObject = c == '{';
            const QByteArrayView key = top && top->isObject ? top->key : QByteArrayView();
            frame.exempt = (top && top->exempt) || key == "sampleRows";
            frame.namesList = !frame.isObject && isNameListKey(key);
            frames.push_back(frame);
        } else if (c == '}' || c == ']') {
            if (!frames.empty()) frames.pop_back();
        } else if (c == ',') {
            if (top && top->isObject) top->keyNext = true;
        } else if (c == '"') {
            const qsizetype start = i + 1;
            qsizetype units = 0;
            qsizetype at = start;
            for (; at < size && data[at] != '"'; ++at) {
                const auto byte = static_cast<unsigned char>(data[at]);
                if (byte == '\\') {
                    at += at + 1 < size && data[at + 1] == 'u' ? 5 : 1;
                    ++units;
                } else if ((byte & 0xC0) != 0x80) {
                    units += byte >= 0xF0 ? 2 : 1; // a letter beyond the first plane takes two units
                }
            }
            const QByteArrayView text(data + start, std::min(at, size) - start);
            i = at;
            if (top && top->isObject && top->keyNext) {
                top->key = text;
                top->keyNext = false;
                continue;
            }
            if (!top || top->exempt) continue;
            const bool name = top->isObject ? isNameKey(top->key) : top->namesList;
            if (units > (name ? longestName : longestText)) return jsonTextSentence(name, units);
        }
    }
    return std::nullopt;
}

} // namespace kv::JsonTextBounds
