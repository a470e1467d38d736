#pragma once

// One example data file being written: lines gather in a large buffer that goes to disk in
// pieces of at least 4 MiB. The rows go into "<name>.part", which takes the file's own name only
// once every row is on disk, so a write that fails or is cut short never leaves a short file
// that would pass for a complete one.

#include "samples/VidozoDataFailure.h"

#include <QString>

#include <cstddef>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QFile;

namespace kv::VidozoData {

class CSVFile
{
public:
    static constexpr std::size_t reservedBytes = 4198400;  // 4 MiB + 4 KiB: one long line of headroom
    static constexpr std::size_t flushThreshold = 4194304; // 4 MiB

    // Starts `path` + ".part" afresh and appends the header line.
    static std::expected<CSVFile, VidozoDataFailure> open(const QString& path,
                                                          std::span<const std::string_view> header);
    static std::expected<CSVFile, VidozoDataFailure> open(const QString& path,
                                                          std::initializer_list<std::string_view> header)
    {
        return open(path, std::span<const std::string_view>(header.begin(), header.size()));
    }

    CSVFile(CSVFile&&) noexcept;
    CSVFile& operator=(CSVFile&&) noexcept;
    CSVFile(const CSVFile&) = delete;
    CSVFile& operator=(const CSVFile&) = delete;
    // A file dropped before `close` was never complete: its ".part" is removed.
    ~CSVFile();

    // One whole row.
    void appendRow(std::span<const std::string_view> fields);
    void appendRow(std::initializer_list<std::string_view> fields)
    {
        appendRow(std::span<const std::string_view>(fields.begin(), fields.size()));
    }

    // A row field by field, ended with `endRow`. A comma inside a text becomes a blank, since
    // fields are never quoted.
    CSVFile& text(std::string_view value);
    CSVFile& integer(long long value);
    CSVFile& fixed(double value, int decimals);
    // `prefix` followed by `number` with at least `digits` digits ("K-%06d").
    CSVFile& key(std::string_view prefix, long long number, int digits);
    void endRow();

    // Writes what the buffer holds. A failed write is kept and reported by `close`.
    void flush();
    // Flushes, closes and gives the file its own name.
    std::expected<void, VidozoDataFailure> close();

    std::size_t bufferedBytes() const { return m_buffer.size(); }
    std::size_t bufferCapacity() const { return m_buffer.capacity(); }
    QString partPath() const;

private:
    CSVFile() = default;
    void separate();
    void flushWhenFull();
    void discard();

    QString m_path;
    std::unique_ptr<QFile> m_file;
    std::string m_buffer;
    std::optional<VidozoDataFailure> m_failure;
    bool m_rowStarted = false;
};

} // namespace kv::VidozoData
