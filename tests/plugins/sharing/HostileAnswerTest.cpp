// Hostile and broken answers end in a named error, without exhausting memory or reading out of
// bounds (the sanitizer builds run these too): long lists, huge texts, deep nesting, entity
// bombs, truncated and non-UTF-8 input, and the inputs the fuzz target once stumbled on.

#include "tests/plugins/sharing/ShareWire.h"

#include "plugins/sharing/ShareContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <streambuf>

namespace kvt::sharing::test {
namespace {

using namespace kvtshare;

// An input of prefix, count repetitions of unit and suffix, made while it is read.
class RepeatingInput : public std::streambuf {
public:
    // Parts 0 and 2 are sent once, part 1 count times. Prefix and suffix must be non-empty, and so
    // must unit when count is above zero, because underflow returns the first character of
    // whatever text it has just installed.
    RepeatingInput(std::string prefix, std::string unit, std::size_t count, std::string suffix)
        : m_parts{std::move(prefix), std::move(unit), std::move(suffix)}, m_left(count)
    {
    }

protected:
    // Called when the get area is used up. The state moves from prefix (0) to units (1) to suffix
    // (2); a pass that has nothing to deliver changes m_part and loops, so a call ends with fresh
    // text or with eof.
    int_type underflow() override
    {
        while (true) {
            if (m_part == 0 || m_part == 2) {
                if (m_started[m_part]) {
                    // m_part stays 2 and its flag stays set, so further calls after the end return
                    // eof again.
                    if (m_part == 2)
                        return traits_type::eof();
                    m_part = 1;
                    continue;
                }
                m_started[m_part] = true;
                set(m_parts[m_part]);
                // to_int_type keeps a byte such as 0xFF distinct from eof. The character is
                // returned without being consumed, as underflow requires.
                return traits_type::to_int_type(*gptr());
            }
            if (m_left == 0) {
                m_part = 2;
                continue;
            }
            // Many units a chunk keeps the calls few.
            m_chunk.clear();
            // The size is tested before appending, so a chunk may pass 65536 by less than one
            // unit. With the 18-byte "<ns1:ProjectBase/>" a chunk holds 3641 units, 65538 bytes,
            // and a million items take 275 chunks.
            while (m_left > 0 && m_chunk.size() < 65536) {
                m_chunk += m_parts[1];
                --m_left;
            }
            set(m_chunk);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    // The get area points into the string itself, so that string must not change until it has been
    // read. This holds for m_chunk because it is refilled in underflow, after the previous chunk
    // was used up.
    void set(std::string &text) { setg(text.data(), text.data(), text.data() + text.size()); }

    std::string m_parts[3];
    std::size_t m_left;
    std::size_t m_part = 0;
    // Indexed like m_parts. Entry 1 is not consulted, since m_left tells when the units are
    // finished.
    bool m_started[3] = {false, false, false};
    std::string m_chunk;
};

// Reads a GetProjects answer from the stream; returns the context's error.
int readProjects(ShareWire &wire, std::istream &in)
{
    _ns1__GetProjectsResponse response;
    response.soap_default(wire.ctx());
    // The context holds a pointer to the stream, so the stream must outlive the whole read.
    wire.ctx()->is = &in;
    // soap_end_recv runs after a successful parse and settles what is left, such as references to
    // ids. When an earlier step fails it is skipped, and the error of that step is what the
    // function returns.
    if (soap_begin_recv(wire.ctx()) == SOAP_OK && response.soap_get(wire.ctx(), "ns1:GetProjectsResponse", nullptr))
        soap_end_recv(wire.ctx());
    return wire.error();
}

// Open leaves the response and its result element open after Success, and Close ends these two.
// Text placed between them therefore becomes further members of the result.
const std::string Open = "<ns1:GetProjectsResponse" + decls() + "><ns1:GetProjectsResult><ns1:Success>true</ns1:Success>";
const std::string Close = "</ns1:GetProjectsResult></ns1:GetProjectsResponse>";

TEST(ShareHostileAnswer, OversizedAnswersFailWithANamedError)
{
    // An input is kept as its pieces and a count, so the 100 MB cases do not need a 100 MB string
    // in the test itself.
    struct Case {
        const char *name;
        std::string prefix, unit;
        std::size_t count;
        std::string suffix;
        int error;
    };
    // These inputs are well-formed, so the size or depth is what must stop them. The base64 case
    // has 25 * 1024 * 1024 units of four characters, 100 MB that would decode to 75 MB; its
    // xsi:type is needed because BinaryData belongs to the derived class and would be skipped as
    // unknown on a plain ProjectBase.
    const Case cases[] = {
        {"a million items", Open + "<ns1:Projects>", "<ns1:ProjectBase/>", 1000000, "</ns1:Projects>" + Close,
         SOAP_OCCURS},
        {"100,000 levels", Open, "<ns1:Deep>", 100000, [] {
             // The end tags balance the 100,000 start tags, so the nesting itself is the one
             // reason to fail.
             std::string close;
             for (int i = 0; i < 100000; ++i)
                 close += "</ns1:Deep>";
             return close;
         }() + Close, SOAP_LEVEL},
        {"a 100 MB text", Open + "<ns1:Projects><ns1:ProjectBase><ns1:Name>", "a", 100u * 1024 * 1024,
         "</ns1:Name></ns1:ProjectBase></ns1:Projects>" + Close, SOAP_LENGTH},
        {"a 100 MB base64 value", Open + "<ns1:Projects><ns1:ProjectBase xsi:type=\"ns1:ProjectMessage\"><ns1:BinaryData>",
         "QUFB", 25u * 1024 * 1024, "</ns1:BinaryData></ns1:ProjectBase></ns1:Projects>" + Close, SOAP_LENGTH},
    };
    for (const Case &c : cases) {
        ShareWire wire;
        RepeatingInput buffer(c.prefix, c.unit, c.count, c.suffix);
        std::istream in(&buffer);
        EXPECT_EQ(readProjects(wire, in), c.error) << c.name;
    }
}

TEST(ShareHostileAnswer, BrokenAnswersFail)
{
    // A complete answer that two cases cut short. "<ns1:Name>" has 10 characters, so find + 11
    // keeps the tag and the text "n"; find + 5 on the end tag keeps "</ns1".
    std::string full = Open + "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID><ns1:Name>n</ns1:Name>"
                              "</ns1:ProjectBase></ns1:Projects>" + Close;
    struct Case {
        const char *name;
        std::string text;
        int error;  // -1: any error
    };
    // Wraps a text in an otherwise good answer, so that a failure comes from the text alone.
    const auto name = [](const std::string &text) {
        return Open + "<ns1:Projects><ns1:ProjectBase><ns1:Name>" + text + "</ns1:Name></ns1:ProjectBase></ns1:Projects>"
            + Close;
    };
    // If expanded, &c; would give ten times ten copies of a. The second case declares an entity
    // without using it, so the declaration alone must fail. Among the byte cases, ED A0 80 would
    // encode U+D800 and F4 90 80 80 would encode U+110000, one past the last code point. The
    // sequence at the very end has no following byte to expose it, so the end of input must.
    const Case cases[] = {
        {"entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                            + name("&c;"),
         SOAP_SYNTAX_ERROR},
        {"entity declared later", Open + "<!ENTITY a \"x\">" + Close, SOAP_SYNTAX_ERROR},
        {"truncated in a text", full.substr(0, full.find("<ns1:Name>") + 11), -1},
        {"truncated in a tag", full.substr(0, full.find("</ns1:ProjectBase>") + 5), -1},
        {"invalid UTF-8 lead byte", name("\xff\xfe"), SOAP_UTF_ERROR},
        {"Latin-1 byte", name("caf\xe9"), SOAP_UTF_ERROR},
        {"cut UTF-8 sequence", name("\xF0\x9F"), SOAP_UTF_ERROR},
        {"overlong form", name("\xC0\xAF"), SOAP_UTF_ERROR},
        {"surrogate", name("\xED\xA0\x80"), SOAP_UTF_ERROR},
        {"past U+10FFFF", name("\xF4\x90\x80\x80"), SOAP_UTF_ERROR},
        {"sequence at the very end", Open + Close + "\xE2\x82", SOAP_UTF_ERROR},
        {"unclosed deep nesting", Open + [] {
             std::string deep;
             for (int i = 0; i < 100000; ++i)
                 deep += "<ns1:Deep>";
             return deep;
         }(),
         -1},
    };
    for (const Case &c : cases) {
        ShareWire wire;
        std::istringstream in(c.text);
        const int error = readProjects(wire, in);
        // gSOAP defines SOAP_EOF as the negative EOF, so a case that named it would also land in
        // this any-error branch.
        if (c.error < 0) {
            EXPECT_NE(error, SOAP_OK) << c.name;
        } else {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    // Comments, CDATA and every well-formed UTF-8 form pass the guard.
    ShareWire wire;
    // Comments and CDATA begin with "<!" like the rejected declarations, so the guard must tell
    // them apart. The bytes encode U+00A9, U+20AC, U+1F600 and U+10FFFF: one form each of two and
    // three bytes, and two of four, the last being the highest code point allowed.
    std::istringstream fine(name("<!-- c --><![CDATA[x]]>\xC2\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"));
    EXPECT_EQ(readProjects(wire, fine), SOAP_OK);
}

template <class Response>
int readAnswer(ShareWire &wire, const std::string &text, const char *tag)
{
    // The response is dropped on return; the caller needs just the error code.
    Response response;
    return wire.readEnvelope(text, response, tag);
}

// The fuzz target's input: the first byte picks one of the ten answers the client reads.
int readFuzzInput(ShareWire &wire, const std::string &input)
{
    // The input must not be empty, as substr(1) would throw on it. A single byte is allowed and
    // gives an empty text.
    const std::string text = input.substr(1);
    // The cast keeps the remainder from being negative: 0xFF is 255 and picks case 5, while as a
    // signed char it would be -1. The numbering is part of the stored inputs' meaning, so
    // reordering the cases would read them as other answers.
    switch (static_cast<unsigned char>(input[0]) % 10) {
    case 0: return readAnswer<_ns1__LoginResponse>(wire, text, "ns1:LoginResponse");
    case 1: return readAnswer<_ns1__LogoutResponse>(wire, text, "ns1:LogoutResponse");
    case 2: return readAnswer<_ns1__GetProjectsResponse>(wire, text, "ns1:GetProjectsResponse");
    case 3: return readAnswer<_ns1__GetProjectResponse>(wire, text, "ns1:GetProjectResponse");
    case 4: return readAnswer<_ns1__GetProjectHistoryResponse>(wire, text, "ns1:GetProjectHistoryResponse");
    case 5: return readAnswer<_ns1__GetProjectHistoryDataResponse>(wire, text, "ns1:GetProjectHistoryDataResponse");
    case 6: return readAnswer<_ns1__GetContactsResponse>(wire, text, "ns1:GetContactsResponse");
    case 7: return readAnswer<_ns1__InsertProjectResponse>(wire, text, "ns1:InsertProjectResponse");
    case 8: return readAnswer<_ns1__UpdateProjectResponse>(wire, text, "ns1:UpdateProjectResponse");
    default: return readAnswer<_ns1__UnlockProjectResponse>(wire, text, "ns1:UnlockProjectResponse");
    }
}

TEST(ShareHostileAnswer, DuplicateIdsFailBeforeTheRuntimeEntersThem)
{
    // The second spelling uses blanks around the equals sign, both kinds of quotes and a double
    // blank, so ids must be recognised by XML rules and not by one literal pattern. Spare is an
    // unknown element, which shows that skipped elements are checked as well.
    for (const std::string spare : {"<ns1:Spare id=\"c\"/><ns1:Spare id=\"c\"/>", "<ns1:Spare id = 'c'/><ns1:Spare  id=\"c\"/>"}) {
        ShareWire wire;
        std::istringstream in(Open + spare + Close);
        EXPECT_EQ(readProjects(wire, in), SOAP_DUPLICATE_ID) << spare;
    }
    // Other attributes ending in "id", and one id per element, are fine.
    ShareWire wire;
    // uid has the same value as a later id, so a match on the attribute's ending would report a
    // false duplicate here.
    std::istringstream in(Open + "<ns1:Spare uid=\"c\" xml:id=\"d\"/><ns1:Spare id=\"c\"/><ns1:Spare id=\"e\"/>" + Close);
    EXPECT_EQ(readProjects(wire, in), SOAP_OK);
}

TEST(ShareHostileAnswer, KeptFuzzInputsEndInAResult)
{
    // Inputs on which the fuzz target once failed (under the sanitizers); each must now simply
    // end, with the error it names. The folder holds them as the fuzzer wrote them.
    const std::filesystem::path folder(KVT_SHARING_CRASH_DIR);
    // Stops here with a clear message, since directory_iterator throws on a missing folder.
    ASSERT_TRUE(std::filesystem::exists(folder)) << folder;
    int count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode keeps the bytes as stored, without newline translation that could alter an
        // input.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // readFuzzInput needs a first byte to choose the answer.
        if (input.empty())
            continue;
        ShareWire wire;
        EXPECT_NE(readFuzzInput(wire, input), SOAP_OK) << entry.path();
        ++count;
    }
    // Without this, a folder that holds no usable input would let the test pass without checking
    // anything.
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace kvt::sharing::test
