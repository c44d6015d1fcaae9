// The RTF reader of rtfToText: a state machine over the bytes with a group stack.

#include "pluginhost/RtfToText.h"

#include <QByteArray>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Kind selects the branch translate takes for a table entry; for a Special entry the index then
// selects the action among the Special values.
enum class Kind { Character, Destination, Property, Special };
enum class Special { Bin, Hex, SkipUnknown };
enum class Destination { Normal, Skip };
// How convert and character read the next byte: as text, as one of a counted run of raw bytes, or
// as a hexadecimal digit.
enum class Input { Normal, Binary, Hex };

// Anything but Ok ends the conversion at once; rtfToText tells only Ok from the rest.
enum Result { Ok = 0, StackUnderflow = 1, StackOverflow = 2, UnmatchedBrace = 3, InvalidHex = 4,
              BadTable = 5, BadInputState = 6, EndOfFile = 7 };

// defaultValue and useDefault matter to Property entries alone, whose value translate works out
// and drops.
struct Keyword {
    const char *word;
    int defaultValue;
    bool useDefault;
    Kind kind;
    int index;  // the character of a Character entry, the Special of a special one
};

// Letters kept of one control word, without the closing NUL; a longer word is read to its end and
// then treated as unknown.
constexpr int kMaxWord = 31;
constexpr int kMaxDigits = 19;
// Groups nest at most this deep; deeper input is refused as malformed.
constexpr std::size_t kMaxDepth = 4096;

// Words are spelled without the backslash and compared by case, and the first match wins. The
// entries for line breaks, braces and the backslash serve the escaped forms: \{ adds a brace to
// the text, where a bare { opens a group.
const Keyword kKeywords[] = {
    {"b", 1, false, Kind::Property, 0},          {"u", 1, false, Kind::Property, 0},
    {"i", 1, false, Kind::Property, 0},          {"li", 0, false, Kind::Property, 0},
    {"ri", 0, false, Kind::Property, 0},         {"fi", 0, false, Kind::Property, 0},
    {"cols", 1, false, Kind::Property, 0},       {"sbknone", 0, true, Kind::Property, 0},
    {"sbkcol", 0, true, Kind::Property, 0},      {"sbkeven", 0, true, Kind::Property, 0},
    {"sbkodd", 0, true, Kind::Property, 0},      {"sbkpage", 0, true, Kind::Property, 0},
    {"pgnx", 0, false, Kind::Property, 0},       {"pgny", 0, false, Kind::Property, 0},
    {"pgndec", 0, true, Kind::Property, 0},      {"pgnucrm", 0, true, Kind::Property, 0},
    {"pgnlcrm", 0, true, Kind::Property, 0},     {"pgnucltr", 0, true, Kind::Property, 0},
    {"pgnlcltr", 0, true, Kind::Property, 0},    {"qc", 0, true, Kind::Property, 0},
    {"ql", 0, true, Kind::Property, 0},          {"qr", 0, true, Kind::Property, 0},
    {"qj", 0, true, Kind::Property, 0},          {"paperw", 12240, false, Kind::Property, 0},
    {"paperh", 15480, false, Kind::Property, 0}, {"margl", 1800, false, Kind::Property, 0},
    {"margr", 1800, false, Kind::Property, 0},   {"margt", 1440, false, Kind::Property, 0},
    {"margb", 1440, false, Kind::Property, 0},   {"pgnstart", 1, true, Kind::Property, 0},
    {"facingp", 1, true, Kind::Property, 0},     {"landscape", 1, true, Kind::Property, 0},
    {"par", 0, false, Kind::Character, '\n'},    {"\n", 0, false, Kind::Character, '\n'},
    {"\r", 0, false, Kind::Character, '\n'},     {"tab", 0, false, Kind::Character, '\t'},
    {"ldblquote", 0, false, Kind::Character, '"'}, {"rdblquote", 0, false, Kind::Character, '"'},
    {"bin", 0, false, Kind::Special, int(Special::Bin)},
    {"*", 0, false, Kind::Special, int(Special::SkipUnknown)},
    {"'", 0, false, Kind::Special, int(Special::Hex)},
    {"author", 0, false, Kind::Destination, 0},  {"buptim", 0, false, Kind::Destination, 0},
    {"colortbl", 0, false, Kind::Destination, 0}, {"comment", 0, false, Kind::Destination, 0},
    {"creatim", 0, false, Kind::Destination, 0}, {"doccomm", 0, false, Kind::Destination, 0},
    {"fonttbl", 0, false, Kind::Destination, 0}, {"footer", 0, false, Kind::Destination, 0},
    {"footerf", 0, false, Kind::Destination, 0}, {"footerl", 0, false, Kind::Destination, 0},
    {"footerr", 0, false, Kind::Destination, 0}, {"footnote", 0, false, Kind::Destination, 0},
    {"ftncn", 0, false, Kind::Destination, 0},   {"ftnsep", 0, false, Kind::Destination, 0},
    {"ftnsepc", 0, false, Kind::Destination, 0}, {"header", 0, false, Kind::Destination, 0},
    {"headerf", 0, false, Kind::Destination, 0}, {"headerl", 0, false, Kind::Destination, 0},
    {"headerr", 0, false, Kind::Destination, 0}, {"info", 0, false, Kind::Destination, 0},
    {"keywords", 0, false, Kind::Destination, 0}, {"operator", 0, false, Kind::Destination, 0},
    {"pict", 0, false, Kind::Destination, 0},    {"printim", 0, false, Kind::Destination, 0},
    {"private1", 0, false, Kind::Destination, 0}, {"revtim", 0, false, Kind::Destination, 0},
    {"rxe", 0, false, Kind::Destination, 0},     {"stylesheet", 0, false, Kind::Destination, 0},
    {"subject", 0, false, Kind::Destination, 0}, {"tc", 0, false, Kind::Destination, 0},
    {"title", 0, false, Kind::Destination, 0},   {"txe", 0, false, Kind::Destination, 0},
    {"xe", 0, false, Kind::Destination, 0},      {"{", 0, false, Kind::Character, '{'},
    {"}", 0, false, Kind::Character, '}'},       {"\\", 0, false, Kind::Character, '\\'},
};
// Adding or removing an entry stops the build until the count here is changed too.
static_assert(sizeof(kKeywords) / sizeof(kKeywords[0]) == 77, "the control word table has 77 entries");

