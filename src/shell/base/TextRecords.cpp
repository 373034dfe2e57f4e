/*
 * Reads and writes the program's text record files. TextWriter collects output in a buffer while
 * tracking the 1-based column, so Tab can pad to a column, and it writes the buffer out at line
 * ends once it reaches FlushAt. InputFields reads a whole file into memory and hands out fields
 * separated by commas or line ends, one per call. It counts them, so that Fail can say which field
 * and what it found. The helpers at the end recognise values written with decimal commas and word
 * the advice about them.
 */
#include "shell/base/TextRecords.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "shell/base/NumberText.h"
#include "shell/base/RunStopped.h"

namespace vortel {

namespace {
// 1 MiB: EndLine writes the buffer out once an ended line leaves it at this size or more.
constexpr std::size_t FlushAt = 1 << 20;
}

// Each byte advances the column, so a character of several UTF-8 bytes counts as several; a '\n'
// returns to column 1.
void TextWriter::Put(std::string_view s) {
    m_buffer.append(s);
    for (char c : s) {
        if (c == '\n')
            m_column = 1;
        else
            ++m_column;
    }
}

TextWriter& TextWriter::Text(std::string_view text) {
    Put(text);
    return *this;
}

// A number that is not negative gets a leading space where a minus sign would stand, and every
// number gets a trailing space. The column moves by all the bytes appended. NaN also fails `x < 0`
// and so gets the leading space.
TextWriter& TextWriter::Number(double x) {
    const std::size_t before = m_buffer.size();
    if (!(x < 0)) m_buffer.push_back(' ');
    AppendNumberText(m_buffer, x);
    m_buffer.push_back(' ');
    m_column += static_cast<int>(m_buffer.size() - before);
    return *this;
}

TextWriter& TextWriter::Number(std::int64_t x) {
    const std::size_t before = m_buffer.size();
    if (x >= 0) m_buffer.push_back(' ');
    AppendNumberText(m_buffer, x);
    m_buffer.push_back(' ');
    m_column += static_cast<int>(m_buffer.size() - before);
    return *this;
}

TextWriter& TextWriter::Variant(const vortel::Variant& v) {
    return v.IsNumber ? Number(v.Number) : Text(v.Text);
}

// From column 5, Tab(10) appends 5 spaces and stands at column 10. From column 12 it first starts
// a new line and then pads with 9 spaces. An n below 1 is taken as 1.
TextWriter& TextWriter::Tab(int n) {
    if (n < 1) n = 1;
    if (m_column > n) {
        m_buffer.append("\r\n");
        m_column = 1;
    }
    m_buffer.append(static_cast<std::size_t>(n - m_column), ' ');
    m_column = n;
    return *this;
}

// Checking the size only here means the buffer is handed to the stream whole lines at a time.
void TextWriter::EndLine() {
    m_buffer.append("\r\n");
    m_column = 1;
    if (m_buffer.size() >= FlushAt) Flush();
}

std::string WriteFailure(const std::string& fileName) {
    return "Cannot write file \"" + fileName + "\" (is the disk full or write-protected?).";
}

// The buffer is emptied even when the write fails; the result is the stream's fail state, which
// stays set for later writes too.
bool TextWriter::WriteOut() noexcept {
    if (m_buffer.empty()) return true;
    m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    m_buffer.clear();
    return !m_out.fail();
}

void TextWriter::Flush() {
    // Stopping at the first failed write, not at the end, spares the user a long run whose
    // output cannot be kept.
    if (!WriteOut()) throw RunStopped(WriteFailure(m_fileName.empty() ? "output" : m_fileName));
}

// Text goes between double quotes as given and numbers go bare, which lets ReadAny read quoted
// text back as text.
void TextWriter::WriteItem(std::string_view text, bool& first) {
    Separator(first);
    m_buffer.push_back('"');
    m_buffer.append(text);
    m_buffer.push_back('"');
}

void TextWriter::WriteItem(double x, bool& first) {
    Separator(first);
    AppendNumberText(m_buffer, x);
}

void TextWriter::WriteItem(std::int64_t x, bool& first) {
    Separator(first);
    AppendNumberText(m_buffer, x);
}

void TextWriter::WriteItem(const vortel::Variant& v, bool& first) {
    if (v.IsNumber)
        WriteItem(v.Number, first);
    else
        WriteItem(std::string_view(v.Text), first);
}

// --- InputFields ------------------------------------------------------------------------------

void RefuseUnreadable(const std::filesystem::path& path) {
    // The error_code overloads keep failing queries from throwing. A path that does not exist or
    // cannot be queried passes here and is reported when it is opened.
    std::error_code ec;
    if (path.empty()) throw RunStopped("No file was chosen.");
    if (std::filesystem::is_directory(path, ec))
        throw RunStopped("Cannot read \"" + path.string() + "\": it is a folder, not a file.");
    // A device or a pipe would be read without end; only plain files hold data.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        throw RunStopped("Cannot read \"" + path.string() + "\": it is not a regular file.");
}

InputFields InputFields::Open(const std::filesystem::path& path) {
    std::error_code ec;
    RefuseUnreadable(path);
    // Binary mode, so CR LF pairs and a trailing '\x1a' reach the field reader unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RunStopped("Cannot open file \"" + path.string() + "\".");
    // Read in one piece into a string of the file's size: a stream copied through a string
    // buffer costs more than the parsing of a file of millions of values.
    std::string content;
    // If the size cannot be read, nothing is read here and the loop below reads the whole file.
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec) {
        content.resize(static_cast<std::size_t>(size));
        in.read(content.data(), static_cast<std::streamsize>(content.size()));
        // Shrinks to what was read when the file turned out shorter than its reported size.
        content.resize(static_cast<std::size_t>(in.gcount()));
    }
    // Whatever the size did not tell (a file that grew meanwhile) is read on to its end.
    if (!in.bad() && !in.eof()) {
        // Starts the loop from a clear stream state.
        in.clear();
        char buffer[1 << 16];
        // The last, partial chunk fails the read but still has a nonzero gcount and is appended;
        // the loop ends on a read that returns nothing.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            content.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw RunStopped("Cannot read file \"" + path.string() + "\".");
    return InputFields(std::move(content), path.string());
}

InputFields::InputFields(std::string content, std::string displayName)
    : m_content(std::move(content)), m_name(std::move(displayName)) {}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
}  // namespace

