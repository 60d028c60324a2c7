#pragma once
// The lines of the editor's record list for its view: the record shown on
// each line, as the window last showed the list. A line's text is the one
// its record got when it was listed, read only for the lines in view.

#include "RecordStore.h"

#include <QAbstractListModel>

#include <cstdint>
#include <vector>

namespace editor {

class RecordLines : public QAbstractListModel {
public:
    RecordLines(const RecordStore &store, QObject *parent) : QAbstractListModel(parent), store_(store) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // The line's text; a record no longer held (a line painted while a
    // command is still changing the store, behind one of its messages) shows
    // empty until the list is shown again.
    QVariant data(const QModelIndex &index, int role) const override;

    // Shows the store's list. Only the lines between those that stayed at
    // the head and at the tail are taken out and put in, so that adding or
    // removing a line does not rebuild a long list.
    void update();

private:
    const RecordStore &store_;
    // The record of each line shown.
    std::vector<int32_t> shown_;
};

} // namespace editor
