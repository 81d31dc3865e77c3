// The Trash, on real folders: names kept apart, where each item came from, and a
// Trash that cannot be made leaving the item where it was.
#pragma once

#include <QObject>

namespace tonvale {

class TrashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemsOfOneNameAreKeptApartAndRecordWhereTheyWere();
    void withoutATrashTheItemStays();
    void anotherFileSystemHasATrashOfItsOwn();
};

} // namespace tonvale
