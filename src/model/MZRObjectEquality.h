#pragma once

#include <QVariant>
#include <QVariantList>

// Equality of model objects carried in QVariants, as the objects themselves define it:
// a shared article equals another of the same `artikelId`, a list item another for the
// same article, a favourite another of the same parameter and type. A list that was
// loaded again with fresh objects so still finds its elements. Values of other types
// compare as QVariant compares them.
bool mzr_objectsEqual(const QVariant& a, const QVariant& b);

// The first index of an element equal to the object, -1 when there is none.
qsizetype mzr_indexOfObject(const QVariantList& list, const QVariant& object);
