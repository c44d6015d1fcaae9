#pragma once
// DBOID: the identifier of a database row (the ID column). 0 is invalid: a default DBOID, and a
// NULL foreign key read from the database, name no object. Stored rows have identifiers from 1.

#include "model/DistinctType.h"

#include <QMetaType>

#include <cstdint>

struct DBOIDTag {};
using DBOID = CDistinctType<DBOIDTag, std::int32_t>;

// The invalid identifier.
inline constexpr DBOID INVALID_DBOID{};

inline constexpr bool isValid(DBOID id) { return id.value() != 0; }

Q_DECLARE_METATYPE(DBOID)