class RtfReader {
public:
    // Runs until the NUL or the first error. controlWord moves s to the last byte it used, so the
    // loop's own step lands on the next unread byte.
    int convert(const unsigned char *s) {
        for (; *s; ++s) {
            // Tested before the switch, since raw data may hold braces and backslashes that must
            // not open groups or start words. With \bin3 the count goes 3, 2, 1, 0, and the byte
            // after the third is read as markup again.
            if (m_input == Input::Binary) {
                keep(*s);
                if (--m_binaryBytes <= 0)
                    m_input = Input::Normal;
                continue;
            }
            int result = Ok;
            switch (*s) {
            case '{':
                // The 4096th open group is still accepted and the next brace is refused, which
                // bounds the memory the stack takes.
                if (m_stack.size() >= kMaxDepth)
                    return StackOverflow;
                // The destination is saved but not reset, so a group inside a skipped one is
                // skipped as well.
                m_stack.push_back({m_destination, m_input});
                m_input = Input::Normal;
                break;
            case '}':
                if (m_stack.empty())
                    return StackUnderflow;
                // Going back to the state at the opening brace is what ends a skipped destination:
                // after {\fonttbl ...} the text is kept again if it was before.
                m_destination = m_stack.back().destination;
                m_input = m_stack.back().input;
                m_stack.pop_back();
                break;
            case '\\':
                result = controlWord(s);
                break;
            // Bare line breaks in the source are not text. After a backslash they reach
            // controlWord instead; of a backslash followed by CR LF, the CR gives the line break
            // and the LF is dropped here, so one break results.
            case '\r':
            case '\n':
                break;
            default:
                result = character(*s);
            }
            if (result != Ok)
                return result;
        }
        return m_stack.empty() ? Ok : UnmatchedBrace;
    }

    QString text() const { return QString::fromLatin1(m_output); }

private:
    struct Saved {
        Destination destination;
        Input input;
    };

    // Every byte of output passes here, so skipping a destination needs only m_destination set.
    // Words and braces inside it are still read, or its closing brace would not be found.
    void keep(unsigned char c) {
        if (m_destination == Destination::Normal)
            m_output.append(char(c));
    }

    int character(unsigned char c) {
        if (m_input == Input::Normal) {
            keep(c);
            return Ok;
        }
        // convert takes binary bytes itself, so only hexadecimal input is expected past this test.
        if (m_input != Input::Hex)
            return BadInputState;
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return InvalidHex;
        // For \'e9 the digits are 14 and 9: 14 * 16 + 9 = 233, kept as one Latin-1 byte.
        m_hex = m_hex * 16 + digit;
        if (--m_hexDigits == 0) {
            keep(static_cast<unsigned char>(m_hex));
            // The sum and the digit counter are made ready here for the next escape, as translate
            // switches only the input state.
            m_hex = 0;
            m_hexDigits = 2;
            m_input = Input::Normal;
        }
        return Ok;
    }

