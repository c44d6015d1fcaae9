// Reads arbitrary bytes as a stored network box style and as a stored network chart style. A
// record that reads must write back to bytes that read to the same bytes again; a record that
// does not read leaves the style as it was. Brushes and pens are built either way.

#include "fuzz/OffscreenGuiApp.h"
#include "views/framework/ViewStream.h"
#include "views/network/NetworkDiagramChartRenderInfo.h"
#include "views/network/NetworkDiagramRenderInfo.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>

namespace {
template <class Style>
QByteArray savedStyle(const Style &style) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setViewStreamVersion(out);
    style.save(out);
    return bytes;
}

template <class Style, class Make>
void checkStyle(const QByteArray &bytes, Make make) {
    Style style = make();
    const Style defaults = make();
    QDataStream in(bytes);
    setViewStreamVersion(in);
    style.load(in);
    if (in.status() == QDataStream::Ok) {
        const QByteArray again = savedStyle(style);
        Style reread = make();
        QDataStream in2(again);
        setViewStreamVersion(in2);
        reread.load(in2);
        if (in2.status() != QDataStream::Ok || savedStyle(reread) != again)
            std::abort();
    } else if (savedStyle(style) != savedStyle(defaults)) {
        std::abort();
    }
    style.getBrush(30.0, false);
}
}  // namespace

extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=64"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    ensureOffscreenGuiApp();
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkStyle<CNetworkDiagramRenderInfo>(bytes, [] { return CNetworkDiagramRenderInfo(false); });
    checkStyle<CNetworkDiagramChartRenderInfo>(bytes, [] { return CNetworkDiagramChartRenderInfo(); });
    return 0;
}
