// The three text forms every file goes through: Print lines for people, Write records for
// programs, and Input fields for reading either back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/base/Clock.h"
#include "shell/base/NumberText.h"
#include "shell/base/Variant.h"

namespace vortel {

// The message of a write to `fileName` that did not reach the disk.
std::string WriteFailure(const std::string& fileName);

// Builds Print lines and Write records into a buffer and hands it to a stream in large chunks.
// Every finished line ends with CR LF. Bytes of texts pass through unchanged.
class TextWriter {
public:
    // `fileName`, when given, names the file in the message of a write that fails.
    explicit TextWriter(std::ostream& out, std::string fileName = {})
        : m_out(out), m_fileName(std::move(fileName)) {}
    ~TextWriter() { WriteOut(); }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // --- Print line items; each joins the next item directly, EndLine() finishes the line.
    TextWriter& Text(std::string_view text);
    // Sign field (blank or "-"), digits, one trailing blank.
    TextWriter& Number(double x);
    TextWriter& Number(std::int64_t x);
    TextWriter& Number(std::int32_t x) { return Number(static_cast<std::int64_t>(x)); }
    TextWriter& Number(std::int16_t x) { return Number(static_cast<std::int64_t>(x)); }
    TextWriter& Date(const DateTime& t) { return Text(DateText(t)); }
    TextWriter& Variant(const vortel::Variant& v);
    // Blanks up to column n; past it, a new line filled with blanks up to column n.
    TextWriter& Tab(int n);
    void EndLine();
    // A line of one text.
    void Line(std::string_view text) { Text(text).EndLine(); }
    // The 1-based column at which the next item starts.
    int Column() const { return m_column; }

    // --- Write record: items separated by commas, texts in quotes, numbers bare.
    template <class... Items>
    void Write(const Items&... items) {
        bool first = true;
        (WriteItem(items, first), ...);
        EndLine();
    }

    // Hands the buffer to the stream; a stream that fails stops the command, naming the file.
    void Flush();

private:
    bool WriteOut() noexcept;
    void Put(std::string_view s);
    void Separator(bool& first) {
        if (!first) Put(",");
        first = false;
    }
    void WriteItem(std::string_view text, bool& first);
    void WriteItem(const std::string& text, bool& first) {
        WriteItem(std::string_view(text), first);
    }
    void WriteItem(const char* text, bool& first) { WriteItem(std::string_view(text), first); }
    void WriteItem(double x, bool& first);
    void WriteItem(std::int64_t x, bool& first);
    void WriteItem(std::int32_t x, bool& first) { WriteItem(static_cast<std::int64_t>(x), first); }
    void WriteItem(std::int16_t x, bool& first) { WriteItem(static_cast<std::int64_t>(x), first); }
    void WriteItem(const vortel::Variant& v, bool& first);

    std::ostream& m_out;
    std::string m_fileName;
    std::string m_buffer;
    int m_column = 1;
};

// Stops the command when `path` names no file, a folder, or something other than a plain file
// (a device or a pipe would be read without end).
void RefuseUnreadable(const std::filesystem::path& path);

// Reads a text file as a sequence of fields: commas or line ends (LF, CR LF or CR) separate
// them, blanks around a field are skipped, and a field that begins with a double quote runs to
// the next double quote. Every failure names the file, the field number and what was found.
class InputFields {
public:
    // Reads the whole file; a file that cannot be opened or read stops the command.
    static InputFields Open(const std::filesystem::path& path);
    InputFields(std::string content, std::string displayName);

    // True when no further field is left (only blanks and line ends remain).
    bool AtEnd() const;
    // Number of the field read last, counting from 1.
    std::int64_t FieldNumber() const { return m_fieldNumber; }
    const std::string& Name() const { return m_name; }

    std::string ReadText(std::string_view what);
    double ReadDouble(std::string_view what);
    // The same for the number-th of a list of values ("bootstrap value", 17): the name is put
    // together only for a failure, so a long list reads at the speed of its numbers.
    double ReadDouble(std::string_view what, std::int64_t number);
    std::int32_t ReadInt32(std::string_view what);
    vortel::Variant ReadAny(std::string_view what);

    // The text after the fields read so far.
    std::string_view Rest() const { return std::string_view(m_content).substr(m_pos); }
    // The lines that start at or after the current position, for a reader that looks at the
    // layout of the rest: what is left of a line already begun is not among them.
    std::string_view LinesLeft() const;
    // The whole line that holds the field read last.
    std::string_view LineOfLastField() const;
    // How many fields are left before the end or before a field of exactly -1, read from a
    // copy so that this reader stays where it is. A field that cannot be read ends the count.
    std::int64_t CountFieldsLeft() const;

private:
    std::string_view Next(std::string_view what, bool& quoted, std::int64_t number = -1);
    [[noreturn]] void Fail(std::string_view what, std::string_view found) const;

    std::string m_content;
    std::string m_name;
    std::size_t m_pos = 0;
    std::int64_t m_fieldNumber = 0;
};

// True when the lines of `values` look like numbers written with a decimal comma, as
// spreadsheets in many countries write them ("0,25"): at least half of the lines holding
// anything are `fields` runs of digits joined by commas and then a comma and more digits (one
// number a line: "0,25"; a serial number and a value: "17,0,25"), and every other is the same
// without the last comma ("1"). Such a file reads every value as two numbers.
bool LooksLikeDecimalCommas(std::string_view values, int fields = 1);

// What a file whose lines look like decimal commas is told: why its numbers cannot be read and
// how to write them.
std::string DecimalCommaAdvice();

// The refusal of a file of bootstrap values whose list holds `found` numbers where its header's
// B promises `b`: said to be decimal commas where the lines look like them.
std::string MoreNumbersThanB(const std::string& file, std::int64_t b, std::int64_t found,
                             bool decimalCommas);

}  // namespace vortel
