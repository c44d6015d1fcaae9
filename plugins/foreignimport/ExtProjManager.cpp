#include "plugins/foreignimport/ExtProjManager.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/IoException.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// The attribute slots an inserted project keeps, in the order they are stored.
constexpr std::array<int, 6> kSlots = {0, 1, 2, 3, 4, 7};
constexpr int kSlot3 = 3, kSlot4 = 4, kSlot7 = 5;  // positions in kSlots

QByteArray bytesOf(CVIStream *stream) {
    QByteArray bytes;
    if (!stream || !stream->IsOpen() || stream->Size() <= 0)
        return bytes;
    bytes.resize(stream->Size());
    stream->Seek(CVIStream::FromBegin, 0);
    const int read = stream->Read(bytes.data(), int(bytes.size()));
    bytes.resize(qMax(read, 0));
    return bytes;
}

bool fits(const QByteArray &bytes, qint64 at, qint64 length, qint64 end) {
    return at >= 0 && length >= 0 && at + length <= end && at + length <= bytes.size();
}

qint32 int32At(const QByteArray &bytes, qint64 at) { return qFromLittleEndian<qint32>(bytes.constData() + at); }
quint16 uint16At(const QByteArray &bytes, qint64 at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

std::wstring wideText(const QByteArray &bytes, qint64 at, qint64 length) {
    std::wstring text;
    for (qint64 i = 0; i + 1 < length; i += 2) {
        const quint16 unit = uint16At(bytes, at + i);
        if (unit == 0)
            break;
        text.push_back(wchar_t(unit));
    }
    return text;
}

std::wstring upper(const std::wstring &text) { return QString::fromStdWString(text).toUpper().toStdWString(); }

}  // namespace

CExtProjManager::CExtProjManager() : m_parent(&Null()), m_linked(&Null()) {}

CExtProjManager::CExtProjManager(NullTag) : m_parent(this), m_linked(this) {}

CExtProjManager &CExtProjManager::Null() {
    static CExtProjManager node{NullTag{}};
    return node;
}

void CExtProjManager::Reset() {
    m_pending = true;
    m_parent = &Null();
    m_index = -1;
    m_filePath.clear();
    m_byPath.clear();
    m_byId.clear();
    m_byFurtherId.clear();
    m_withoutId.clear();
    m_byIndex.clear();
    m_linked = &Null();
    m_poolPath.clear();
    m_poolMarker = -1;
    m_resourceUids.clear();
}

bool CExtProjManager::LoadLinks(CompoundEntry &root, CVMPProtection &protection, bool *mapsLoaded) {
    if (mapsLoaded)
        *mapsLoaded = false;
    try {
        CompoundEntry *rootProps = root.Find(QStringLiteral("Props9"));
        CompoundEntry *projectProps = root.Find(QStringLiteral("   19/Props"));
        if (!rootProps || !projectProps) {
            rootProps = root.Find(QStringLiteral("Props12"));
            projectProps = root.Find(QStringLiteral("   112/Props"));
        }
        if (!rootProps || !projectProps)
            return false;
        CVIStream *rootStream = rootProps->GetStream();
        CVIStream *projectStream = projectProps->GetStream();
        if (!rootStream->IsOpen() || !projectStream->IsOpen())
            return false;
        CVMStream window(projectStream, 0, projectStream->Size(), protection.GetPropsDecrypter());
        CVPropsMap projectMap(&window, nullptr);
        CVPropsMap rootMap(rootStream, nullptr);
        if (!projectMap.Load(false) || !rootMap.Load(false))
            return false;
        if (mapsLoaded)
            *mapsLoaded = true;
        return LoadLinkProperties(rootMap.GetItem(8), rootMap.GetItem(11), projectMap.GetItem(162));
    } catch (const CVException &) {
        return false;
    }
}

