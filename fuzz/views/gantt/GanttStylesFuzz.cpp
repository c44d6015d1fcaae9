// Reads arbitrary bytes as a stored bar-style set and as a stored chart style. A record that
// reads must write back to bytes that read to an equal style; a record that does not read leaves
// the defaults. Brushes and pens are built either way.

#include "fuzz/OffscreenGuiApp.h"
#include "views/framework/ViewStream.h"
#include "views/gantt/GanttBarRenderInfo.h"
#include "views/gantt/GanttChartRenderInfo.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

namespace {
template <class Write>
QByteArray written(Write write) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    write(out);
    return bytes;
}

void checkBarStyles(const QByteArray &bytes) {
    CGanttBarRenderInfo_X16 set;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    const CGanttBarRenderInfo_X16 defaults;
    if (set.read(in)) {
        const QByteArray again = written([&](QDataStream &out) { set.write(out); });
        CGanttBarRenderInfo_X16 reread;
        QDataStream in2(again);
        setViewStreamVersion(in2);
        if (!reread.read(in2) || !reread.isEqual(&set))
            std::abort();
    } else if (!set.isEqual(&defaults)) {
        std::abort();
    }
    for (int index = 0; index < CGanttBarRenderInfo_X16::kStyleCount; ++index) {
        set.style(index)->getBrush(14.0, false);
        set.style(index)->makePen(false);
    }
}

void checkChartStyle(const QByteArray &bytes) {
    CGanttChartRenderInfo style;
    QDataStream in(bytes);
    setViewStreamVersion(in);
    style.load(in);
    const CGanttChartRenderInfo defaults;
    if (in.status() == QDataStream::Ok) {
        const QByteArray again = written([&](QDataStream &out) { style.save(out); });
        CGanttChartRenderInfo reread;
        QDataStream in2(again);
        setViewStreamVersion(in2);
        reread.load(in2);
        // Compared as written bytes: a value such as a NaN pen width writes and reads back
        // exactly but never compares equal to itself.
        if (in2.status() != QDataStream::Ok || written([&](QDataStream &out) { reread.save(out); }) != again)
            std::abort();
    } else if (!style.isEqual(&defaults)) {
        std::abort();
    }
    style.getBrush(20.0, true);
    style.nonWorkingTime()->getSolidBrush(false);
    style.timeScale()->makePen(false);
}
}  // namespace

// A damaged count in a stored pen (dash pattern, gradient stops) makes Qt ask for gigabytes at
// once. In the program such an allocation fails (Qt throws std::bad_alloc) and the reader keeps
// the defaults; here every request over 64 MiB fails the same way, quickly.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ensureOffscreenGuiApp();
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkBarStyles(bytes);
    checkChartStyle(bytes);
    return 0;
}
