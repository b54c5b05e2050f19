#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

/// The least a reader of a "PdaInit" reply must do with its bytes, written apart from the
/// tablet's own reader so that the floor it gives is not the tablet's reading measured again:
/// markup found with memchr, the texts of the root's children of the names asked for taken
/// where they lie, their base64 decoded by a table of its own and each AMF 3 value walked once
/// (AmfWalk). It trusts the document (a reply written by the generator): nothing is checked
/// beyond what finding the texts needs.
class ReplyScan final
{
public:
    explicit ReplyScan(std::vector<std::string_view> payloadNames);

    struct Totals
    {
        qint64 payloads = 0;
        qint64 values = 0; ///< AMF values walked; -1 when a payload did not walk
    };
    Totals scan(const char *data, qsizetype size);

private:
    bool wanted(std::string_view name) const;
    /// Decodes base64 (characters outside the alphabet skipped) into m_bytes.
    void decode(const char *text, qsizetype size);

    std::vector<std::string_view> m_names;
    std::string m_bytes;
};
