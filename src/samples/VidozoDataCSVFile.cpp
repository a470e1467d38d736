/*
 * Collects CSV rows in memory, streams them into a part file and renames that file when all went
 * well. Open writes the header, the field calls append to the buffer, endRow ends the line and
 * flushes once enough has gathered, and close writes the rest. The first write error is remembered
 * and comes out at close, so callers can chain fields without checking each one. While m_file is
 * set the file is unfinished, and discard, run by the destructor and by move assignment, deletes
 * its part file.
 */
#include "samples/VidozoDataCSVFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kv::VidozoData {

namespace {

QString fileNameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

void appendWithoutCommas(std::string& buffer, std::string_view value)
{
    // Only the part just added is scanned, not the megabytes before it.
    const std::size_t start = buffer.size();
    buffer.append(value);
    for (std::size_t i = start; i < buffer.size(); ++i)
        if (buffer[i] == ',') buffer[i] = ' ';
}

} // namespace

std::expected<CSVFile, VidozoDataFailure> CSVFile::open(const QString& path,
                                                        std::span<const std::string_view> header)
{
    CSVFile file;
    file.m_path = path;
    file.m_file = std::make_unique<QFile>(file.partPath());
    if (!file.m_file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return std::unexpected(
            VidozoDataFailure::fileNotOpened(fileNameOf(path), file.m_file->errorString()));
    file.m_buffer.reserve(reservedBytes);
    file.appendRow(header);
    return file;
}

// The moved-from object is left with a null m_file, so its destructor does not delete the part
// file that the new owner is writing.
CSVFile::CSVFile(CSVFile&&) noexcept = default;

CSVFile& CSVFile::operator=(CSVFile&& other) noexcept
{
    if (this != &other) {
        // An unfinished file held by this object is removed before the other one is taken over.
        discard();
        m_path = std::move(other.m_path);
        m_file = std::move(other.m_file);
        m_buffer = std::move(other.m_buffer);
        m_failure = std::move(other.m_failure);
        m_rowStarted = other.m_rowStarted;
    }
    return *this;
}

CSVFile::~CSVFile()
{
    discard();
}

void CSVFile::discard()
{
    // A null m_file means closed, discarded or moved from, and there is nothing to remove.
    if (!m_file) return;
    m_file->close();
    QFile::remove(m_file->fileName());
    m_file.reset();
}

QString CSVFile::partPath() const
{
    return m_path + u".part"_qs;
}

void CSVFile::appendRow(std::span<const std::string_view> fields)
{
    for (std::string_view field : fields)
        text(field);
    endRow();
}

void CSVFile::separate()
{
    // The comma goes before each field but the first, so a row has no trailing comma.
    if (m_rowStarted) m_buffer.push_back(',');
    m_rowStarted = true;
}

CSVFile& CSVFile::text(std::string_view value)
{
    separate();
    appendWithoutCommas(m_buffer, value);
    return *this;
}

CSVFile& CSVFile::integer(long long value)
{
    separate();
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    m_buffer.append(digits, end);
    return *this;
}

CSVFile& CSVFile::fixed(double value, int decimals)
{
    separate();
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 41 decimals.
    char digits[352];
    const auto result =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, decimals);
    m_buffer.append(digits, result.ptr);
    return *this;
}

CSVFile& CSVFile::key(std::string_view prefix, long long number, int digits)
{
    separate();
    m_buffer.append(prefix);
    char text[24];
    const auto end = std::to_chars(std::begin(text), std::end(text), number < 0 ? -number : number).ptr;
    // Unlike in writePadded, the sign does not count towards the width. Prefix "K-", number 42 and
    // 6 digits give "K-000042"; a longer number is written in full.
    if (number < 0) m_buffer.push_back('-');
    const auto written = int(end - text);
    if (written < digits) m_buffer.append(std::size_t(digits - written), '0');
    m_buffer.append(text, end);
    return *this;
}

void CSVFile::endRow()
{
    m_buffer.push_back('\n');
    m_rowStarted = false;
    flushWhenFull();
}

void CSVFile::flushWhenFull()
{
    if (m_buffer.size() >= flushThreshold) flush();
}

void CSVFile::flush()
{
    if (m_buffer.empty() || !m_file) return;
    // After a failure the rows are dropped but the buffer is still emptied, so it does not grow
    // for the rest of the run.
    if (!m_failure) {
        const char* data = m_buffer.data();
        qint64 left = qint64(m_buffer.size());
        // A write may take fewer bytes than offered, so the loop goes on from where it stopped.
        while (left > 0) {
            const qint64 written = m_file->write(data, left);
            if (written <= 0) {
                m_failure = VidozoDataFailure::fileNotWritten(fileNameOf(m_path), m_file->errorString());
                break;
            }
            data += written;
            left -= written;
        }
    }
    // clear() keeps the capacity, so the buffer is reserved once per file.
    m_buffer.clear();
}

std::expected<void, VidozoDataFailure> CSVFile::close()
{
    if (!m_file)
        return std::unexpected(VidozoDataFailure::fileNotFinished(fileNameOf(m_path), u"closed twice"_qs));
    flush();
    if (!m_failure && !m_file->flush())
        m_failure = VidozoDataFailure::fileNotWritten(fileNameOf(m_path), m_file->errorString());
    if (m_failure) {
        // discard leaves m_failure in place, so it can still be returned.
        discard();
        return std::unexpected(*m_failure);
    }
    m_file->close();
    std::error_code error;
    // This rename replaces an existing file of that name, which QFile::rename refuses to do.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(partPath()).toStdString()),
                            std::filesystem::path(QFile::encodeName(m_path).toStdString()), error);
    if (error) {
        const auto failure =
            VidozoDataFailure::fileNotFinished(fileNameOf(m_path), QString::fromStdString(error.message()));
        discard();
        return std::unexpected(failure);
    }
    // With m_file gone the destructor removes nothing, and a second close is reported as a
    // failure.
    m_file.reset();
    return {};
}

} // namespace kv::VidozoData
