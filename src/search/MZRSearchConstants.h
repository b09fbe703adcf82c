#pragma once

#include <QString>

// The scope identifiers of the search's options bar are the request parameters they fill.
inline const QString kMZRSearchScopeCategories = QStringLiteral("filterKATEGORIEN_1");
inline const QString kMZRSearchScopeSorting = QStringLiteral("sortierung");
// The filters after a search; no parameter of its own.
inline const QString kMZRSearchScopeFilter = QStringLiteral("filter");
// The main category meaning no restriction; never sent.
inline const QString kMZRSearchOptionAny = QStringLiteral("any");
// Every filter parameter begins with it.
inline const QString kMZRFilterPrefix = QStringLiteral("filter");
