// The stream layer: typed reads and their failures, the null stream, texts, windows with and
// without decrypters, the file stream and the sector walk of container streams.

#include "plugins/foreignimport/CompoundEntryStream.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MemoryStream.h"

#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

CVFileIOStream overBytes(const QByteArray &bytes) {
    CVFileIOStream stream;
    stream.OpenBytes(bytes);
    return stream;
}

QByteArray counting(int n) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

// Adds the stream position of each byte to it, so a decrypter keyed by position shows where it ran.
class PositionDecrypter : public CVMPDecrypter {
public:
    PositionDecrypter(bool active, const CVIStream *window = nullptr) : m_active(active), m_window(window) {}
    bool IsActive() const override { return m_active; }
    void Decrypt(char *buffer, int length) override {
        ++calls;
        const int start = m_window ? m_window->Tell() : 0;
        for (int i = 0; i < length; ++i)
            buffer[i] = char(buffer[i] + start + i);
    }
    void watch(const CVIStream *window) { m_window = window; }
    int calls = 0;

private:
    bool m_active;
    const CVIStream *m_window;
};

}  // namespace

TEST(StreamLayer, TypedReadsAreLittleEndian) {
    const QByteArray bytes = QByteArray::fromHex("78563412" "feff" "0000000000001440" "01" "0000c03f");
    CVFileIOStream stream = overBytes(bytes);
    int i = 0;
    short s = 0;
    double d = 0;
    bool b = false;
    float f = 0;
    stream >> i >> s >> d >> b >> f;
    EXPECT_EQ(i, 0x12345678);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 1.5f);
    stream.Seek(CVIStream::FromBegin, 0);
    long l = 0;
    unsigned long ul = 0;
    stream >> l;
    stream.Seek(CVIStream::FromBegin, 0);
    stream >> ul;
    EXPECT_EQ(l, 0x12345678L);
    EXPECT_EQ(ul, 0x12345678UL);
    long double ld = 0;
    stream.Seek(CVIStream::FromBegin, 6);
    stream >> ld;
    EXPECT_EQ(ld, 5.0L);
}

TEST(StreamLayer, ShortTypedReadThrowsNamingTheType) {
    const std::vector<std::pair<int, std::function<void(CVIStream &)>>> reads = {
        {8, [](CVIStream &s) { long double v; s >> v; }},   {8, [](CVIStream &s) { double v; s >> v; }},
        {4, [](CVIStream &s) { float v; s >> v; }},         {4, [](CVIStream &s) { unsigned long v; s >> v; }},
        {4, [](CVIStream &s) { long v; s >> v; }},          {4, [](CVIStream &s) { unsigned int v; s >> v; }},
        {4, [](CVIStream &s) { int v; s >> v; }},           {2, [](CVIStream &s) { unsigned short v; s >> v; }},
        {2, [](CVIStream &s) { short v; s >> v; }},         {1, [](CVIStream &s) { unsigned char v; s >> v; }},
        {1, [](CVIStream &s) { char v; s >> v; }},          {1, [](CVIStream &s) { bool v; s >> v; }},
    };
    const char *names[] = {"long double", "double", "float", "unsigned long", "long", "unsigned int",
                           "int", "unsigned short", "short", "unsigned char", "char", "bool"};
    for (std::size_t k = 0; k < reads.size(); ++k) {
        SCOPED_TRACE(names[k]);
        CVFileIOStream stream = overBytes(QByteArray(reads[k].first - 1, 'x'));
        try {
            reads[k].second(stream);
            ADD_FAILURE() << "no exception";
        } catch (const CVIOException &error) {
            EXPECT_EQ(error.message(), std::string("CVIStream>>") + names[k]);
            EXPECT_EQ(error.reason(), "read error:");
            EXPECT_EQ(error.code(), 1);
        }
    }
}

TEST(StreamLayer, NullStreamIsClosedAndThrowsOnUse) {
    EXPECT_FALSE(theNullStream.IsOpen());
    EXPECT_EQ(theNullStream.Size(), 0);
    char byte;
    const std::vector<std::tuple<std::function<void()>, int, std::string, std::string>> uses = {
        {[&] { theNullStream.Read(&byte, 1); }, 1, "theNullStream.read", "read error:"},
        {[&] { theNullStream.Seek(1, 0); }, 3, "theNullStream.seek", "seek error"},
        {[&] { theNullStream.Tell(); }, 4, "theNullStream.pos", "pos error"},
        {[&] { theNullStream.Write(&byte, 1); }, 1, "theNullOStream.write", "read error:"},
    };
    for (const auto &[use, code, message, reason] : uses) {
        try {
            use();
            ADD_FAILURE() << message << " did not throw";
        } catch (const CVIOException &error) {
            EXPECT_EQ(error.code(), code);
            EXPECT_EQ(error.message(), message);
            EXPECT_EQ(error.reason(), reason);
        }
    }
    CVIOStream other;
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(CVIOException(9, "x").reason(), "unknown reason:");
    EXPECT_EQ(CVIOException(2, "x").reason(), "write error:");
}

