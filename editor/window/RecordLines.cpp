/*
 * Serves the record list to a view and tells it which lines changed. rowCount and data answer from
 * shown_, the list as last announced, and not from the store's current one, so the view's rows
 * stay consistent until update() runs. update() must therefore follow a change of the store's
 * list.
 */
#include "RecordLines.h"

#include <algorithm>

namespace editor {

int RecordLines::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a line of this flat list, and lines have no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant RecordLines::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<size_t>(index.row()) >= shown_.size())
        return QVariant();
    const int32_t r = shown_[static_cast<size_t>(index.row())];
    return r < store_.Records.size() ? store_.Records.line(r) : QString();
}

void RecordLines::update()
{
    const auto begin = store_.ListMap[0].begin();
    // Compares lengths as well; an equal list sends no signal to the view.
    if (std::equal(begin, begin + store_.ListCount, shown_.begin(), shown_.end()))
        return;
    const std::vector<int32_t> lines(begin, begin + store_.ListCount);
    const size_t common = std::min(lines.size(), shown_.size());
    size_t head = 0;
    while (head < common && lines[head] == shown_[head])
        ++head;
    size_t tail = 0;
    // Stopping at common - head keeps a line from counting twice: 5,5 becoming 5,5,5 gives head 2,
    // tail 0 and one line inserted at row 2.
    while (tail < common - head && lines[lines.size() - 1 - tail] == shown_[shown_.size() - 1 - tail])
        ++tail;
    if (head == 0 && tail == 0) {
        beginResetModel();
        shown_ = lines;
        endResetModel();
        return;
    }
    // Going from 1,2,3,4 to 1,9,4, head and tail are 1: rows 1 to 2 are removed, then row 1 is
    // inserted.
    if (shown_.size() > head + tail) {
        beginRemoveRows(QModelIndex(), static_cast<int>(head), static_cast<int>(shown_.size() - tail - 1));
        shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                     shown_.end() - static_cast<std::ptrdiff_t>(tail));
        endRemoveRows();
    }
    if (lines.size() > head + tail) {
        beginInsertRows(QModelIndex(), static_cast<int>(head), static_cast<int>(lines.size() - tail - 1));
        shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(head),
                      lines.begin() + static_cast<std::ptrdiff_t>(head),
                      lines.end() - static_cast<std::ptrdiff_t>(tail));
        endInsertRows();
    }
}

} // namespace editor
