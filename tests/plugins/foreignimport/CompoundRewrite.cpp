#include "CompoundRewrite.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

namespace kvt::test {

namespace {

bool rewriteStorage(GsfInfile *from, GsfOutfile *to, const QString &path,
                 const std::function<void(const QString &, QByteArray &)> &edit) {
    const int count = gsf_infile_num_children(from);
    for (int i = 0; i < count; ++i) {
        GsfInput *child = gsf_infile_child_by_index(from, i);
        if (!child)
            return false;
        const char *name = gsf_input_name(child);
        const QString childPath = path.isEmpty() ? QString::fromUtf8(name) : path + QLatin1Char('/') + QString::fromUtf8(name);
        const bool storage = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        GsfOutput *out = gsf_outfile_new_child(to, name, storage);
        bool copied = out != nullptr;
        if (copied && storage) {
            copied = rewriteStorage(GSF_INFILE(child), GSF_OUTFILE(out), childPath, edit);
        } else if (copied) {
            QByteArray content(qsizetype(gsf_input_size(child)), '\0');
            copied = content.isEmpty() ||
                     gsf_input_read(child, size_t(content.size()), reinterpret_cast<guint8 *>(content.data()));
            edit(childPath, content);
            copied = copied && (content.isEmpty() ||
                                gsf_output_write(out, size_t(content.size()), reinterpret_cast<const guint8 *>(content.constData())));
        }
        if (out) {
            gsf_output_close(out);
            g_object_unref(out);
        }
        g_object_unref(child);
        if (!copied)
            return false;
    }
    return true;
}

}  // namespace

QByteArray rewriteCompound(const QByteArray &bytes, const std::function<void(const QString &, QByteArray &)> &edit) {
    gsf_init();
    GsfInput *input =
        gsf_input_memory_new(reinterpret_cast<const guint8 *>(bytes.constData()), gsf_off_t(bytes.size()), FALSE);
    GError *failure = nullptr;
    GsfInfile *infile = gsf_infile_msole_new(input, &failure);
    g_object_unref(input);
    if (!infile) {
        if (failure)
            g_error_free(failure);
        return {};
    }
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *outfile = gsf_outfile_msole_new(sink);
    const bool copied = rewriteStorage(infile, outfile, QString(), edit);
    gsf_output_close(GSF_OUTPUT(outfile));
    g_object_unref(outfile);
    QByteArray result;
    if (copied)
        result = QByteArray(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                            qsizetype(gsf_output_size(sink)));
    gsf_output_close(sink);
    g_object_unref(sink);
    g_object_unref(infile);
    return result;
}

}  // namespace kvt::test
