#include "plugins/foreignimport/PropsMapSource.h"

#include "plugins/foreignimport/FileDates.h"
#include "plugins/foreignimport/IoException.h"

namespace {

class Value : public FPM::IPropertyValue {
public:
    explicit Value(CVIStream *stream) : m_stream(stream) { m_stream->Seek(CVIStream::FromBegin, 0); }

    std::int64_t Size() const override { return m_stream->Size(); }
    std::int64_t Tell() const override { return m_stream->Tell(); }
    bool Seek(std::int64_t offset) override {
        if (offset < 0 || offset > Size())
            return false;
        m_stream->Seek(CVIStream::FromBegin, int(offset));
        return true;
    }
    bool ReadShort(std::int16_t &value) override { return read(value); }
    bool ReadInt(std::int32_t &value) override { return read(value); }
    bool ReadDouble(double &value) override { return read(value); }
    bool ReadFileDate(FPM::TTime &value) override {
        if (Size() - Tell() < 4)
            return false;
        value = ::ReadFileDate(*m_stream);
        return true;
    }
    bool ReadString(std::wstring &value) override {
        std::wstring text;
        while (Size() - Tell() >= 2) {
            unsigned short unit = 0;
            *m_stream >> unit;
            if (unit == 0)
                break;
            text.push_back(wchar_t(unit));
        }
        value = std::move(text);
        return true;
    }

private:
    template <class T>
    bool read(T &value) {
        if (Size() - Tell() < qint64(sizeof(T)))
            return false;
        T v{};
        *m_stream >> v;
        value = v;
        return true;
    }

    CVIStream *m_stream;  // a value window of the map
};

}  // namespace

bool CPropsMapSource::IsEmpty() const { return m_map.Size() == 0; }

std::unique_ptr<FPM::IPropertyValue> CPropsMapSource::GetItem(int id) const {
    CVIStream *stream = m_map.GetItem(id);
    if (!stream->IsOpen())
        return nullptr;
    return std::make_unique<Value>(stream);
}

std::unique_ptr<FPM::IPropertyValue> CPropsMapSource::GetItemByKey(std::uint64_t key) const {
    CVIStream *stream = m_map.GetItem(quint32(key & 0xFFFFFFFFu), quint32(key >> 32));
    if (!stream->IsOpen())
        return nullptr;
    return std::make_unique<Value>(stream);
}