TEST(StreamLayer, ReadStringStopsAtZeroEndOrLimit) {
    QByteArray ab = QByteArray::fromHex("410042000000" "4300");
    CVFileIOStream stream = overBytes(ab);
    QString text;
    stream.ReadString(text);
    EXPECT_EQ(text, QStringLiteral("AB"));
    EXPECT_EQ(stream.Tell(), 6);
    stream.ReadString(text);
    EXPECT_EQ(text, QStringLiteral("C"));  // the end of the stream ends the text

    QByteArray long300;
    for (int i = 0; i < 300; ++i)
        long300.append("Z\0", 2);
    CVFileIOStream longStream = overBytes(long300);
    longStream.ReadString(text);
    EXPECT_EQ(text, QString(259, u'Z'));
    EXPECT_EQ(longStream.Tell(), 520);  // the 260th unit is consumed too

    CVFileIOStream odd = overBytes(QByteArray::fromHex("4100" "42"));
    odd.ReadString(text);
    EXPECT_EQ(text, QStringLiteral("A"));  // a half unit at the end is a short read
}

TEST(StreamLayer, WindowSeeksAreClampedAndWindowsStayInsideTheirSource) {
    CVFileIOStream source = overBytes(counting(100));
    CVMStream window(&source, 40, 10);
    EXPECT_EQ(window.Seek(CVIStream::FromBegin, -5), 0);
    EXPECT_EQ(window.Seek(CVIStream::FromBegin, 20), 10);
    EXPECT_EQ(window.Seek(CVIStream::FromEnd, -3), 7);
    EXPECT_EQ(window.Seek(CVIStream::FromCurrent, -2), 5);
    EXPECT_EQ(window.Seek(7, 1), 5);  // an unknown origin keeps the position
    char bytes[20];
    window.Seek(CVIStream::FromBegin, 0);
    ASSERT_EQ(window.Read(bytes, 20), 10);
    EXPECT_EQ(QByteArray(bytes, 10), counting(100).mid(40, 10));
    EXPECT_EQ(window.Write(bytes, 1), -1);

    // Windows that pass the source's end are cut to it, with or without a decrypter.
    PositionDecrypter active(true);
    const struct {
        int offset, size, expected;
    } cases[] = {{90, 50, 10}, {100, 5, 0}, {150, 5, 0}, {-10, 20, 20}, {10, -4, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(CVMStream(&source, c.offset, c.size).Size(), c.expected);
        CVMStream decrypted(&source, c.offset, c.size, &active);
        EXPECT_EQ(decrypted.Size(), c.expected);
        EXPECT_EQ(decrypted.Read(bytes, 20), c.expected);
    }
    CVMStream none;
    EXPECT_FALSE(none.IsOpen());
    EXPECT_EQ(none.Read(bytes, 4), 0);
}

TEST(StreamLayer, ActiveDecrypterRunsOnceOverTheWindowInactiveOnePerRead) {
    const QByteArray plain = counting(300);
    CVFileIOStream source = overBytes(plain);

    PositionDecrypter active(true);
    CVMStream whole(&source, 20, 250, &active);
    EXPECT_EQ(active.calls, 1);
    char all[201];
    ASSERT_EQ(whole.Read(all, 201), 201);
    char single;
    whole.Seek(CVIStream::FromBegin, 100);
    ASSERT_EQ(whole.Read(&single, 1), 1);
    EXPECT_EQ(single, all[100]);
    EXPECT_EQ(single, char(plain[120] + 100));
    EXPECT_EQ(active.calls, 1);

    PositionDecrypter inactive(false);
    CVMStream perRead(&source, 20, 250, &inactive);
    inactive.watch(&perRead);
    EXPECT_EQ(inactive.calls, 0);
    perRead.Seek(CVIStream::FromBegin, 100);
    ASSERT_EQ(perRead.Read(&single, 1), 1);
    EXPECT_EQ(single, char(plain[120] + 100));  // decrypted while the position named its start
    perRead.Seek(CVIStream::FromBegin, 0);
    ASSERT_EQ(perRead.Read(all, 201), 201);
    EXPECT_EQ(all[100], char(plain[120] + 100));
    EXPECT_EQ(inactive.calls, 2);

    CVMStream copy = whole;
    copy.Seek(CVIStream::FromBegin, 100);
    ASSERT_EQ(copy.Read(&single, 1), 1);
    EXPECT_EQ(single, all[100]);
}

TEST(StreamLayer, FileStreamReadsTheWholeFileOnce) {
    kvt::test::TempDir dir;
    const QString path = dir.file(QStringLiteral("data.bin"));
    ASSERT_TRUE(kvt::test::writeFile(path, counting(5000)));
    CVFileIOStream stream;
    ASSERT_TRUE(stream.Open(path));
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Size(), 5000);
    // Another program cutting the file afterwards changes nothing for the reader.
    QFile::resize(path, 10);
    char bytes[100];
    EXPECT_EQ(stream.Seek(CVIStream::FromEnd, -100), 4900);
    ASSERT_EQ(stream.Read(bytes, 100), 100);
    EXPECT_EQ(QByteArray(bytes, 100), counting(5000).right(100));
    EXPECT_EQ(stream.Read(bytes, 100), 0);
    EXPECT_EQ(stream.Seek(CVIStream::FromCurrent, 10), 5000);
    EXPECT_EQ(stream.Seek(CVIStream::FromBegin, -1), 0);

    struct Sink : CVOStream {
        QByteArray taken;
        int calls = 0;
        int Write(const void *buffer, int length) override {
            ++calls;
            taken.append(static_cast<const char *>(buffer), length);
            return length;
        }
    } sink;
    stream.CopyTo(sink);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.taken, counting(5000));

    // The generic copy hands over 256-byte chunks.
    CVMStream window(&stream, 0, 1000);
    Sink chunks;
    window.CopyTo(chunks);
    EXPECT_EQ(chunks.calls, 4);
    EXPECT_EQ(chunks.taken, counting(1000));

    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.Read(bytes, 1), -1);
    // Offsets are signed 32-bit: a file of 2 GiB (sparse here) is refused before it is read.
    const QString huge = dir.file(QStringLiteral("huge.bin"));
    ASSERT_TRUE(kvt::test::writeFile(huge, QByteArray("x")));
    if (QFile::resize(huge, qint64(1) << 31)) {
        CVFileIOStream tooLarge;
        EXPECT_FALSE(tooLarge.Open(huge));
        EXPECT_TRUE(tooLarge.Error().contains(QStringLiteral("2 GiB"))) << tooLarge.Error().toStdString();
        EXPECT_FALSE(tooLarge.IsOpen());
    }
    CVFileIOStream missing;
    EXPECT_FALSE(missing.Open(dir.file(QStringLiteral("none.bin"))));
    EXPECT_FALSE(missing.Error().isEmpty());
    EXPECT_FALSE(missing.IsOpen());
}

