// Protection of foreign files: which root property maps count as protected, which decrypter each
// table stream gets, RC4 against the published test vectors, and the whole-file descrambler.

#include "TableWriter.h"

#include "plugins/foreignimport/FileDecrypter.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/Rc4.h"

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// A root property map with property 4 and 7 of the given lengths (-1: absent).
QByteArray rootProps(int length4, int length7, char flag = 1) {
    std::vector<PropEntry> entries;
    const auto add = [&](quint16 id, int length, char fill) {
        if (length < 0)
            return;
        QByteArray value(length, fill);
        if (length % 2)
            value.append('\0');
        entries.push_back({quint32(length), id, 0, 0, 0, 0, value});
    };
    add(4, length4, 'p');
    add(7, length7, flag);
    return propsStream(entries, false);
}

CVFileIOStream over(const QByteArray &bytes) {
    CVFileIOStream stream;
    stream.OpenBytes(bytes);
    return stream;
}

// A property map loaded over bytes; the source is opened before the map is built over it.
struct Loaded {
    explicit Loaded(const QByteArray &bytes) : source(over(bytes)), map(&source, nullptr), loaded(map.Load(false)) {}
    CVFileIOStream source;
    CVPropsMap map;
    bool loaded;
};

}  // namespace

TEST(Protection, Format9CountsAsProtectedWithAOneByteFlag) {
    const struct {
        int length4;
        int length7;
        char flag;
        bool protectedFile;
        bool needsNoPassword;
    } cases[] = {
        {-1, -1, 1, false, true}, {-1, 0, 1, false, true}, {-1, 1, 1, true, true},  {-1, 2, 1, false, true},
        {-1, 1, 0, false, true},  {63, 1, 1, true, true},  {64, 1, 1, true, false}, {65, 1, 1, true, true},
        {64, 0, 1, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length4 << " " << c.length7 << " " << int(c.flag));
        Loaded props(rootProps(c.length4, c.length7, c.flag));
        ASSERT_TRUE(props.loaded);
        CVMP9Protection protection(props.map);
        EXPECT_TRUE(protection.IsSupported());
        EXPECT_EQ(protection.IsProtected(), c.protectedFile);
        EXPECT_EQ(protection.NeedsNoPassword(), c.needsNoPassword);
        EXPECT_EQ(protection.GetVarDataDecrypter(), &theNullDecrypter);
        EXPECT_EQ(protection.GetPropsDecrypter() == &theNullDecrypter, !c.protectedFile);
        EXPECT_EQ(protection.GetFixedDataDecrypter() == &theNullDecrypter, !c.protectedFile);
        if (c.protectedFile) {
            EXPECT_TRUE(protection.GetPropsDecrypter()->IsActive());
        }
    }
}

TEST(Protection, Format12CountsAsProtectedWithVerificationDataAndBitZero) {
    const struct {
        int length4;
        int length7;
        char flag;
        bool protectedFile;
    } cases[] = {
        {40, 1, 1, true},  {39, 1, 1, false}, {41, 2, 3, true},   {40, 1, 2, false}, {40, 0, 1, false},
        {40, -1, 1, false}, {-1, 1, 1, false}, {0, 1, 1, false},  {1, 1, 1, false},  {2, 1, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.length4 << " " << c.length7 << " " << int(c.flag));
        Loaded props(rootProps(c.length4, c.length7, c.flag));
        ASSERT_TRUE(props.loaded);
        CVMP12Protection protection(props.map);
        EXPECT_TRUE(protection.IsSupported());
        EXPECT_EQ(protection.IsProtected(), c.protectedFile);
        EXPECT_FALSE(protection.NeedsNoPassword());
        EXPECT_FALSE(protection.CheckPassword(QString()));
        CVMPDecrypter *props12 = protection.GetPropsDecrypter();
        CVMPDecrypter *varData = protection.GetVarDataDecrypter();
        CVMPDecrypter *fixedData = protection.GetFixedDataDecrypter();
        if (!c.protectedFile) {
            EXPECT_EQ(props12, &theNullDecrypter);
            EXPECT_EQ(varData, &theNullDecrypter);
            EXPECT_EQ(fixedData, &theNullDecrypter);
            continue;
        }
        // "Props" is decoded read by read; the data streams window by window.
        EXPECT_FALSE(props12->IsActive());
        EXPECT_NE(props12, &theNullDecrypter);
        EXPECT_TRUE(varData->IsActive());
        EXPECT_TRUE(fixedData->IsActive());
        EXPECT_NE(varData, fixedData);
    }
    CVMPProtection base;
    EXPECT_FALSE(base.IsSupported());
    EXPECT_TRUE(base.IsProtected());
    EXPECT_FALSE(base.CheckPassword(QStringLiteral("x")));
}

TEST(Protection, Rc4MatchesThePublishedTestVectors) {
    const struct {
        const char *key;
        const char *at0;
        const char *at4096;
    } vectors[] = {
        {"0102030405", "b2396305f03dc027ccc3524a0a1118a8", "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708090a0b0c0d0e0f10", "9ac7cc9a609d1ef7b2932899cde41b97", "a36a4c301ae8ac13610ccbc12256cacc"},
    };
    for (const auto &v : vectors) {
        SCOPED_TRACE(v.key);
        QByteArray stream(4112, '\0');
        CRc4 cipher(QByteArray::fromHex(v.key));
        cipher.Process(stream.data(), 100);  // in pieces: the key stream runs on
        cipher.Process(stream.data() + 100, int(stream.size()) - 100);
        EXPECT_EQ(stream.left(16).toHex(), QByteArray(v.at0));
        EXPECT_EQ(stream.mid(4096, 16).toHex(), QByteArray(v.at4096));

        // A window decrypted by the format's RC4 decrypter starts at the key stream's beginning.
        CVMP12RC4 decrypter;
        decrypter.SetKey(QByteArray::fromHex(v.key));
        QByteArray window(16, '\0');
        decrypter.Decrypt(window.data(), 16);
        EXPECT_EQ(window.toHex(), QByteArray(v.at0));
        decrypter.Decrypt(window.data(), 16);
        EXPECT_EQ(window, QByteArray(16, '\0'));
    }
}

TEST(Protection, WholeFileDescramblerPassesFilesThrough) {
    CVFileIOStream source;
    source.OpenBytes(QByteArray("plain bytes"));
    CFileDecrypter descrambler(&source);
    EXPECT_EQ(descrambler.GetStream(), &source);
    EXPECT_FALSE(descrambler.IsActive());
}