// True when only blanks, line ends and '\x1a' characters remain, since Next treats '\x1a' as the
// end of the data.
bool InputFields::AtEnd() const {
    for (std::size_t i = m_pos; i < m_content.size(); ++i) {
        const char c = m_content[i];
        if (!IsBlank(c) && !IsLineEnd(c) && c != '\x1a') return false;
    }
    return true;
}

namespace {
// "bootstrap value 17", or `what` alone without a number.
std::string Label(std::string_view what, std::int64_t number) {
    // A negative number means none: Label("bootstrap value", 17) gives "bootstrap value 17", and
    // Label("bootstrap value", -1) gives just "bootstrap value".
    return number < 0 ? std::string(what) : std::string(what) + " " + std::to_string(number);
}
}  // namespace

std::string_view InputFields::Next(std::string_view what, bool& quoted, std::int64_t number) {
    const std::string& s = m_content;
    std::size_t i = m_pos;
    // Blanks and empty lines before a field are not fields of their own.
    while (i < s.size() && (IsBlank(s[i]) || IsLineEnd(s[i]))) ++i;
    // The field count still advances, so the message names the field that was expected. The
    // position moves to the end, so later reads fail the same way. Fail always throws.
    if (i >= s.size() || s[i] == '\x1a') {
        ++m_fieldNumber;
        m_pos = s.size();
        Fail(Label(what, number), "the end of the file");
    }
    ++m_fieldNumber;
    std::string_view field;
    // A quoted field runs to the next quote, with no doubled-quote escape, and one never closed
    // takes the rest of the file. From `"a,b" x,` the field is a,b and ` x` is dropped.
    quoted = s[i] == '"';
    if (quoted) {
        const std::size_t close = s.find('"', i + 1);
        const std::size_t end = close == std::string::npos ? s.size() : close;
        field = std::string_view(s).substr(i + 1, end - i - 1);
        i = close == std::string::npos ? s.size() : close + 1;
        // Anything after the closing quote up to the delimiter is not part of the field.
        while (i < s.size() && s[i] != ',' && !IsLineEnd(s[i])) ++i;
    } else {
        // Leading blanks were skipped above and trailing ones are trimmed here, so `  12 ,3` gives
        // "12".
        const std::size_t start = i;
        while (i < s.size() && s[i] != ',' && !IsLineEnd(s[i])) ++i;
        std::size_t end = i;
        while (end > start && IsBlank(s[end - 1])) --end;
        field = std::string_view(s).substr(start, end - start);
    }
    // A comma is consumed here; line ends are skipped before the next field, so a comma at the
    // end of a line and the line end make one separator.
    if (i < s.size() && s[i] == ',') ++i;
    m_pos = i;
    return field;
}