bool CExtProjManager::LoadLinkProperties(CVIStream *ownPath, CVIStream *poolLink, CVIStream *insertedProjects) {
    if (IsRoot() && ownPath && ownPath->IsOpen()) {
        const QByteArray bytes = bytesOf(ownPath);
        m_filePath = upper(wideText(bytes, 0, bytes.size()));
    }
    if (poolLink && poolLink->IsOpen() && poolLink->Size() > 92) {
        const QByteArray bytes = bytesOf(poolLink);
        const qint64 size = bytes.size();
        if (fits(bytes, 18, 4, size)) {
            const qint64 block = qint64(int32At(bytes, 18)) + 46;
            if (fits(bytes, block, 8, size)) {
                const qint64 a = int32At(bytes, block), b = int32At(bytes, block + 4);
                const qint64 start = block + a - b + 4;
                if (b >= 0 && fits(bytes, start, b, size)) {
                    m_poolPath = upper(wideText(bytes, start, b));
                    m_poolMarker = m_poolPath.empty() ? -1 : 0;
                }
            }
        }
    }
    if (!insertedProjects || !insertedProjects->IsOpen())
        return false;

    const QByteArray bytes = bytesOf(insertedProjects);
    const qint64 size = bytes.size();
    if (!fits(bytes, 4, 4, size))
        return true;
    // The count is bounded by the entries the property holds.
    const qint64 count = std::clamp<qint64>(int32At(bytes, 4), 0, (size - 8) / 4);
    std::map<int, std::array<qint32, kSlots.size()>> projects;
    for (qint64 i = 0; i < count; ++i) {
        const quint16 value = uint16At(bytes, 8 + 4 * i);
        const quint16 key = uint16At(bytes, 10 + 4 * i);
        const int index = key >> 6;
        if (index > MaxIndex)
            continue;
        const int slot = (key >> 3) & 7;
        const auto position = std::find(kSlots.begin(), kSlots.end(), slot);
        if (position == kSlots.end())
            continue;
        auto [entry, added] = projects.try_emplace(index);
        if (added)
            entry->second.fill(-1);
        entry->second[std::size_t(position - kSlots.begin())] = qint32(value | ((key & 7u) << 16));
    }

    for (const auto &[index, attributes] : projects) {
        if (m_byIndex.count(index))
            continue;
        CExtProjManager &child = addChild(index);
        const qint32 linkAt = attributes[kSlot7];
        if (linkAt < 0)
            continue;
        const std::optional<std::wstring> link = ReadFileMoniker(bytes, linkAt, size);
        if (!link)
            continue;
        child.m_filePath = upper(*link);
        m_byPath[child.m_filePath] = &child;
        if (!IsRoot()) {
            CExtProjManager &root = GetRoot();
            CExtProjManager *rootChild = &root.GetChildByPath(child.m_filePath);
            if (!rootChild->IsValid()) {
                const int next = root.m_byIndex.empty() ? 0 : root.m_byIndex.rbegin()->first + 1;
                if (next <= MaxIndex) {
                    rootChild = &root.addChild(next);
                    rootChild->m_filePath = child.m_filePath;
                    root.m_byPath[rootChild->m_filePath] = rootChild;
                }
            }
            if (rootChild->IsValid())
                rootChild->m_linked = &child;
        }
        const qint32 idAt = attributes[kSlot4];
        if (idAt >= 1 && fits(bytes, idAt, 4, size))
            m_byId[int32At(bytes, idAt)] = &child;
        else
            m_withoutId.push_back(&child);
        const qint32 listAt = attributes[kSlot3];
        if (listAt > 0 && listAt < linkAt)
            for (qint64 at = listAt; at + 4 <= linkAt && fits(bytes, at, 4, size); at += 4)
                m_byFurtherId[int32At(bytes, at)] = &child;
    }
    return true;
}

