#pragma once
// What a hyperlink text is: an e-mail address, a web address, or a document link, the program's
// own text form for a view of the open document: "#" + view id (or view name) [+ "!" + object
// number]. Anything else is a file path.

#include <QIcon>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include <memory>

class QUrl;

// The two address patterns; used for whole-text matches only (hyperlink editor, opener).
const QRegularExpression &emailAddressPattern();
const QRegularExpression &webAddressPattern();

// True for a non-empty text that is an e-mail address as a whole; url (may be null) then gets
// the scheme "mailto" and the text as path.
bool isEmailAddress(QUrl *url, const QString &text);
// True for a non-empty text that is a web address as a whole; url (may be null) then becomes the
// URL of the unchanged text (no scheme is added).
bool isWebAddress(const QString &text, QUrl *url);

// The registered view kinds by name, as the views dispatcher knows them.
class IViewNames {
public:
    virtual ~IViewNames() = default;
    // The id of the view kind with exactly this name; null when none.
    virtual QUuid viewIdByName(const QString &name) const = 0;
    // The name of the view kind; empty for an unknown id.
    virtual QString viewName(const QUuid &viewId) const = 0;
    // Every view kind a link may name, and its icon (a null icon for an unknown id).
    virtual QList<QUuid> viewIds() const { return {}; }
    virtual QIcon viewIcon(const QUuid &) const { return {}; }
};

// Installs the view names (null: no view is known by name).
void setViewNames(std::shared_ptr<IViewNames> names);
// The installed view names; null while none are.
std::shared_ptr<IViewNames> installedViewNames();

// Reads a document link; viewId and number may be null. number is -1 without a readable object part.
bool parseDocumentLink(const QString &text, QUuid *viewId, int *number);
// "#" + id in braces (or the view's name when byName) + "!" + number when number is given and not -1.
// A null id gives a null string; a name that is not known gives an empty string.
QString formatDocumentLink(const QUuid &viewId, bool byName, const int *number);
