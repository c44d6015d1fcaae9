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
    RepeatingInput(std::string prefix, std::string unit, std::size_t count, std::string suffix)
        : m_parts{std::move(prefix), std::move(unit), std::move(suffix)}, m_left(count)
    {
    }

protected:
    int_type underflow() override
    {
        while (true) {
            if (m_part == 0 || m_part == 2) {
                if (m_started[m_part]) {
                    if (m_part == 2)
                        return traits_type::eof();
                    m_part = 1;
                    continue;
                }
                m_started[m_part] = true;
                set(m_parts[m_part]);
                return traits_type::to_int_type(*gptr());
            }
            if (m_left == 0) {
                m_part = 2;
                continue;
            }
            // Many units a chunk keeps the calls few.
            m_chunk.clear();
            while (m_left > 0 && m_chunk.size() < 65536) {
                m_chunk += m_parts[1];
                --m_left;
            }
            set(m_chunk);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    void set(std::string &text) { setg(text.data(), text.data(), text.data() + text.size()); }

    std::string m_parts[3];
    std::size_t m_left;
    std::size_t m_part = 0;
    bool m_started[3] = {false, false, false};
    std::string m_chunk;
};

// Reads a GetProjects answer from the stream; returns the context's error.
int readProjects(ShareWire &wire, std::istream &in)
{
    _ns1__GetProjectsResponse response;
    response.soap_default(wire.ctx());
    wire.ctx()->is = &in;
    if (soap_begin_recv(wire.ctx()) == SOAP_OK && response.soap_get(wire.ctx(), "ns1:GetProjectsResponse", nullptr))
        soap_end_recv(wire.ctx());
    return wire.error();
}

const std::string Open = "<ns1:GetProjectsResponse" + decls() + "><ns1:GetProjectsResult><ns1:Success>true</ns1:Success>";
const std::string Close = "</ns1:GetProjectsResult></ns1:GetProjectsResponse>";

TEST(ShareHostileAnswer, OversizedAnswersFailWithANamedError)
{
    struct Case {
        const char *name;
        std::string prefix, unit;
        std::size_t count;
        std::string suffix;
        int error;
    };
    const Case cases[] = {
        {"a million items", Open + "<ns1:Projects>", "<ns1:ProjectBase/>", 1000000, "</ns1:Projects>" + Close,
         SOAP_OCCURS},
        {"100,000 levels", Open, "<ns1:Deep>", 100000, [] {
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
    std::string full = Open + "<ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID><ns1:Name>n</ns1:Name>"
                              "</ns1:ProjectBase></ns1:Projects>" + Close;
    struct Case {
        const char *name;
        std::string text;
        int error;  // -1: any error
    };
    const auto name = [](const std::string &text) {
        return Open + "<ns1:Projects><ns1:ProjectBase><ns1:Name>" + text + "</ns1:Name></ns1:ProjectBase></ns1:Projects>"
            + Close;
    };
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
        if (c.error < 0) {
            EXPECT_NE(error, SOAP_OK) << c.name;
        } else {
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    // Comments, CDATA and every well-formed UTF-8 form pass the guard.
    ShareWire wire;
    std::istringstream fine(name("<!-- c --><![CDATA[x]]>\xC2\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"));
    EXPECT_EQ(readProjects(wire, fine), SOAP_OK);
}

TEST(ShareHostileAnswer, KeptCrashInputsFail)
{
    const std::filesystem::path folder(KVT_SHARING_CRASH_DIR);
    if (!std::filesystem::exists(folder))
        GTEST_SKIP() << "no kept inputs in " << folder;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ShareWire wire;
        std::istringstream in(text);
        readProjects(wire, in);  // any result but a crash
    }
}

}  // namespace
}  // namespace kvt::sharing::test