    // s points at the backslash; on return it points at the last byte that belongs to the word.
    int controlWord(const unsigned char *&s) {
        ++s;
        if (!*s)
            return EndOfFile;
        // A control symbol is one character after the backslash and takes no parameter, so s
        // already stands on its last byte.
        if (!std::isalpha(*s) || *s > 0x7f) {
            const char symbol[2] = {char(*s), 0};
            return translate(symbol, 0, false);
        }
        char word[kMaxWord + 1];
        int length = 0;
        bool longWord = false;
        // Extra letters are still consumed, so that the tail of a long word does not appear as
        // text.
        for (; *s && *s < 0x80 && std::isalpha(*s); ++s) {
            if (length < kMaxWord) word[length++] = char(*s);
            else longWord = true;
        }
        word[length] = 0;
        if (*s == '-') {
            ++s;
            if (!*s)
                return EndOfFile;
        }
        // For "\li720 Text" the word is li and the parameter 720; the space is swallowed and the
        // text begins at T.
        bool hasParameter = false;
        long long parameter = 0;
        int digits = 0;
        for (; *s >= '0' && *s <= '9'; ++s) {
            hasParameter = true;
            // Digits beyond the buffer are consumed but no longer counted.
            if (digits++ < kMaxDigits)
                parameter = parameter * 10 + (*s - '0');
        }
        // A space ends the word and belongs to it; any other byte is read again as text.
        if (*s != ' ')
            --s;
        // A word longer than the buffer names nothing in the table: it is unknown.
        return translate(longWord ? "" : word, parameter, hasParameter);
    }

    int translate(const char *word, long long parameter, bool hasParameter) {
        const Keyword *entry = nullptr;
        for (const Keyword &k : kKeywords) {
            if (std::strcmp(k.word, word) == 0) {
                entry = &k;
                break;
            }
        }
        // An unknown word is ignored and the text after it stays, unless \* came just before: in
        // {\*\generator X;} the word generator is not in the table, so the rest of the group is
        // dropped.
        if (!entry) {
            if (m_skipUnknown)
                m_destination = Destination::Skip;
            m_skipUnknown = false;
            return Ok;
        }
        // The mark left by \* counts for one word only; a known word after it is carried out as
        // usual.
        m_skipUnknown = false;
        switch (entry->kind) {
        case Kind::Character:
            keep(static_cast<unsigned char>(entry->index));
            return Ok;
        // Each destination in the table is one to leave out; the skipping lasts until its group
        // closes.
        case Kind::Destination:
            m_destination = Destination::Skip;
            return Ok;
        case Kind::Property:
            // Formatting only: the plain text carries none of it.
            (void)(entry->useDefault || !hasParameter ? entry->defaultValue : parameter);
            return Ok;
        case Kind::Special:
            switch (Special(entry->index)) {
            case Special::Bin:
                m_input = Input::Binary;
                m_binaryBytes = parameter;
                // convert keeps a byte before it counts, so a count of zero must not stay in
                // binary mode: it would take one byte of markup as data.
                if (m_binaryBytes <= 0)
                    m_input = Input::Normal;
                return Ok;
            case Special::Hex:
                // In a skipped group the two digits pass as ordinary characters and keep drops
                // them, so a bad digit there is no error.
                if (m_destination == Destination::Normal)
                    m_input = Input::Hex;
                return Ok;
            case Special::SkipUnknown:
                // Inside a skipped group the mark is not needed, as nothing is kept there anyway.
                if (m_destination == Destination::Normal)
                    m_skipUnknown = true;
                return Ok;
            }
            return BadTable;
        }
        return BadTable;
    }

    Destination m_destination = Destination::Normal;
    Input m_input = Input::Normal;
    // One entry per open group, so its size is the nesting depth.
    std::vector<Saved> m_stack;
    // Bytes of a \bin run still to be read.
    long long m_binaryBytes = 0;
    // Set by \* and cleared by the next word translate looks up.
    bool m_skipUnknown = false;
    // The value gathered so far from the current escape; m_hexDigits counts the digits still
    // missing.
    int m_hex = 0;
    int m_hexDigits = 2;
    QByteArray m_output;
};

}  // namespace

QString rtfToText(const char *rtf) {
    if (!rtf)
        return {};
    try {
        RtfReader reader;
        // What was read before an error is dropped too: the caller gets the whole text or none.
        if (reader.convert(reinterpret_cast<const unsigned char *>(rtf)) != Ok)
            return {};
        return reader.text();
    } catch (...) {
        return {};  // out of memory: no text rather than an exception
    }
}
