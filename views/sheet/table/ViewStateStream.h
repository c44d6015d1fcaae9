#pragma once
// The view state stream of a sheet's View_Settings row (column Hidden_Objects), version Qt_4_8,
// in this order:
//   1 hidden-object keys: qint32 n, n x qint32                       always
//   2 find settings (CFindReplaceSettings)                             always
//   3 cell formats of the table model                                  with a table model
//   4 column formats of the column container (tag 4660)                with a table model
//   5 proxy state, beginning with the proxy's tag text                 with a proxy
//   6 the columns the user sized: qint32 tag 22359 (0x5757), qint32 n,  with a table model and a
//     n x qint32 column type ascending                                 set of sized columns
// The reader checks the stream after every section and stops at the end of the data or at the
// first damage: whatever was not read keeps its current value (an empty blob changes nothing but
// the key set, which it empties). Streams of earlier builds end before section 6; their readers
// stop before it.

#include <QByteArray>
#include <QSet>

class CBaseProxyModel;
class CBaseTableModel;
class CFindReplaceSettings;

struct CViewStateParts {
    QSet<qint32> *hiddenObjects = nullptr;  // required
    CFindReplaceSettings *find = nullptr;   // required
    CBaseTableModel *tableModel = nullptr;  // sections 3 and 4 when set
    CBaseProxyModel *proxyModel = nullptr;  // section 5 when set
    QSet<qint32> *sizedColumns = nullptr;   // section 6 when set with a table model
};

inline constexpr qint32 kSizedColumnsTag = 0x5757;

QByteArray writeViewState(const CViewStateParts &parts);
// True when the stream held section 6 whole (the sized columns were read).
bool readViewState(const QByteArray &blob, const CViewStateParts &parts);
