#include "core/values/HexColor.h"

#include "core/values/TextRules.h"

#include <cstdint>

namespace kv {

QColor colorFromHex(QStringView text)
{
    if (text.startsWith(u'#')) text = text.mid(1);
    qsizetype pos = 0;
    while (pos < text.size() && text[pos].isSpace())
        ++pos;
    if (text.mid(pos).startsWith(u"0x", Qt::CaseInsensitive) && pos + 2 < text.size() &&
        isHexDigit(text[pos + 2]))
        pos += 2;
    // Wrapping is wanted: only the low bits of a long number count.
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
    }
    const auto low = std::uint32_t(value);
    // The inline constructor, not QColor::fromRgb: that one call alone would make every program
    // built on these values load Qt's GUI library and the dozens it loads in turn, some 15 ms of
    // start-up for a tool that reads data files.
    return QColor(int(low >> 16 & 0xff), int(low >> 8 & 0xff), int(low & 0xff));
}

} // namespace kv
