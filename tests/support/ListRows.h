#pragma once
// The lines of the editor's record list as its view shows them: read
// through the view's model, as a user reads them on the screen.

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QPoint>
#include <QString>

#include <algorithm>

namespace rows {

inline int count(const QListView *list)
{
    return list->model()->rowCount();
}

inline QString text(const QListView *list, int row)
{
    return list->model()->index(row, 0).data().toString();
}

// The selected rows, lowest first.
inline QList<int> selected(const QListView *list)
{
    QList<int> rows;
    for (const QModelIndex &i : list->selectionModel()->selectedIndexes())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The middle of a row, in the view's viewport.
inline QPoint centre(const QListView *list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

} // namespace rows