void InputFields::Fail(std::string_view what, std::string_view found) const {
    // At most 40 bytes of the field are shown, followed by "..." when it is longer. The
    // end-of-file case is shown without quotes.
    std::string shown(found.substr(0, 40));
    if (found.size() > 40) shown += "...";
    throw RunStopped("File \"" + m_name + "\", field " + std::to_string(m_fieldNumber) + " (" +
                     std::string(what) + "): found " +
                     (found == "the end of the file" ? std::string(found) : "\"" + shown + "\"") +
                     ".");
}

std::string InputFields::ReadText(std::string_view what) {
    bool quoted = false;
    return std::string(Next(what, quoted));
}

double InputFields::ReadDouble(std::string_view what) {
    bool quoted = false;
    const std::string_view field = Next(what, quoted);
    double value = 0;
    if (!ParseStrictNumber(field, value)) Fail(std::string(what) + ", a number", field);
    return value;
}

double InputFields::ReadDouble(std::string_view what, std::int64_t number) {
    bool quoted = false;
    const std::string_view field = Next(what, quoted, number);
    double value = 0;
    if (!ParseStrictNumber(field, value)) Fail(Label(what, number) + ", a number", field);
    return value;
}

std::int32_t InputFields::ReadInt32(std::string_view what) {
    bool quoted = false;
    const std::string_view field = Next(what, quoted);
    double value = 0;
    if (!ParseStrictNumber(field, value)) Fail(std::string(what) + ", a whole number", field);
    // The range is checked on the rounded value, and the test is written so that NaN fails it too.
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Fail(std::string(what) + ", a 32-bit whole number", field);
    return static_cast<std::int32_t>(r);
}

// A quoted field stays text even when it reads as a number, and Text keeps the field's own
// spelling for numbers as well.
vortel::Variant InputFields::ReadAny(std::string_view what) {
    bool quoted = false;
    const std::string_view field = Next(what, quoted);
    vortel::Variant v;
    v.Text = std::string(field);
    double value = 0;
    if (!quoted && ParseStrictNumber(field, value)) {
        v.IsNumber = true;
        v.Number = value;
    }
    return v;
}

std::string_view InputFields::LinesLeft() const {
    const std::string_view all(m_content);
    // At the start of a line, the rest begins here. Otherwise the rest of the current line is
    // skipped, and the view starts at its line end. It is empty when no line end follows.
    if (m_pos == 0 || IsLineEnd(all[m_pos - 1])) return all.substr(m_pos);
    const std::size_t end = all.find_first_of("\r\n", m_pos);
    return end == std::string_view::npos ? std::string_view() : all.substr(end);
}

