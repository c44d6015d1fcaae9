#pragma once

// CollaboratorRecord: one contact of the user, or one collaborator of a published project.

#include <QString>

namespace kvt::sharing {

struct CollaboratorRecord {
    QString name;
    QString email;

    friend bool operator==(const CollaboratorRecord &, const CollaboratorRecord &) = default;
};

}  // namespace kvt::sharing