std::optional<std::wstring> CExtProjManager::ReadFileMoniker(const QByteArray &bytes, qint64 at, qint64 end) {
    static const unsigned char fileMonikerClass[16] = {0x03, 0x03, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    if (!fits(bytes, at, 22, end) || memcmp(bytes.constData() + at, fileMonikerClass, 16) != 0 ||
        uint16At(bytes, at + 16) != 0)
        return std::nullopt;
    const qint64 ansiLength = int32At(bytes, at + 18);
    if (ansiLength <= 0 || !fits(bytes, at + 22, ansiLength, end))
        return std::nullopt;
    QByteArray ansi = bytes.mid(at + 22, ansiLength);
    if (const qsizetype zero = ansi.indexOf('\0'); zero >= 0)
        ansi.truncate(zero);
    QStringDecoder decode("windows-1252");
    const std::wstring ansiPath = QString(decode(ansi)).toStdWString();

    const qint64 block = at + 22 + ansiLength;
    if (fits(bytes, block, 32, end) && uint16At(bytes, block + 2) == 0xDEAD) {
        bool zeros = true;
        for (int offset = 4; offset <= 20; offset += 4)
            zeros = zeros && int32At(bytes, block + offset) == 0;
        const qint64 b = int32At(bytes, block + 24), a = int32At(bytes, block + 28);
        if (zeros && a > 0 && b > 0 && b >= a + 4) {
            const qint64 textAt = block + 32 + (b - a - 4);
            if (fits(bytes, textAt, a, end)) {
                std::wstring wide = wideText(bytes, textAt, a);
                if (!wide.empty())
                    return wide;
            }
        }
    }
    return ansiPath;
}

CExtProjManager &CExtProjManager::addChild(int index) {
    auto child = std::make_unique<CExtProjManager>();
    child->m_parent = this;
    child->m_index = index;
    CExtProjManager &added = *child;
    m_byIndex[index] = std::move(child);
    return added;
}

CExtProjManager &CExtProjManager::GetRoot() {
    CExtProjManager *node = this;
    while (!node->IsRoot())
        node = node->m_parent;
    return *node;
}

CExtProjManager *CExtProjManager::ResolveNode() {
    if (IsRoot() || m_parent->IsRoot())
        return this;
    return &GetRoot().GetChildByPath(m_filePath);
}

int CExtProjManager::GetUniqueIdOffset(const CExtProjManager &other) const {
    if (m_index < 0 || (other.IsValid() && &other == m_parent))
        return 0;
    return (m_index << 22) + FirstInsertedUid;
}

CExtProjManager &CExtProjManager::GetChildByIndex(int uniqueId) {
    if (uniqueId == 0)
        return GetRoot();
    const qint64 index = (qint64(uniqueId) - FirstInsertedUid) / 4194304;
    const auto found = m_byIndex.find(int(index));
    return found == m_byIndex.end() ? Null() : *found->second;
}

CExtProjManager &CExtProjManager::GetChildByPath(const std::wstring &path) {
    const auto found = m_byPath.find(path);
    return found == m_byPath.end() ? Null() : *found->second;
}

CExtProjManager &CExtProjManager::GetChildById(int id) {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? Null() : *found->second;
}

CExtProjManager &CExtProjManager::GetChildByFurtherId(int id) {
    const auto found = m_byFurtherId.find(id);
    return found == m_byFurtherId.end() ? Null() : *found->second;
}

CExtProjManager &CExtProjManager::GetPoolNode() { return HasPool() ? GetChildByPath(m_poolPath) : Null(); }

int CExtProjManager::MapResourceUid(int id) {
    if (id < 0)
        return -1;
    if (const auto mapped = m_resourceUids.find(id); mapped != m_resourceUids.end())
        return mapped->second;
    const auto within = [](qint64 value) { return value > std::numeric_limits<int>::max() ? -1 : int(value); };
    if (m_parent->IsValid() && m_parent->HasPool() && &m_parent->GetPoolNode() == this)
        return -1;
    if (HasPool()) {
        CExtProjManager &pool = GetPoolNode();
        if (!pool.IsValid())
            return -1;
        if (!pool.IsPending()) {
            CExtProjManager *resolved = pool.ResolveNode();
            if (!resolved->IsValid())
                return -1;
            return within(qint64(resolved->GetUniqueIdOffset(pool.GetParent())) + id);
        }
    }
    CExtProjManager *resolved = ResolveNode();
    if (!resolved->IsValid())
        return -1;
    return within(qint64(resolved->GetUniqueIdOffset(*this)) + id);
}