TEST(StreamLayer, EntryStreamWalksItsSectors) {
    // A 1000-byte stream in 512-byte sectors at file offsets 1536 and 512.
    const QByteArray file = counting(2048);
    CVFileIOStream source = overBytes(file);
    CompoundEntryStream stream(&source, {1536, 512}, 512, 1000);
    EXPECT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Size(), 1000);
    QByteArray all(1000, '\0');
    ASSERT_EQ(stream.Read(all.data(), 2000), 1000);
    EXPECT_EQ(all.left(512), file.mid(1536, 512));
    EXPECT_EQ(all.mid(512), file.mid(512, 488));

    // A read that starts 10 bytes before a sector's end goes on at the next sector's offset.
    char bytes[20];
    EXPECT_EQ(stream.Seek(CVIStream::FromBegin, 502), 502);
    ASSERT_EQ(stream.Read(bytes, 20), 20);
    EXPECT_EQ(QByteArray(bytes, 10), file.mid(2038, 10));
    EXPECT_EQ(QByteArray(bytes + 10, 10), file.mid(512, 10));
    EXPECT_EQ(stream.Seek(CVIStream::FromEnd, 5), 1000);
    EXPECT_EQ(stream.Seek(CVIStream::FromCurrent, -2000), 0);

    // Neighbouring sectors read as one; offsets that run out end the reads early.
    CompoundEntryStream joined(&source, {0, 512, 1024}, 512, 1400);
    QByteArray three(1400, '\0');
    ASSERT_EQ(joined.Read(three.data(), 1400), 1400);
    EXPECT_EQ(three, file.left(1400));
    CompoundEntryStream shortList(&source, {1024}, 512, 1000);
    EXPECT_EQ(shortList.Read(three.data(), 1000), 512);

    CompoundEntryStream storage;
    EXPECT_FALSE(storage.HasSource());
    EXPECT_EQ(storage.Read(bytes, 4), 0);
    EXPECT_EQ(storage.Seek(CVIStream::FromBegin, 3), 0);
}
