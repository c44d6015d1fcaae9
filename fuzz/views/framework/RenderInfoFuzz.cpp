// Reads arbitrary bytes as a stored style record, once as a fill and once as a fill with an
// outline. A record that reads must write back to bytes that read to an equal style; a record
// that does not read leaves the style at its defaults. Brushes and pens are built either way.

#include "views/framework/BaseRenderInfo.h"
#include "views/framework/ViewStream.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

namespace {
class CFuzzBrushInfo : public CBaseBrushRenderInfo {
public:
    CFuzzBrushInfo() = default;
    CBaseBrushRenderInfo *clone() const override { return new CFuzzBrushInfo(*this); }

private:
    CFuzzBrushInfo(const CFuzzBrushInfo &other) = default;
};

class CFuzzRenderInfo : public CBaseRenderInfo {
public:
    CFuzzRenderInfo() = default;
    CBaseBrushRenderInfo *clone() const override { return new CFuzzRenderInfo(*this); }

private:
    CFuzzRenderInfo(const CFuzzRenderInfo &other) = default;
};

QByteArray saved(const CBaseBrushRenderInfo &info) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    info.save(out);
    return bytes;
}

template <class Info>
void check(const QByteArray &bytes) {
    Info info;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    info.load(in);
    if (in.status() == QDataStream::Ok) {
        Info again;
        QDataStream reread(saved(info));
        setViewStreamVersion(reread);
        again.load(reread);
        if (reread.status() != QDataStream::Ok || !again.isEqual(&info) || saved(again) != saved(info))
            std::abort();
    } else {
        const Info defaults;
        if (!info.isEqual(&defaults))
            std::abort();
    }
    info.getBrush(double(bytes.size()), bytes.size() % 2 == 0);
    info.getSolidBrush(false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check<CFuzzBrushInfo>(bytes);
    check<CFuzzRenderInfo>(bytes);
    CFuzzRenderInfo pen;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    pen.load(in);
    pen.makePen(true);
    return 0;
}
