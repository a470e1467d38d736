#pragma once

// Texts in the messages of failed expectations read as text, not as a dump of bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