std::string_view InputFields::LineOfLastField() const {
    const std::string_view all(m_content);
    if (m_pos == 0) return {};
    // The reader stands just after the field, or after the comma that ended it.
    std::size_t start = m_pos - 1;
    while (start > 0 && !IsLineEnd(all[start - 1])) --start;
    std::size_t end = all.find_first_of("\r\n", m_pos);
    if (end == std::string_view::npos) end = all.size();
    return all.substr(start, end - start);
}

std::int64_t InputFields::CountFieldsLeft() const {
    // Counts on a copy, so this reader's position and field number stay as they are. A number -1
    // ends the count, but a quoted "-1" is text and does not.
    InputFields rest(std::string(Rest()), m_name);
    std::int64_t count = 0;
    try {
        while (!rest.AtEnd()) {
            const vortel::Variant v = rest.ReadAny("value");
            if (v.IsNumber && v.Number == -1) break;
            ++count;
        }
    } catch (const RunStopped&) {
        // A quote never closed: what came before it is the count.
    }
    return count;
}

namespace {

// Skips a run of digits at `i`; false when there is none.
bool Digits(std::string_view s, std::size_t& i) {
    const std::size_t from = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > from;
}

// How a line of `fields` numbers reads: 2 when each is whole and the last is followed by a
// comma and digits (a decimal comma), 1 when all are whole without it, 0 otherwise.
int DecimalCommaLine(std::string_view line, int fields) {
    // With fields = 1, "3,25" gives 2; with fields = 2 the same line gives 1, and "3,25,5" gives
    // 2. A sign is allowed before each number, and anything else gives 0.
    std::size_t i = 0;
    for (int f = 0; f < fields; ++f) {
        if (f > 0 && (i >= line.size() || line[i++] != ',')) return 0;
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
        if (!Digits(line, i)) return 0;
    }
    if (i == line.size()) return 1;
    if (line[i++] != ',') return 0;
    return Digits(line, i) && i == line.size() ? 2 : 0;
}

}  // namespace

// Every non-blank line must be whole numbers, and at least half of them must carry the trailing
// comma part. With 4 lines, 2 such lines are enough but 1 is not. Input with no such line gives
// false.
bool LooksLikeDecimalCommas(std::string_view values, int fields) {
    std::int64_t lines = 0, commas = 0;
    std::size_t start = 0;
    while (start < values.size()) {
        std::size_t end = values.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = values.size();
        std::string_view line = values.substr(start, end - start);
        // A CR LF pair leaves an empty line between them, which is skipped below.
        start = end + 1;
        while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
        while (!line.empty() && (IsBlank(line.back()) || line.back() == '\x1a'))
            line.remove_suffix(1);
        if (line.empty()) continue;
        const int kind = DecimalCommaLine(line, fields);
        if (kind == 0) return false;
        ++lines;
        if (kind == 2) ++commas;
    }
    return commas > 0 && 2 * commas >= lines;
}

std::string DecimalCommaAdvice() {
    return "its lines look like numbers written with a decimal comma (0,25 is a quarter), but "
           "in this file a comma separates two numbers. Write the values with a decimal point "
           "(0.25), or give them as a table with ; between its cells, which is read with a "
           "decimal comma.";
}

// The advice depends on decimalCommas: the decimal-comma advice, or else the case of two numbers
// written per value.
std::string MoreNumbersThanB(const std::string& file, std::int64_t b, std::int64_t found,
                             bool decimalCommas) {
    return "File \"" + file + "\" holds " + std::to_string(found) +
           " numbers after its header, but its bootstrap number B (field 5) is " +
           std::to_string(b) + ": " +
           (decimalCommas ? DecimalCommaAdvice()
                          : "a list of twice its B or more was not written for it (two numbers "
                            "to a value, such as a serial number and the value, are read as "
                            "two values). Make B the number of values, one number each.");
}

}  // namespace vortel
